// report NAME [options], and the "report" source of print and export: one dispatch over the
// reports the areas register.

#include "CliReports.h"
#include "TableReports.h"

#include <QMap>

namespace {

QMap<QString, CliReport>& reports()
{
    static QMap<QString, CliReport> all;
    return all;
}

QString names()
{
    QStringList all = reports().keys() + tableReportNames();
    all.sort();
    return all.join(u'|');
}

// Reports built whole as text (finance) go through their own builder.
bool isTableReport(const Print::SourceRequest& request)
{
    return !request.args.isEmpty() && !reports().contains(request.args.first()) && hasTableReport(request.args.first());
}

// The report named by the request's first word, after its right; refused as usage when unknown.
Outcome find(Print::SourceRequest& request, const CliReport** out)
{
    if (request.args.isEmpty() || !reports().contains(request.args.first()))
        return Outcome::refused(QStringLiteral("usage: report %1 [options]").arg(names()));
    const CliReport& r = reports()[request.args.takeFirst()];
    if (!r.right.isEmpty() && !request.session.has(r.right))
        return Outcome::refused(QStringLiteral("当前操作员没有“%1”权限！").arg(r.right));
    *out = &r;
    return Outcome::done();
}

int runReport(CliContext& ctx)
{
    Print::SourceRequest request{ctx.db, ctx.session, *ctx.clock, ctx.args};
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

Outcome printReport(Print::SourceRequest& request, Print::PrintJob* job)
{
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

Outcome exportReport(Print::SourceRequest& request, Print::ExportJob* job)
{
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

const bool registered =
    registerCliCommand({"report", CliCommand::Needs::Operator, "report NAME [options]", runReport}) &&
    Print::registerPrintSource("report", printReport) && Print::registerExportSource("report", exportReport);

} // namespace

bool registerCliReport(CliReport report)
{
    const QString name = report.name;
    reports().insert(name, std::move(report));
    return true;
}
