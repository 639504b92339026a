/*
 * Keeps the named report builders in a registry and turns the chosen builder's description into a
 * print or export job. build picks the builder by the request's first argument and lets it consume
 * its options. printSource and exportSource then open the described rows and fill the job;
 * takeRange and totalsLine are helpers for builders and their callers.
 */
#include "printing/ReportSources.h"

#include "printing/PrintForms.h"

#include <QMap>

namespace Reports {

namespace {

// A function-local static is constructed on first use, so registrations made from other files'
// static initialisers find it ready; being a QMap, it keeps names() sorted.
QMap<QString, Builder>& registry()
{
    static QMap<QString, Builder> r;
    return r;
}

QString usageLine() { return QStringLiteral("usage: report %1 [options]").arg(names().join(u'|')); }

std::shared_ptr<RowSet> openRows(const Print::SourceRequest& request, const Report& report)
{
    auto rows = std::make_shared<RowSet>(request.db, report.list);
    // A failed open with an empty error still returns the row set; only a non-empty message
    // becomes a DbError, which the print and export runners turn into a refusal.
    if (!rows->open() && !rows->lastError().isEmpty())
        throw DbError(rows->lastError().toStdString());
    return rows;
}

} // namespace

bool add(const QString& name, Builder builder)
{
    // The first registration of a name wins; a duplicate returns false and keeps the earlier
    // builder.
    if (registry().contains(name))
        return false;
    registry().insert(name, std::move(builder));
    return true;
}

QStringList names() { return registry().keys(); }

Outcome build(Print::SourceRequest& request, Report* report)
{
    if (request.args.isEmpty() || !registry().contains(request.args.first()))
        return Outcome::refused(usageLine());
    const Builder builder = registry().value(request.args.takeFirst());
    Outcome r = builder(request, report);
    // Leftover arguments are checked only after the builder succeeded, so the builder's own
    // refusal takes precedence over a stray option.
    if (r.ok && !request.args.isEmpty())
        return Outcome::refused(QStringLiteral("usage: unknown option %1").arg(request.args.first()));
    return r;
}

QStringList totalsLine(RowSet& rows)
{
    QStringList line{QStringLiteral("总计")};
    for (const QString& f : rows.list().totals)
        line << (rows.columnOf(f) >= 0 ? rows.sum(f).toPlain() : QString());
    return line;
}

Outcome printSource(Print::SourceRequest& request, Print::PrintJob* job)
{
    Report report;
    if (Outcome r = build(request, &report); !r.ok)
        return r;
    if (report.list.printForm.isEmpty())
        return Outcome::refused(QStringLiteral("usage: this report has no print form"));
    auto rows = openRows(request, report);
    job->form = Print::formByName(report.list.printForm);
    // Builder slots go in first, then title and the totals overwrite any slot with the same name.
    job->values = report.printSlots;
    job->values.insert(QStringLiteral("title"), Print::titleFor(request.db, report.list.title));
    for (const QString& f : report.list.totals)
        if (rows->columnOf(f) >= 0)
            job->values.insert(f, rows->sum(f).toPlain());
    job->rows = Print::printRows(rows);
    if (!report.printAliases.isEmpty()) {
        const auto read = job->rows.text;
        const auto aliases = report.printAliases;
        // A form field with an alias reads the aliased row field and any other field reads itself;
        // e.g. with price mapped to sale_price, the form's price field shows the row's sale_price.
        job->rows.text = [read, aliases](int row, const QString& field) {
            return read(row, aliases.value(field, field));
        };
    }
    return Outcome::done();
}

Outcome exportSource(Print::SourceRequest& request, Print::ExportJob* job)
{
    Report report;
    if (Outcome r = build(request, &report); !r.ok)
        return r;
    auto rows = openRows(request, report);
    job->title = Print::titleFor(request.db, report.list.title);
    job->table = Print::exportTable(rows);
    return Outcome::done();
}

bool takeRange(Print::SourceRequest& request, std::optional<QDate>* from, std::optional<QDate>* to,
               QString* error)
{
    const QString f = request.takeOption(QStringLiteral("--from"));
    const QString t = request.takeOption(QStringLiteral("--to"));
    // With neither option, from and to stay untouched; with just one, the other's empty text fails
    // to parse and the call refuses.
    if (f.isEmpty() && t.isEmpty())
        return true;
    const QDate df = QDate::fromString(f, Qt::ISODate);
    const QDate dt = QDate::fromString(t, Qt::ISODate);
    if (!df.isValid() || !dt.isValid()) {
        *error = QStringLiteral("usage: --from and --to take dates yyyy-mm-dd, both");
        return false;
    }
    *from = df;
    *to = dt;
    return true;
}

} // namespace Reports
