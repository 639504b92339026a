#pragma once

#include "core/Db.h"
#include "finance/Debts.h"
#include "finance/Ledger.h"
#include "finance/MoneySide.h"
#include "finance/Overall.h"
#include "finance/Payments.h"
#include "printing/Sources.h"

// The finance print forms and exports, filled alike for the windows and the command-line tool.
// List forms are bound by the grid's field names (kh, yse, sse for the sales side), so a window
// prints its grid's rows and the CLI the domain's listing through the same form.
namespace FinancePrint {

// The voucher TFdyfkd1 of one payment or receipt as the entry window shows it (amountText as
// typed; the amount in capitals from its value, "(退)" after a negative one).
struct Voucher
{
    QDate rq;
    QString party, dh, amountText, bz, jsr;
};
Print::PrintJob paymentVoucher(const Db& db, const MoneySide& side, const Voucher& v, const QString& operatorName);

// TFdyfkfx1: the list's slots (title, headings, total); rows from the caller.
Print::PrintForm paymentListForm(const MoneySide& side);
Print::Slots paymentListSlots(const Db& db, const MoneySide& side, Decimal4 total);
Print::PrintJob paymentList(const Db& db, const MoneySide& side, const Payments::Listing& listing);

// TFdyyffx1 for payables or receivables.
Print::PrintForm debtListForm(const MoneySide& side);
Print::Slots debtListSlots(const Db& db, const MoneySide& side, Decimal4 total);
Print::PrintJob debtList(const Db& db, const MoneySide& side, const Debts::Listing& listing);

// TFdyszfx1 and the voucher TFdyszd1 of the income/expense book.
Print::Slots ledgerListSlots(const Db& db, const Ledger::Totals& totals);
Print::PrintJob ledgerList(const Db& db, const Ledger::Listing& listing);
struct LedgerVoucher
{
    QDate rq;
    QString lb, xm, amountText, bz, jsr;
};
Print::PrintJob ledgerVoucher(const Db& db, const LedgerVoucher& v, const QString& operatorName);

// TFdysztj1: the figures as shown (texts in print order), the date line when a range is set.
Print::PrintJob overall(const Db& db, const QStringList& figureTexts, const Overall::Range& range);

// The exports of the three lists: the grid's columns and titles, numbers in plain form.
Xlsx::ExportTable paymentExport(const MoneySide& side, const Payments::Listing& listing);
Xlsx::ExportTable debtExport(const MoneySide& side, const Debts::Listing& listing);
Xlsx::ExportTable ledgerExport(const Ledger::Listing& listing);

// Column titles of the grids.
QStringList paymentTitles(const MoneySide& side); // 日期 单号 厂商 付款金额 经办人 备注 审核
QStringList debtTitles(const MoneySide& side);    // 日期 单号 厂商 应付额 实付额 欠款 经办人 备注
QStringList ledgerTitles();                       // 日期 类别 项目 收入额 支出额 经办人 备注

} // namespace FinancePrint
