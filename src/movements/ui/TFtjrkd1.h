#pragma once

#include "documents/ui/DocumentEntryWindow.h"

// "新增库存异动单": goods into stock (positive quantities) or out of it (negative) for a reason
// other than buying or selling, priced at the stock cost; no money changes hands.
class TFtjrkd1 : public DocumentEntryWindow
{
    Q_OBJECT
public:
    explicit TFtjrkd1(AppContext& ctx, QWidget* parent = nullptr);

protected:
    void runPartyPicker() override;
    std::optional<QString> runChooser(const QString& partyText) override;
    bool runLineEditor(const DocumentLine& line) override;
    void clearAfterSave() override;
};
