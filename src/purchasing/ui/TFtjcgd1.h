#pragma once

#include "documents/ui/DocumentEntryWindow.h"

// "新增采购入库单": purchases from suppliers and returns to them.
class TFtjcgd1 : public DocumentEntryWindow
{
    Q_OBJECT
public:
    explicit TFtjcgd1(AppContext& ctx, QWidget* parent = nullptr);

protected:
    void runPartyPicker() override;
    std::optional<QString> runChooser(const QString& partyText) override;
};
