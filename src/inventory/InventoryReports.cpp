/*
 * Serves the stock list and the statistics to the command-line tool as tables, print jobs and
 * export jobs. Each entry point first takes its options from the request, then calls noLeftovers
 * to refuse any argument still left, then reads rows through Print::readTable. The stock entries
 * share readStock and the stats entries share readStats. Tables and exports drop the price columns
 * when the session lacks the price right, while printing decides by flag.
 */
#include "inventory/InventoryReports.h"

#include "core/Schema.h"
#include "inventory/InventoryMessages.h"
#include "inventory/Statistics.h"
#include "inventory/StockList.h"
#include "printing/PrintForms.h"

namespace InventoryReports {

namespace {

// Every refusal text starts with "usage: ".
Outcome usage(const QString& text) { return Outcome::refused(QStringLiteral("usage: ") + text); }

Outcome noLeftovers(const Print::SourceRequest& request)
{
    // Must run after every takeOption/takeFlag of the command. Whatever remains is refused with
    // the leftovers joined by spaces, e.g. "usage: unexpected --foo x".
    if (!request.args.isEmpty())
        return usage(QStringLiteral("unexpected %1").arg(request.args.join(u' ')));
    return Outcome::done();
}

// Without the price right the price columns are left out of what the CLI shows and exports.
Print::TextTable withoutHiddenPrices(Print::TextTable t, bool prices)
{
    if (prices)
        return t;
    // Each price field is removed at the same index from fields, titles and every row, keeping
    // them aligned. A price field absent from the table is skipped.
    for (const QString& f : Inventory::stockPriceFields()) {
        const int i = int(t.fields.indexOf(f));
        if (i < 0)
            continue;
        t.fields.removeAt(i);
        t.titles.removeAt(i);
        for (QStringList& row : t.rows)
            row.removeAt(i);
    }
    return t;
}

struct StockRead
{
    Print::TextTable rows; // every column of the list, prices empty without the right
    Inventory::StockTotals totals;
};

// stockCondition takes the goods options from the request, but leftovers are not checked here;
// each caller calls noLeftovers once readStock returns.
Outcome readStock(Print::SourceRequest& request, StockRead* out)
{
    MasterData::SqlFilter filter;
    if (Outcome r = stockCondition(request, &filter); !r.ok)
        return r;
    const ListDescriptor d = Inventory::stockList(request.db, filter, request.session);
    out->rows = Print::readTable(request.db, d.sql(), d.args, d.captionTable);
    out->totals = Inventory::stockTotals(request.db, filter, request.session);
    return Outcome::done();
}

Outcome readStats(Print::SourceRequest& request, Print::TextTable* rows, Statistics::Totals* totals)
{
    Statistics::Filter f;
    f.goods = request.takeOption(QStringLiteral("--goods"));
    const QString from = request.takeOption(QStringLiteral("--from"));
    const QString to = request.takeOption(QStringLiteral("--to"));
    if (Outcome r = noLeftovers(request); !r.ok)
        return r;
    const QDate today = request.clock.today();
    // Either date ticks the range. For example, with only --to given, from defaults to one month
    // before today.
    f.ranged = !from.isEmpty() || !to.isEmpty();
    f.from = from.isEmpty() ? today.addMonths(-1) : QDate::fromString(from, Qt::ISODate);
    f.to = to.isEmpty() ? today : QDate::fromString(to, Qt::ISODate);
    // A date that fails ISO parsing becomes an invalid QDate and is refused with the format hint.
    if (!f.from.isValid() || !f.to.isValid())
        return usage(QStringLiteral("--from/--to yyyy-mm-dd"));
    const Inventory::ListQuery q = Statistics::list(f);
    *rows = Print::readTable(request.db, q.sql, q.args, q.captionTable);
    const int ysl = int(rows->fields.indexOf(QStringLiteral("ysl")));
    const int yje = int(rows->fields.indexOf(QStringLiteral("yje")));
    *totals = {};
    for (const QStringList& row : rows->rows) {
        // parseOrZero makes an empty or unparsable cell count as zero in the sums.
        totals->ysl += Decimal4::parseOrZero(row.at(ysl));
        totals->yje += Decimal4::parseOrZero(row.at(yje));
    }
    return Outcome::done();
}

} // namespace

Outcome stockCondition(Print::SourceRequest& request, MasterData::SqlFilter* filter)
{
    Goods::Filter f;
    f.lb = request.takeOption(QStringLiteral("--lb"));
    f.txm = request.takeOption(QStringLiteral("--txm"));
    f.ppgg = request.takeOption(QStringLiteral("--ppgg"));
    // Defaults to "all". The position in kinds becomes the StockFilter value: all 0, gt0 1, eq0 2,
    // lt0 3.
    const QString kcsl = request.takeOption(QStringLiteral("--kcsl"), QStringLiteral("all"));
    static const QStringList kinds{"all", "gt0", "eq0", "lt0"};
    if (!kinds.contains(kcsl))
        return usage(QStringLiteral("--kcsl all|gt0|eq0|lt0"));
    f.stock = Goods::StockFilter(kinds.indexOf(kcsl));
    *filter = Inventory::stockFilter(f);
    return Outcome::done();
}

Outcome stockTable(Print::SourceRequest& request, Table* out)
{
    StockRead s;
    if (Outcome r = readStock(request, &s); !r.ok)
        return r;
    // Checked only after readStock, since readStock is what takes the goods options.
    if (Outcome r = noLeftovers(request); !r.ok)
        return r;
    out->rows = withoutHiddenPrices(s.rows, request.session.showsStockPrices());
    // The value text is empty when the totals carry no value.
    out->totals = {QStringLiteral("总计"), s.totals.quantity.toPlain(), s.totals.value ? s.totals.value->toPlain() : QString()};
    return Outcome::done();
}

Outcome stockPrint(Print::SourceRequest& request, Print::PrintJob* job)
{
    // The flags are taken before readStock, so noLeftovers does not refuse them.
    const bool with = request.takeFlag(QStringLiteral("--with-prices"));
    const bool without = request.takeFlag(QStringLiteral("--without-prices"));
    StockRead s;
    if (Outcome r = readStock(request, &s); !r.ok)
        return r;
    if (Outcome r = noLeftovers(request); !r.ok)
        return r;
    // --with-prices wins over --without-prices when both are given. With neither, the session's
    // price right decides.
    const bool prices = with || (!without && request.session.showsStockPrices());
    return Inventory::stockPrintJob(request.db, request.session, prices, s.rows.printRows(), s.totals, job);
}

Outcome stockExport(Print::SourceRequest& request, Print::ExportJob* job)
{
    Table t;
    if (Outcome r = stockTable(request, &t); !r.ok)
        return r;
    job->title = Print::titleFor(request.db, Inventory::stockTitleWord());
    // The id column is left out of the export.
    job->table = t.rows.exportTable({QStringLiteral("id")});
    return Outcome::done();
}

Outcome statsTable(Print::SourceRequest& request, Table* out)
{
    Statistics::Totals totals;
    if (Outcome r = readStats(request, &out->rows, &totals); !r.ok)
        return r;
    // Uses the ysl and yje sums that readStats built from the listed rows.
    out->totals = {QStringLiteral("总计"), totals.ysl.toPlain(), totals.yje.toPlain()};
    return Outcome::done();
}

Outcome statsPrint(Print::SourceRequest& request, Print::PrintJob* job)
{
    Print::TextTable rows;
    Statistics::Totals totals;
    if (Outcome r = readStats(request, &rows, &totals); !r.ok)
        return r;
    return Statistics::printJob(request.db, rows.printRows(), totals, job);
}

Outcome statsExport(Print::SourceRequest& request, Print::ExportJob* job)
{
    Print::TextTable rows;
    Statistics::Totals totals;
    if (Outcome r = readStats(request, &rows, &totals); !r.ok)
        return r;
    job->title = Print::titleFor(request.db, Statistics::titleWord());
    // Unlike the stock export, no column is excluded here.
    job->table = rows.exportTable();
    return Outcome::done();
}

} // namespace InventoryReports
