#include "printing/Sources.h"

#include "core/Schema.h"

#include <QHash>
#include <QSqlRecord>

namespace Print {

namespace {
QHash<QString, PrintSource>& printSources()
{
    static QHash<QString, PrintSource> sources;
    return sources;
}
QHash<QString, ExportSource>& exportSources()
{
    static QHash<QString, ExportSource> sources;
    return sources;
}
Outcome unknownSource(const QString& kind, const QStringList& known)
{
    QStringList sorted = known;
    sorted.sort();
    return Outcome::refused(QStringLiteral("usage: unknown source \"%1\"; known: %2")
                                .arg(kind, sorted.join(QStringLiteral(", "))));
}
} // namespace

QString SourceRequest::takeOption(const QString& name, const QString& def)
{
    const int i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return def;
    const QString v = args.at(i + 1);
    args.remove(i, 2);
    return v;
}

bool SourceRequest::takeFlag(const QString& name)
{
    return args.removeAll(name) > 0;
}

PrintRows TextTable::printRows() const { return PrintRows::fromTable(fields, rows); }

Xlsx::ExportTable TextTable::exportTable(const QStringList& hidden) const
{
    QList<Xlsx::ExportColumn> columns;
    for (int i = 0; i < fields.size(); ++i)
        columns.append({titles.value(i), hidden.contains(fields.at(i))});
    return Xlsx::ExportTable::fromRows(columns, rows);
}

TextTable readTable(const Db& db, const QString& sql, const QVariantList& args,
                    const QString& captionTable)
{
    Query q(db, sql);
    for (const QVariant& a : args)
        q.add(a);
    q.exec();
    TextTable t;
    const QSqlRecord record = q.raw().record();
    QList<bool> numbers;
    for (int i = 0; i < record.count(); ++i) {
        const QString f = record.fieldName(i);
        t.fields << f;
        t.titles << (captionTable.isEmpty() ? f : Schema::caption(captionTable, f));
        numbers << (!captionTable.isEmpty()
                    && Schema::kind(captionTable, f) == Schema::Kind::Number);
    }
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < t.fields.size(); ++i) {
            const QVariant v = q.value(i);
            row << (numbers.at(i) ? Decimal4::fromRaw(v.toLongLong()).toPlain() : v.toString());
        }
        t.rows << row;
    }
    return t;
}

bool registerPrintSource(const QString& kind, PrintSource source)
{
    printSources().insert(kind, std::move(source));
    return true;
}

bool registerExportSource(const QString& kind, ExportSource source)
{
    exportSources().insert(kind, std::move(source));
    return true;
}

QStringList printSourceKinds() { return printSources().keys(); }
QStringList exportSourceKinds() { return exportSources().keys(); }

Outcome printToPdf(const QString& kind, SourceRequest& request, const QString& pdfPath)
{
    const auto it = printSources().constFind(kind);
    if (it == printSources().constEnd())
        return unknownSource(kind, printSourceKinds());
    PrintJob job;
    try {
        const Outcome r = (*it)(request, &job);
        if (!r.ok)
            return r;
    } catch (const DbError& e) {
        return Outcome::refused(QStringLiteral("数据库操作失败：%1").arg(QString::fromUtf8(e.what())));
    }
    QString error;
    if (!writePdf(pdfPath, job.form, job.values, job.rows, &error))
        return Outcome::refused(error);
    return Outcome::done(pdfPath);
}

Outcome exportToXlsx(const QString& kind, SourceRequest& request, const QString& xlsxPath,
                     const Xlsx::Progress& progress)
{
    const auto it = exportSources().constFind(kind);
    if (it == exportSources().constEnd())
        return unknownSource(kind, exportSourceKinds());
    ExportJob job;
    try {
        const Outcome r = (*it)(request, &job);
        if (!r.ok)
            return r;
        return Xlsx::write(xlsxPath, job.table, progress, job.title);
    } catch (const DbError& e) {
        return Outcome::refused(QStringLiteral("数据库操作失败：%1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace Print
