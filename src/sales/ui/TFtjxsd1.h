#pragma once

#include "documents/ui/DocumentEntryWindow.h"

// Retail and wholesale entry differ in the customer box and the kind; one implementation.
class SalesEntryWindow : public DocumentEntryWindow
{
    Q_OBJECT
public:
    SalesEntryWindow(AppContext& ctx, const DocumentKind& kind, QWidget* parent = nullptr);

protected:
    void runPartyPicker() override;
    std::optional<QString> runChooser(const QString& partyText) override;
};

// "新增零售出库单": the till. The customer may be typed; a typed name stays out of table kh.
class TFtjxsd1 : public SalesEntryWindow
{
    Q_OBJECT
public:
    explicit TFtjxsd1(AppContext& ctx, QWidget* parent = nullptr);
};

// "新增批发出库单": sales to trade customers, who come only from the customer picker.
class TFtjpfd1 : public SalesEntryWindow
{
    Q_OBJECT
public:
    explicit TFtjpfd1(AppContext& ctx, QWidget* parent = nullptr);
};
