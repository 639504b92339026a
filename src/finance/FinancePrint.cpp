/*
 * Turns finance records into print jobs and spreadsheet exports. Vouchers fill named slots from
 * one entry. List jobs combine three parts: a form whose party and amount columns are rebound to
 * the side's field names, slots carrying the title, headings and totals, and rows built from the
 * domain listing. The cell builders are shared by print and export and produce columns in the same
 * order as the title lists, so both outputs stay column-aligned.
 */
#include "finance/FinancePrint.h"

#include "printing/PrintForms.h"

namespace FinancePrint {

namespace {

// Dates go out in ISO form (year-month-day) in every cell and slot.
QString day(QDate d) { return d.toString(Qt::ISODate); }

Print::PrintRows rowsOf(const QStringList& fields, const QList<QStringList>& rows)
{
    return Print::PrintRows::fromTable(fields, rows);
}

// Seven cells per payment, in the order of paymentTitles and of paymentList's field list; amounts
// use the plain decimal form.
QList<QStringList> paymentCells(const Payments::Listing& l)
{
    QList<QStringList> rows;
    for (const auto& p : l.rows)
        rows << QStringList{day(p.rq), p.dh, p.party, p.je.toPlain(), p.jsr, p.bz, p.shbj};
    return rows;
}

// Eight cells per debt row: due, paid and owed amounts sit between party and handler, as in
// debtTitles.
QList<QStringList> debtCells(const Debts::Listing& l)
{
    QList<QStringList> rows;
    for (const auto& r : l.rows)
        rows << QStringList{day(r.rq), r.dh, r.party, r.due.toPlain(), r.paid.toPlain(), r.qk.toPlain(), r.jsr, r.bz};
    return rows;
}

QList<QStringList> ledgerCells(const Ledger::Listing& l)
{
    QList<QStringList> rows;
    for (const auto& e : l.rows)
        rows << QStringList{day(e.rq), e.lb, e.xm, e.se.toPlain(), e.ze.toPlain(), e.jsr, e.bz};
    return rows;
}

// Each title becomes one export column with the flag false; each row must carry as many cells as
// there are titles.
Xlsx::ExportTable exportOf(const QStringList& titles, const QList<QStringList>& rows)
{
    QList<Xlsx::ExportColumn> cols;
    for (const QString& t : titles)
        cols << Xlsx::ExportColumn{t, false};
    return Xlsx::ExportTable::fromRows(cols, rows);
}

} // namespace

Print::PrintJob paymentVoucher(const Db& db, const MoneySide& side, const Voucher& v, const QString& operatorName)
{
    Print::PrintJob job;
    job.form = Print::TFdyfkd1();
    // An amount text that does not parse yields zero here, so the capitals read zero while the je
    // slot still shows the text as typed.
    const Decimal4 amount = Payments::typedAmount(v.amountText).value_or(Decimal4());
    job.values = {{"title", Print::titleFor(db, side.voucherWord)},
                  {"rq", day(v.rq)},
                  {"caption.party", side.voucherPartyHeading},
                  {"party", v.party},
                  {"dh", v.dh},
                  {"caption.je", side.amountCaption},
                  {"je", v.amountText},
                  {"jedx", Print::amountInCapitals(amount, {}, QStringLiteral("(退)"))},
                  {"bz", v.bz},
                  {"jsr", v.jsr},
                  {"zhidan", operatorName}};
    return job;
}

Print::PrintForm paymentListForm(const MoneySide& side)
{
    Print::PrintForm f = Print::TFdyfkfx1();
    // On the receipts side the form's ghs column is rebound to kh, so the same form prints either
    // side's grid.
    f.bindField("ghs", side.partyField);
    return f;
}

Print::Slots paymentListSlots(const Db& db, const MoneySide& side, Decimal4 total)
{
    return {{"title", Print::titleFor(db, side.listPrintWord)},
            {"caption.ghs", side.partyCaption},
            {"caption.je", side.amountCaption},
            {"je", total.toPlain()}};
}

Print::PrintJob paymentList(const Db& db, const MoneySide& side, const Payments::Listing& l)
{
    // The field list must name the cells paymentCells produces, in the same order.
    return {paymentListForm(side), paymentListSlots(db, side, l.total),
            rowsOf({"rq", "dh", side.partyField, "je", "jsr", "bz", "shbj"}, paymentCells(l))};
}

Print::PrintForm debtListForm(const MoneySide& side)
{
    Print::PrintForm f = Print::TFdyyffx1();
    f.bindField("ghs", side.partyField);
    // Due and paid columns rebind the same way: yfe and sfe become yse and sse for receipts.
    f.bindField("yfe", side.dueField);
    f.bindField("sfe", side.paidField);
    return f;
}

Print::Slots debtListSlots(const Db& db, const MoneySide& side, Decimal4 total)
{
    return {{"title", Print::titleFor(db, side.debtPrintWord)},
            {"caption.ghs", side.partyCaption},
            {"caption.yfe", side.dueCaption},
            {"caption.sfe", side.paidCaption},
            {"qk", total.toPlain()}};
}

Print::PrintJob debtList(const Db& db, const MoneySide& side, const Debts::Listing& l)
{
    return {debtListForm(side), debtListSlots(db, side, l.total),
            rowsOf({"rq", "dh", side.partyField, side.dueField, side.paidField, "qk", "jsr", "bz"}, debtCells(l))};
}

Print::Slots ledgerListSlots(const Db& db, const Ledger::Totals& t)
{
    return {{"title", Print::titleFor(db, QStringLiteral("其他收支明细表"))},
            {"se", t.income.toPlain()},
            {"ze", t.expense.toPlain()}};
}

Print::PrintJob ledgerList(const Db& db, const Ledger::Listing& l)
{
    // The totals come from the listing's own income and expense, the figures list() read under its
    // filter.
    return {Print::TFdyszfx1(), ledgerListSlots(db, {l.income, l.expense}),
            rowsOf({"rq", "lb", "xm", "se", "ze", "jsr", "bz"}, ledgerCells(l))};
}

Print::PrintJob ledgerVoucher(const Db& db, const LedgerVoucher& v, const QString& operatorName)
{
    Print::PrintJob job;
    job.form = Print::TFdyszd1();
    const Decimal4 amount = Payments::typedAmount(v.amountText).value_or(Decimal4());
    job.values = {{"title", Print::titleFor(db, QStringLiteral(" 其他收支单"))},
                  {"rq", day(v.rq)},
                  {"xm", v.xm},
                  {"lb", v.lb},
                  {"bz", v.bz},
                  {"jsr", v.jsr},
                  {"je", v.amountText},
                  {"jedx", Print::amountInCapitals(amount, {}, {})},
                  {"zhidan", operatorName}};
    return job;
}

Print::PrintJob overall(const Db& db, const QStringList& texts, const Overall::Range& range)
{
    Print::PrintJob job;
    job.form = Print::TFdysztj1();
    job.values.insert("title", Print::titleFor(db, QStringLiteral("进销存财综合统计表")));
    // The date line stays empty unless both ends of the range are valid.
    job.values.insert("tjrq", range.isSet() ? QStringLiteral("统计日期：%1至%2").arg(day(range.from), day(range.to))
                                            : QString());
    const auto figureSlots = Print::overallFigureSlots();
    // Slots and texts pair by position and the loop stops at the shorter list, so extra texts are
    // dropped and the remaining slots get no value.
    for (int i = 0; i < figureSlots.size() && i < texts.size(); ++i)
        job.values.insert(figureSlots.at(i).first, texts.at(i));
    return job;
}

QStringList paymentTitles(const MoneySide& side)
{
    // Same order as paymentCells; changing one means changing both.
    return {"日期", "单号", side.partyCaption, side.amountCaption, "经办人", "备注", "审核"};
}

QStringList debtTitles(const MoneySide& side)
{
    return {"日期", "单号", side.partyCaption, side.dueCaption, side.paidCaption, "欠款", "经办人", "备注"};
}

QStringList ledgerTitles() { return {"日期", "类别", "项目", "收入额", "支出额", "经办人", "备注"}; }

Xlsx::ExportTable paymentExport(const MoneySide& side, const Payments::Listing& l)
{
    return exportOf(paymentTitles(side), paymentCells(l));
}

Xlsx::ExportTable debtExport(const MoneySide& side, const Debts::Listing& l)
{
    return exportOf(debtTitles(side), debtCells(l));
}

Xlsx::ExportTable ledgerExport(const Ledger::Listing& l) { return exportOf(ledgerTitles(), ledgerCells(l)); }

} // namespace FinancePrint
