// report NAME [options], and the "report" source of print and export: one dispatch over the
// reports the areas register.

#include "CliReports.h"
#include "TableReports.h"
#include "core/Session.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentReports.h"
#include "printing/ReportSources.h"
#include "sales/Commission.h"

#include <QMap>

using namespace DocumentReports;

namespace {

// Builds the refusal text with the missing right's name inserted.
Outcome missing(const QString& right) { return Outcome::refused(QStringLiteral("当前操作员没有“%1”权限！").arg(right)); }

// The texts every query dialog of the ledgers has.
bool takeLedgerFilter(Print::SourceRequest& r, LedgerFilter* f, QString* error)
{
    // The date range is taken first. --type all leaves sign as it was, in sets 1 and out sets -1.
    // Any other word fails with a usage: message in error. The remaining ledger texts are then
    // taken in turn.
    if (!Reports::takeRange(r, &f->from, &f->to, error))
        return false;
    const QString type = r.takeOption(QStringLiteral("--type"), QStringLiteral("all"));
    if (type == QLatin1String("in"))
        f->sign = 1;
    else if (type == QLatin1String("out"))
        f->sign = -1;
    else if (type != QLatin1String("all")) {
        *error = QStringLiteral("usage: --type all|in|out");
        return false;
    }
    f->party = r.takeOption(QStringLiteral("--party"));
    f->handler = r.takeOption(QStringLiteral("--handler"));
    f->txm = r.takeOption(QStringLiteral("--txm"));
    f->ppgg = r.takeOption(QStringLiteral("--ppgg"));
    f->dh = r.takeOption(QStringLiteral("--dh"));
    return true;
}

// "--xxx" options given at all means the dialog was used; none lists what the window first shows.
bool anyOption(const QStringList& args)
{
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--")))
            return true;
    return false;
}

Reports::Builder documentList(Family family)
{
    // Each builder keeps its family. The refusal for a missing right names the family's first
    // manage right, which is empty when that list is empty.
    return [family](Print::SourceRequest& r, Reports::Report* report) {
        if (!mayManage(r.session, family))
            return missing(kindOf(family).manageRights.value(0));
        DocFilter f;
        // queried must be read before takeRange and takeOption remove the options from the
        // arguments.
        f.queried = anyOption(r.args);
        QString error;
        if (!Reports::takeRange(r, &f.from, &f.to, &error))
            return Outcome::refused(error);
        f.party = r.takeOption(QStringLiteral("--party"));
        f.handler = r.takeOption(QStringLiteral("--handler"));
        f.dh = r.takeOption(QStringLiteral("--dh"));
        const QString status = r.takeOption(QStringLiteral("--shbj"), QStringLiteral("all"));
        if (status == QLatin1String("held"))
            f.status = Status::Held;
        else if (status == QLatin1String("audited"))
            f.status = Status::Audited;
        else if (status != QLatin1String("all"))
            return Outcome::refused(QStringLiteral("usage: --shbj all|held|audited"));
        f.debtOnly = r.takeFlag(QStringLiteral("--debt-only"));
        report->list = documents(family, f);
        // The list form has one party column ("ghs"), captioned by the caller.
        report->printAliases.insert(QStringLiteral("ghs"), kindOf(family).partyField);
        // Fills the caption for the list form's party column, with the same grouping title that
        // party summaries use.
        report->printSlots.insert(QStringLiteral("caption.ghs"), groupTitle(family, Grouping::Party));
        return Outcome::done();
    };
}

Reports::Builder detailList(Family family)
{
    return [family](Print::SourceRequest& r, Reports::Report* report) {
        if (!r.session.has(queryRight(family)))
            return missing(queryRight(family));
        // Only administrators get cost figures.
        const bool cost = r.session.isAdministrator();
        // Without any option the report is the current day's detail, taken from the request's
        // clock.
        if (!anyOption(r.args)) {
            report->list = detailOfDay(family, r.clock.today(), cost);
            return Outcome::done();
        }
        LedgerFilter f;
        QString error;
        if (!takeLedgerFilter(r, &f, &error))
            return Outcome::refused(error);
        report->list = detail(family, f, cost);
        return Outcome::done();
    };
}

Reports::Builder summaryList(Family family)
{
    return [family](Print::SourceRequest& r, Reports::Report* report) {
        if (!r.session.has(queryRight(family)))
            return missing(queryRight(family));
        LedgerFilter f;
        QString error;
        if (!takeLedgerFilter(r, &f, &error))
            return Outcome::refused(error);
        const QString group = r.takeOption(QStringLiteral("--group"), QStringLiteral("none"));
        Grouping g = Grouping::None;
        // For movements, the party grouping is called "reason". So "--group reason" on
        // movement-summary groups by party, and "--group party" there is refused as usage.
        const QString partyWord = family == Family::Movement ? QStringLiteral("reason") : QStringLiteral("party");
        if (group == partyWord)
            g = Grouping::Party;
        else if (group == QLatin1String("handler"))
            g = Grouping::Handler;
        else if (group != QLatin1String("none"))
            return Outcome::refused(QStringLiteral("usage: --group none|%1|handler").arg(partyWord));
        report->list = summary(family, f, g, r.session.isAdministrator());
        return Outcome::done();
    };
}

// The commission report needs the sales query right and takes a date range plus an optional
// --handler.
Outcome commission(Print::SourceRequest& r, Reports::Report* report)
{
    if (!r.session.has(queryRight(Family::Sales)))
        return missing(queryRight(Family::Sales));
    std::optional<QDate> from, to;
    QString error;
    if (!Reports::takeRange(r, &from, &to, &error))
        return Outcome::refused(error);
    report->list = Commission::report(r.takeOption(QStringLiteral("--handler")), from, to);
    return Outcome::done();
}

int runDescribedReport(CliContext& ctx, Print::SourceRequest& request)
{
    const QString usage = QStringLiteral("report NAME [options]");
    Reports::Report report;
    // Reports::build picks the builder by name and runs it. A refusal starting with "usage:" is
    // shown after this command's usage, and any other refusal goes to ctx.refuse.
    const Outcome r = Reports::build(request, &report);
    if (!r.ok) {
        if (r.message.startsWith(QLatin1String("usage:")))
            return ctx.usage(usage + QStringLiteral("  (") + r.message.mid(7) + u')');
        return ctx.refuse(r);
    }
    // Rows stream from the database to the output.
    RowSet rows(ctx.db, report.list);
    // Only a failed open that reports error text is thrown. Without error text the header is still
    // printed from the fields.
    if (!rows.open() && !rows.lastError().isEmpty())
        throw DbError(rows.lastError().toStdString());
    QStringList header;
    for (const QString& f : rows.fields())
        if (!rows.isHidden(f))
            header << f;
    ctx.printRow(header);
    RowSet::Reader reader(rows);
    QList<int> shown;
    const QStringList fields = rows.fields();
    // The indexes of visible columns are worked out once, so every row keeps the same columns as
    // the header. Example: with fields a, b, c and b hidden, shown holds 0 and 2.
    for (int c = 0; c < fields.size(); ++c)
        if (!rows.isHidden(fields.at(c)))
            shown << c;
    while (reader.next()) {
        QStringList cells;
        for (int c : shown) {
            // Numbers in the shortest plain form, as every CLI table prints them.
            cells << (rows.type(c) == RowSet::Type::Number ? Decimal4::parse(reader.cells().at(c)).value_or(Decimal4()).toPlain()
                                                           : reader.cells().at(c));
        }
        ctx.printRow(cells);
    }
    // A totals line is added only when the report's list declares totals.
    if (!report.list.totals.isEmpty())
        ctx.printRow(Reports::totalsLine(rows));
    return 0;
}

// Each name maps to a builder that runReport, printReport and exportReport reach through
// isDescribed.
const bool describedRegistered =
    Reports::add(QStringLiteral("purchase-docs"), documentList(Family::Purchase)) &&
    Reports::add(QStringLiteral("sales-docs"), documentList(Family::Sales)) &&
    Reports::add(QStringLiteral("movement-docs"), documentList(Family::Movement)) &&
    Reports::add(QStringLiteral("purchase-detail"), detailList(Family::Purchase)) &&
    Reports::add(QStringLiteral("sales-detail"), detailList(Family::Sales)) &&
    Reports::add(QStringLiteral("movement-detail"), detailList(Family::Movement)) &&
    Reports::add(QStringLiteral("purchase-summary"), summaryList(Family::Purchase)) &&
    Reports::add(QStringLiteral("sales-summary"), summaryList(Family::Sales)) &&
    Reports::add(QStringLiteral("movement-summary"), summaryList(Family::Movement)) &&
    Reports::add(QStringLiteral("commission"), commission);

} // namespace

