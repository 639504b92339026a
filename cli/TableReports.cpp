/*
 * Holds a second name-to-builder registry, for TableReport, and exposes building and writing as
 * separate calls. buildTableReport resolves the name taken from the front of the request's
 * arguments and rejects leftover options. writeTableReport prints either the report's lines, or
 * its header, rows and totals line.
 */
#include "TableReports.h"

#include "Cli.h"

#include <QMap>

namespace {

QMap<QString, TableReportBuilder>& builders()
{
    static QMap<QString, TableReportBuilder> map;
    return map;
}

QString usageText() { return "report " + tableReportNames().join(u'|') + " [options]"; }

} // namespace

Outcome buildTableReport(Print::SourceRequest& request, TableReport* report)
{
    if (request.args.isEmpty())
        return Outcome::refused("usage: " + usageText());
    const QString name = request.args.takeFirst();
    const auto it = builders().constFind(name);
    if (it == builders().constEnd())
        return Outcome::refused("usage: " + usageText());
    const Outcome r = (*it)(request, report);
    // Options the builder did not take are an error only after a successful build; a refusal from
    // the builder is returned unchanged.
    if (r.ok && !request.args.isEmpty())
        return Outcome::refused("usage: report " + name + ": unknown " + request.args.join(u' '));
    return r;
}

void writeTableReport(CliContext& ctx, const TableReport& report)
{
    if (!report.lines.isEmpty()) {
        for (const QString& l : report.lines)
            ctx.out << l << '\n';
        return;
    }
    ctx.printRow(report.fields);
    for (const QStringList& row : report.rows)
        ctx.printRow(row);
    if (!report.totals.isEmpty())
        ctx.printRow(QStringList{QStringLiteral("总计")} + report.totals);
}

// QMap::insert replaces any builder already registered under the same name.
bool registerTableReport(const QString& name, TableReportBuilder builder)
{
    builders().insert(name, std::move(builder));
    return true;
}

QStringList tableReportNames() { return builders().keys(); }

bool hasTableReport(const QString& name) { return builders().contains(name); }
