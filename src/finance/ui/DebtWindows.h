/*
 * Declares the debt list window and its query dialog. DebtQuery::filter() is what
 * DebtList::applyFilter loads.
 */
#pragma once

#include "finance/Debts.h"
#include "finance/MoneySide.h"
#include "finance/ui/FinanceUi.h"

#include <QDialog>
#include <QPointer>

class DateRange;
class QComboBox;
class QLineEdit;

// The payables list TFyffx1 and the receivables list TFysfx1: open documents only, read-only.
class DebtList : public FinanceUi::ListWindow
{
    Q_OBJECT
public:
    DebtList(AppContext& ctx, const MoneySide& side, QWidget* parent = nullptr);
    QString totalText() const;

    void openDocument(); // 查单
    void queryDebts();
    void printList();
    void exportList();
    void applyFilter(const Debts::Filter& filter);

private:
    // Held by reference, so the MoneySide must outlive the window.
    const MoneySide& m_side;
    // The filter applyFilter last applied.
    Debts::Filter m_filter;
    // QPointer turns null when the widget it points to is deleted.
    QPointer<QWidget> m_looseBrowse;
};

// TFcxyffx1 / TFcxysfx1 ("按条件查询").
class DebtQuery : public QDialog
{
    Q_OBJECT
public:
    DebtQuery(AppContext& ctx, const MoneySide& side, QWidget* parent = nullptr);
    Debts::Filter filter() const;

private:
    DateRange* m_dates;
    QLineEdit* m_party;
    QLineEdit* m_jsr;
    QLineEdit* m_dh;
    QComboBox* m_type;
};
