/*
 * Keeps a map from report name to builder and offers it three ways: the report command prints the
 * built table or lines, and the print and export sources named "report" pass on the built print
 * job, or the title and table. All three paths go through build. build takes the report name from
 * the front of the arguments, and any options the builder leaves unread turn into a usage refusal.
 */
#include "CliReports.h"

#include "Cli.h"

#include <QMap>

namespace {

QMap<QString, CliReportBuilder>& builders()
{
    static QMap<QString, CliReportBuilder> map;
    return map;
}

// QMap keys come back sorted, so the usage line lists the report names in alphabetical order.
QString usageText() { return "report " + cliReportNames().join(u'|') + " [options]"; }

// Builds the named report from request.args ({NAME, options...}); refusals as the window shows them,
// usage problems starting "usage:".
Outcome build(Print::SourceRequest& request, CliReport* report)
{
    if (request.args.isEmpty())
        return Outcome::refused("usage: " + usageText());
    const QString name = request.args.takeFirst();
    const auto it = builders().constFind(name);
    if (it == builders().constEnd())
        return Outcome::refused("usage: " + usageText());
    const Outcome r = (*it)(request, report);
    // A builder that succeeded but left options unread still fails; a builder that refused keeps
    // its own refusal.
    if (r.ok && !request.args.isEmpty())
        return Outcome::refused("usage: report " + name + ": unknown " + request.args.join(u' '));
    return r;
}

int runReport(CliContext& ctx)
{
    Print::SourceRequest request{ctx.db, ctx.session, *ctx.clock, ctx.args};
    CliReport report;
    Outcome r;
    try {
        r = build(request, &report);
    } catch (const DbError& e) {
        return ctx.refuse(e);
    }
    if (!r.ok) {
        if (r.message.startsWith(QLatin1String("usage:")))
            return ctx.usage(r.message.mid(7));
        return ctx.refuse(r);
    }
    // A report that fills lines is printed as they stand, with no header row or totals line.
    if (!report.lines.isEmpty()) {
        for (const QString& l : report.lines)
            ctx.out << l << '\n';
        return 0;
    }
    ctx.printRow(report.fields);
    for (const QStringList& row : report.rows)
        ctx.printRow(row);
    if (!report.totals.isEmpty())
        ctx.printRow(QStringList{QStringLiteral("总计")} + report.totals);
    return 0;
}

// The three registrations run at static initialisation; && stops at the first one that returns
// false.
const bool registered =
    registerCliCommand({"report", CliCommand::Needs::Operator, "report NAME [options]", runReport}) &&
    Print::registerPrintSource("report",
                               [](Print::SourceRequest& req, Print::PrintJob* job) {
                                   CliReport report;
                                   const Outcome r = build(req, &report);
                                   if (r.ok)
                                       *job = report.print;
                                   return r;
                               }) &&
    Print::registerExportSource("report", [](Print::SourceRequest& req, Print::ExportJob* job) {
        CliReport report;
        const Outcome r = build(req, &report);
        if (r.ok) {
            job->title = report.title;
            job->table = report.table;
        }
        return r;
    });

} // namespace

bool registerCliReport(const QString& name, CliReportBuilder builder)
{
    builders().insert(name, std::move(builder));
    return true;
}

QStringList cliReportNames() { return builders().keys(); }