namespace {

// A function-local static, so registerCliReport calls from other files' static initialisers find
// it already constructed.
QMap<QString, CliReport>& reports()
{
    static QMap<QString, CliReport> all;
    return all;
}

QString names()
{
    // Joins the names from all three registries, sorted, for usage messages. A name present in
    // more than one registry appears more than once.
    QStringList all = reports().keys() + tableReportNames() + Reports::names();
    all.sort();
    return all.join(u'|');
}

// Reports described as lists (documents, commission) stream their rows.
bool isDescribed(const Print::SourceRequest& request)
{
    // Only looks at the first word. It does not consume it.
    return !request.args.isEmpty() && Reports::names().contains(request.args.first());
}

// Reports built whole as text (finance) go through their own builder.
bool isTableReport(const Print::SourceRequest& request)
{
    // A report registered through registerCliReport wins over a table report of the same name.
    return !request.args.isEmpty() && !reports().contains(request.args.first()) && hasTableReport(request.args.first());
}

// The report named by the request's first word, after its right; refused as usage when unknown.
Outcome find(Print::SourceRequest& request, const CliReport** out)
{
    // The name is taken off the arguments only when it is found. An empty right means the report
    // needs none.
    if (request.args.isEmpty() || !reports().contains(request.args.first()))
        return Outcome::refused(QStringLiteral("usage: report %1 [options]").arg(names()));
    const CliReport& r = reports()[request.args.takeFirst()];
    if (!r.right.isEmpty() && !request.session.has(r.right))
        return Outcome::refused(QStringLiteral("当前操作员没有“%1”权限！").arg(r.right));
    *out = &r;
    return Outcome::done();
}

// The order is fixed: described reports first, then table reports, then the CLI-registered
// reports. Here a usage: message is shown alone, with "usage:" and the space after it removed.
int runReport(CliContext& ctx)
{
    Print::SourceRequest request{ctx.db, ctx.session, *ctx.clock, ctx.args};
    if (isDescribed(request))
        return runDescribedReport(ctx, request);
    if (isTableReport(request)) {
        TableReport table;
        const Outcome r = buildTableReport(request, &table);
        if (!r.ok) {
            if (r.message.startsWith(QLatin1String("usage:")))
                return ctx.usage(r.message.mid(7));
            return ctx.refuse(r);
        }
        writeTableReport(ctx, table);
        return 0;
    }
    const CliReport* report = nullptr;
    Outcome r = find(request, &report);
    Print::TextTable table;
    QStringList totals;
    // A registered report with no table reader is answered with the list of report names.
    if (r.ok && report->table)
        r = report->table(request, &table, &totals);
    else if (r.ok)
        r = Outcome::refused(QStringLiteral("usage: report %1 [options]").arg(names()));
    if (!r.ok) {
        if (r.message.startsWith(QLatin1String("usage:")))
            return ctx.usage(r.message.mid(7));
        return ctx.refuse(r);
    }
    ctx.printRow(table.fields);
    for (const QStringList& row : table.rows)
        ctx.printRow(row);
    if (!totals.isEmpty())
        ctx.printRow(totals);
    return 0;
}

// Uses the same three-way order as runReport. A table report's ready print job is copied as built.
Outcome printReport(Print::SourceRequest& request, Print::PrintJob* job)
{
    if (isDescribed(request))
        return Reports::printSource(request, job);
    if (isTableReport(request)) {
        TableReport table;
        const Outcome r = buildTableReport(request, &table);
        if (r.ok)
            *job = table.print;
        return r;
    }
    const CliReport* report = nullptr;
    if (Outcome r = find(request, &report); !r.ok)
        return r;
    if (!report->print)
        return Outcome::refused(QStringLiteral("usage: this report has no print form"));
    return report->print(request, job);
}

// Follows the same order as printReport. A table report gives its title and table to the job only
// when it was built successfully.
Outcome exportReport(Print::SourceRequest& request, Print::ExportJob* job)
{
    if (isDescribed(request))
        return Reports::exportSource(request, job);
    if (isTableReport(request)) {
        TableReport table;
        const Outcome r = buildTableReport(request, &table);
        if (r.ok) {
            job->title = table.title;
            job->table = table.table;
        }
        return r;
    }
    const CliReport* report = nullptr;
    if (Outcome r = find(request, &report); !r.ok)
        return r;
    if (!report->exportTo)
        return Outcome::refused(QStringLiteral("usage: this report has no export"));
    return report->exportTo(request, job);
}

// Registers the command together with the "report" print and export sources, so "print report
// NAME" and "export report NAME" reach the same registries.
const bool registered =
    registerCliCommand({"report", CliCommand::Needs::Operator, "report NAME [options]", runReport}) &&
    Print::registerPrintSource("report", printReport) && Print::registerExportSource("report", exportReport);

} // namespace

bool registerCliReport(CliReport report)
{
    // The name is copied before the report is moved into the map. A second report with the same
    // name replaces the first, and the result is always true so it can be chained with &&.
    const QString name = report.name;
    reports().insert(name, std::move(report));
    return true;
}
