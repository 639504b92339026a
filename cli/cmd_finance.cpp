// pay / receive / payment unaudit|edit|delete, ledger add, add szxm, the finance reports and the
// print sources payment, receipt and ledger: the finance windows' commands through the same
// domain operations.

#include "Cli.h"
#include "TableReports.h"
#include "cmd_masterdata.h"

#include "core/Schema.h"
#include "finance/Debts.h"
#include "finance/FinanceMessages.h"
#include "finance/FinancePrint.h"
#include "finance/Ledger.h"
#include "finance/Overall.h"
#include "finance/Payments.h"
#include "finance/ui/OverallChart.h"
#include "printing/PrintForms.h"

namespace {

// Dates are written in ISO yyyy-mm-dd form, the same form that dateOf and range accept.
QString day(QDate d) { return d.toString(Qt::ISODate); }

// FIELD=VALUE pairs among jsr, rq, bz (and dh for an edit); false on anything else.
bool extras(CliContext& ctx, const QStringList& items, const QStringList& allowed, QMap<QString, QString>* out)
{
    // ctx.keyValues splits the items into key/value pairs and fails as a whole on a malformed
    // item; no key is examined until it succeeds.
    QList<QPair<QString, QString>> kv;
    if (!ctx.keyValues(items, &kv))
        return false;
    // Any key outside allowed rejects the whole set. A repeated key overwrites the earlier value
    // in the map, so the last one wins.
    for (const auto& [k, v] : kv) {
        if (!allowed.contains(k))
            return false;
        out->insert(k, v);
    }
    return true;
}

// Parsing is strict ISO. *out is written even on failure, so callers must treat false as a usage
// error and not use the date.
bool dateOf(const QString& text, QDate* out)
{
    *out = QDate::fromString(text, Qt::ISODate);
    return out->isValid();
}

// Shared by pay and receive: it checks the argument count, the finance right and the extra pairs,
// then hands the draft to Payments::add for the given side and prints its detail.
int payOrReceive(CliContext& ctx, const MoneySide& side)
{
    // The command word comes from the side's code: payment gives pay, and any other code gives
    // receive.
    const QString usage = (side.code == "payment" ? "pay" : "receive") + QStringLiteral(" DH AMOUNT [jsr=…] [rq=…] [bz=…]");
    // DH and AMOUNT must both be present before rights are checked, so a bare call shows usage
    // even without the finance right.
    if (ctx.args.size() < 2)
        return ctx.usage(usage);
    if (!ctx.hasRight(Rights::Finance))
        return ctx.missingRight(Rights::Finance);
    QMap<QString, QString> kv;
    // Everything after DH and AMOUNT must be jsr=, rq= or bz= pairs.
    if (!extras(ctx, ctx.args.mid(2), {"jsr", "rq", "bz"}, &kv))
        return ctx.usage(usage);
    // The draft is dated today by the context clock and holds DH and AMOUNT as typed. An absent
    // jsr or bz becomes an empty string, and the amount text is passed on unparsed.
    Payments::Draft d{ctx.clock->today(), ctx.args.at(0), ctx.args.at(1), kv.value("jsr"), kv.value("bz")};
    // Only an rq that is present is parsed, and a bad one is a usage error; for example,
    // rq=yesterday fails ISO parsing.
    if (kv.contains("rq") && !dateOf(kv.value("rq"), &d.rq))
        return ctx.usage(usage);
    const Outcome r = Payments::add(ctx.db, side, d);
    if (!r.ok)
        return ctx.refuse(r);
    ctx.out << r.detail << '\n';
    return 0;
}

// The two commands share payOrReceive and differ only in the money side.
int runPay(CliContext& ctx) { return payOrReceive(ctx, MoneySide::payments()); }
int runReceive(CliContext& ctx) { return payOrReceive(ctx, MoneySide::receipts()); }

// payment changes one saved payment, or with --receipt one saved receipt, chosen by its numeric
// id.
int runPayment(CliContext& ctx)
{
    const QString usage =
        QStringLiteral("payment unaudit|delete ID [--receipt] / payment edit ID AMOUNT [dh=…] [jsr=…] [rq=…] [bz=…] [--receipt]");
    // --receipt is removed from the arguments first, wherever it stands, so the remaining
    // positions are SUB ID and so on for either side.
    const MoneySide& side = ctx.takeFlag("--receipt") ? MoneySide::receipts() : MoneySide::payments();
    if (ctx.args.size() < 2)
        return ctx.usage(usage);
    const QString sub = ctx.args.takeFirst();
    bool isNumber = false;
    // The ID must be a whole number; for example, payment delete 12x is a usage error.
    const qint64 id = ctx.args.takeFirst().toLongLong(&isNumber);
    if (!isNumber)
        return ctx.usage(usage);
    if (!ctx.hasRight(Rights::Finance))
        return ctx.missingRight(Rights::Finance);
    Outcome r;
    // unaudit and delete accept nothing after the ID, while edit needs at least AMOUNT. Any other
    // shape falls through to usage.
    if ((sub == "unaudit" || sub == "delete") && ctx.args.isEmpty()) {
        r = sub == "unaudit" ? Payments::unaudit(ctx.db, side, id) : Payments::remove(ctx.db, side, id);
    } else if (sub == "edit" && !ctx.args.isEmpty()) {
        const QString amount = ctx.args.takeFirst();
        QMap<QString, QString> kv;
        // After AMOUNT, only dh=, jsr=, rq= and bz= pairs are allowed.
        if (!extras(ctx, ctx.args, {"dh", "jsr", "rq", "bz"}, &kv))
            return ctx.usage(usage);
        // The change window starts from the payment as saved.
        const auto p = Payments::read(ctx.db, side, id);
        if (!p)
            return ctx.refuse(FinMsg::NothingToEdit);
        // Each field not given on the command line keeps its saved value, the date included, so
        // edit ID AMOUNT alone changes only the amount.
        Payments::Draft d{p->rq, kv.value("dh", p->dh), amount, kv.value("jsr", p->jsr), kv.value("bz", p->bz)};
        if (kv.contains("rq") && !dateOf(kv.value("rq"), &d.rq))
            return ctx.usage(usage);
        r = Payments::edit(ctx.db, side, id, d);
    } else {
        return ctx.usage(usage);
    }
    // A successful unaudit, delete or edit prints nothing, unlike pay and receive, which print the
    // outcome's detail.
    return r.ok ? 0 : ctx.refuse(r);
}

// ledger add records one other-income or expense entry: category, item and amount come by
// position, and the handler, date and note come as pairs.
int runLedger(CliContext& ctx)
{
    const QString usage = QStringLiteral("ledger add 收入|支出 ITEM AMOUNT jsr=… [rq=…] [bz=…]");
    // The first four arguments must be add followed by the category, item and amount. The category
    // text is passed on without being checked here.
    if (ctx.args.size() < 4 || ctx.args.at(0) != "add")
        return ctx.usage(usage);
    if (!ctx.hasRight(Rights::Finance))
        return ctx.missingRight(Rights::Finance);
    QMap<QString, QString> kv;
    // Only jsr=, rq= and bz= may follow. An absent jsr reaches Ledger::add as an empty string.
    if (!extras(ctx, ctx.args.mid(4), {"jsr", "rq", "bz"}, &kv))
        return ctx.usage(usage);
    // The draft holds today's date, then the category, item and amount in argument order, then the
    // handler and note.
    Ledger::Draft d{ctx.clock->today(), ctx.args.at(1), ctx.args.at(2), ctx.args.at(3), kv.value("jsr"), kv.value("bz")};
    if (kv.contains("rq") && !dateOf(kv.value("rq"), &d.rq))
        return ctx.usage(usage);
    const Outcome r = Ledger::add(ctx.db, d);
    if (!r.ok)
        return ctx.refuse(r);
    ctx.out << r.detail << '\n';
    return 0;
}

// Adds a finance item through the add-table mechanism. Only the lb and xm fields are accepted, and
// either one, if absent, is passed on empty.
int addItem(CliContext& ctx, const AddFields& fields)
{
    if (!ctx.hasRight(Rights::Finance))
        return ctx.missingRight(Rights::Finance);
    QString lb, xm;
    for (const auto& [k, v] : fields) {
        if (k == "lb")
            lb = v;
        else if (k == "xm")
            xm = v;
        else
            return ctx.usage(QStringLiteral("add szxm lb=收入|支出 xm=ITEM"));
    }
    // lb and xm go to Ledger::addItem exactly as given, and its detail is printed on success.
    const Outcome r = Ledger::addItem(ctx.db, lb, xm);
    if (!r.ok)
        return ctx.refuse(r);
    ctx.out << r.detail << '\n';
    return 0;
}

// --- reports -----------------------------------------------------------------------------

std::optional<Outcome> needFinance(const Print::SourceRequest& req)
{
    // Every finance report and voucher print starts here. A session without the finance right is
    // refused with a message naming that right.
    if (!req.session.has(Rights::Finance))
        return Outcome::refused(QStringLiteral("当前操作员没有“%1”权限！").arg(Rights::Finance));
    return std::nullopt;
}

// --from D --to D: both or neither; false on a bad date.
bool range(Print::SourceRequest& req, QDate* from, QDate* to)
{
    const QString f = req.takeOption("--from"), t = req.takeOption("--to");
    // Neither option leaves the caller's dates untouched. A single option stands for both ends;
    // for example, --from X alone gives the one-day range X to X.
    if (f.isEmpty() && t.isEmpty())
        return true;
    *from = QDate::fromString(f.isEmpty() ? t : f, Qt::ISODate);
    *to = QDate::fromString(t.isEmpty() ? f : t, Qt::ISODate);
    return from->isValid() && to->isValid();
}

// Lists payments or receipts for one side and fills the report's text rows, totals, printout and
// export from a single listing.
Outcome paymentsReport(Print::SourceRequest& req, TableReport* out, const MoneySide& side)
{
    if (auto no = needFinance(req))
        return *no;
    // Without conditions the list as it opens: today's rows.
    const bool queried = std::any_of(req.args.begin(), req.args.end(), [](const QString& a) { return a.startsWith("--"); });
    Payments::Filter f = Payments::Filter::onDay(req.clock.today());
    // Any argument starting with -- switches to an explicit query. The filter is reset, so the
    // today restriction is dropped and only the options given narrow the list; for example,
    // --party X lists X's rows of every date.
    if (queried) {
        f = {};
        f.party = req.takeOption("--party");
        f.jsr = req.takeOption("--handler");
        f.dh = req.takeOption("--dh");
        // --shbj and --type default to all, and any other unknown value is refused with its own
        // usage text.
        const QString shbj = req.takeOption("--shbj", "all");
        const QString type = req.takeOption("--type", "all");
        if (!range(req, &f.from, &f.to))
            return Outcome::refused("usage: --from yyyy-mm-dd --to yyyy-mm-dd");
        if (shbj == "held")
            f.audit = Payments::Filter::Audit::Held;
        else if (shbj == "audited")
            f.audit = Payments::Filter::Audit::Audited;
        else if (shbj != "all")
            return Outcome::refused("usage: --shbj all|held|audited");
        // For --type, in keeps positive amounts and out keeps negative ones.
        if (type == "in")
            f.sign = Payments::Filter::Sign::Positive;
        else if (type == "out")
            f.sign = Payments::Filter::Sign::Negative;
        else if (type != "all")
            return Outcome::refused("usage: --type all|in|out");
    }
    // Payments::list returns the rows and their total, and every part of the report is built from
    // this one listing.
    const Payments::Listing l = Payments::list(req.db, side, f);
    // The party column uses the side's own field name, so the payments and receipts headers differ
    // there.
    out->fields = QStringList{"id", "rq", "dh", side.partyField, "je", "jsr", "bz", "shbj"};
    for (const auto& p : l.rows)
        out->rows << QStringList{QString::number(p.id), day(p.rq), p.dh, p.party, p.je.toPlain(), p.jsr, p.bz, p.shbj};
    // Totals hold three cells, with the amount total in the second.
    out->totals = {QString(), l.total.toPlain(), QString()};
    out->print = FinancePrint::paymentList(req.db, side, l);
    out->title = side.listCaption;
    out->table = FinancePrint::paymentExport(side, l);
    return Outcome::done();
}

// Lists open debts for one side, either payables or receivables, filtered by party, handler,
// number, date range and type.
Outcome debtsReport(Print::SourceRequest& req, TableReport* out, const MoneySide& side)
{
    if (auto no = needFinance(req))
        return *no;
    // Unlike the payment and ledger lists, this filter has no today default, so a bare report
    // shows every row, as the totals note says.
    Debts::Filter f;
    f.party = req.takeOption("--party");
    f.jsr = req.takeOption("--handler");
    f.dh = req.takeOption("--dh");
    const QString type = req.takeOption("--type", "all");
    if (!range(req, &f.from, &f.to))
        return Outcome::refused("usage: --from yyyy-mm-dd --to yyyy-mm-dd");
    // For --type, in selects Owed rows and out selects Refund rows.
    if (type == "in")
        f.type = Debts::Filter::Type::Owed;
    else if (type == "out")
        f.type = Debts::Filter::Type::Refund;
    else if (type != "all")
        return Outcome::refused("usage: --type all|in|out");
    const Debts::Listing l = Debts::list(req.db, side, f);
    // The due and paid columns take the side's own field names.
    out->fields = QStringList{"rq", "dh", side.partyField, side.dueField, side.paidField, "qk", "jsr", "bz"};
    for (const auto& r : l.rows)
        out->rows << QStringList{day(r.rq), r.dh,           r.party, r.due.toPlain(), r.paid.toPlain(),
                                 r.qk.toPlain(), r.jsr, r.bz};
    out->totals = {QString(), l.total.toPlain(), QString(), QStringLiteral("默认显示全部数据")};
    out->print = FinancePrint::debtList(req.db, side, l);
    out->title = side.debtCaption;
    out->table = FinancePrint::debtExport(side, l);
    return Outcome::done();
}

// Lists other-income and expense entries, with income, expense and balance totals.
Outcome ledgerReport(Print::SourceRequest& req, TableReport* out)
{
    if (auto no = needFinance(req))
        return *no;
    // This uses the same switch as the payment lists: with no option the report shows today's
    // entries, and any option resets the filter.
    const bool queried = std::any_of(req.args.begin(), req.args.end(), [](const QString& a) { return a.startsWith("--"); });
    Ledger::Filter f = Ledger::Filter::onDay(req.clock.today());
    if (queried) {
        f = {};
        f.xm = req.takeOption("--item");
        f.jsr = req.takeOption("--handler");
        f.lb = req.takeOption("--lb");
        // A --lb value must be one of Ledger::categories(); an empty value means every category.
        if (!f.lb.isEmpty() && !Ledger::categories().contains(f.lb))
            return Outcome::refused("usage: --lb 收入|支出");
        if (!range(req, &f.from, &f.to))
            return Outcome::refused("usage: --from yyyy-mm-dd --to yyyy-mm-dd");
    }
    const Ledger::Listing l = Ledger::list(req.db, f);
    out->fields = QStringList{"id", "rq", "lb", "xm", "se", "ze", "jsr", "bz"};
    for (const auto& e : l.rows)
        out->rows << QStringList{QString::number(e.id), day(e.rq), e.lb, e.xm, e.se.toPlain(), e.ze.toPlain(), e.jsr, e.bz};
    // The totals place income and expense side by side, followed by their balance.
    out->totals = {QString(), l.income.toPlain(), l.expense.toPlain(), l.balance().toPlain(), QString()};
    out->print = FinancePrint::ledgerList(req.db, l);
    out->title = QStringLiteral("其他收支明细表");
    out->table = FinancePrint::ledgerExport(l);
    return Outcome::done();
}

// Builds the combined statistics for one range: the figures as text lines and an export table, a
// printout with a chart page, and an optional SVG chart.
Outcome overallReport(Print::SourceRequest& req, TableReport* out)
{
    if (auto no = needFinance(req))
        return *no;
    Overall::Range r;
    // Without dates, the range keeps whatever Overall::Range holds by default.
    if (!range(req, &r.from, &r.to))
        return Outcome::refused("usage: --from yyyy-mm-dd --to yyyy-mm-dd");
    // --chart is taken before computing. When it is given, the daily series is written there as
    // SVG once the report is filled, and a write failure refuses the whole report.
    const QString chart = req.takeOption("--chart");
    const Overall::Figures figures = Overall::compute(req.db, r);
    const Overall::Series series = Overall::daily(req.db, r);
    QStringList texts;
    for (const Decimal4& v : figures.inOrder())
        texts << v.toPlain();
    // The slot labels and figures.inOrder() are paired by index: each label's second element names
    // the value at the same position.
    const auto labels = Print::overallFigureSlots();
    QList<Xlsx::ExportColumn> cols{{QStringLiteral("项目"), false}, {QStringLiteral("数值"), false}};
    QList<QStringList> rows;
    for (int i = 0; i < labels.size(); ++i) {
        // Each figure is emitted twice: as a label-tab-value text line and as a two-column export
        // row.
        out->lines << labels.at(i).second + u'\t' + texts.at(i);
        rows << QStringList{labels.at(i).second, texts.at(i)};
    }
    out->print = FinancePrint::overall(req.db, texts, r);
    // The chart becomes an extra page after the printed figures. The lambda captures its own copy
    // of the series, so it does not depend on this stack frame.
    out->print.form.trailingPages << [series](QPainter& p, const QRectF& area) { OverallChart::paint(p, area, series); };
    out->title = QStringLiteral("进销存财综合统计表");
    out->table = Xlsx::ExportTable::fromRows(cols, rows);
    if (!chart.isEmpty()) {
        QString error;
        if (!OverallChart::writeSvg(series, chart, &error))
            return Outcome::refused(error);
    }
    return Outcome::done();
}

// print payment|receipt ID: the entry window's voucher of a saved row.
Outcome printPayment(Print::SourceRequest& req, Print::PrintJob* job, const MoneySide& side)
{
    // Prints the voucher of one saved payment or receipt, chosen by id.
    if (auto no = needFinance(req))
        return *no;
    bool ok = false;
    // Exactly one argument that parses as a whole number is required; with none or with several,
    // ok stays false.
    const qint64 id = req.args.size() == 1 ? req.args.at(0).toLongLong(&ok) : 0;
    if (!ok)
        return Outcome::refused(QStringLiteral("usage: %1 ID").arg(side.code));
    req.args.clear();
    // The voucher is built from the saved row, with its amount as plain text and the session's
    // operator name.
    const auto p = Payments::read(req.db, side, id);
    if (!p)
        return Outcome::refused(FinMsg::NothingToBrowse);
    *job = FinancePrint::paymentVoucher(req.db, side, {p->rq, p->party, p->dh, p->je.toPlain(), p->bz, p->jsr},
                                        req.session.operatorName);
    return Outcome::done();
}

Outcome printLedger(Print::SourceRequest& req, Print::PrintJob* job)
{
    if (auto no = needFinance(req))
        return *no;
    bool ok = false;
    // This applies the same single-numeric-id rule as printPayment.
    const qint64 id = req.args.size() == 1 ? req.args.at(0).toLongLong(&ok) : 0;
    if (!ok)
        return Outcome::refused(QStringLiteral("usage: ledger ID"));
    req.args.clear();
    // A missing entry is refused with the ledger's nothing-to-edit message. The voucher shows the
    // entry's amount() as plain text.
    const auto e = Ledger::read(req.db, id);
    if (!e)
        return Outcome::refused(FinMsg::LedgerNothingToEdit);
    *job = FinancePrint::ledgerVoucher(req.db, {e->rq, e->lb, e->xm, e->amount().toPlain(), e->bz, e->jsr},
                                       req.session.operatorName);
    return Outcome::done();
}

// These registrations run during static initialisation. The && chain evaluates them in order, so a
// false return skips every later registration.
const bool registered =
    registerCliCommand({"pay", CliCommand::Needs::Operator, "pay DH AMOUNT [jsr=…] [rq=…] [bz=…]", runPay}) &&
    registerCliCommand({"receive", CliCommand::Needs::Operator, "receive DH AMOUNT [jsr=…] [rq=…] [bz=…]", runReceive}) &&
    registerCliCommand({"payment", CliCommand::Needs::Operator,
                        "payment unaudit|delete ID / payment edit ID AMOUNT [--receipt]", runPayment}) &&
    registerCliCommand({"ledger", CliCommand::Needs::Operator, "ledger add 收入|支出 ITEM AMOUNT jsr=… [rq=…] [bz=…]",
                        runLedger}) &&
    registerAddTable("szxm", addItem) &&
    registerTableReport("payments", [](auto& r, auto* o) { return paymentsReport(r, o, MoneySide::payments()); }) &&
    registerTableReport("receipts", [](auto& r, auto* o) { return paymentsReport(r, o, MoneySide::receipts()); }) &&
    registerTableReport("payables", [](auto& r, auto* o) { return debtsReport(r, o, MoneySide::payments()); }) &&
    registerTableReport("receivables", [](auto& r, auto* o) { return debtsReport(r, o, MoneySide::receipts()); }) &&
    registerTableReport("ledger", ledgerReport) && registerTableReport("overall", overallReport) &&
    Print::registerPrintSource("payment", [](auto& r, auto* j) { return printPayment(r, j, MoneySide::payments()); }) &&
    Print::registerPrintSource("receipt", [](auto& r, auto* j) { return printPayment(r, j, MoneySide::receipts()); }) &&
    Print::registerPrintSource("ledger", printLedger);

} // namespace
