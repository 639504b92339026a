/*
 * Keeps the print and export source registries and runs a named source into a PDF or XLSX file. A
 * source fills a PrintJob or ExportJob from a SourceRequest, whose takeOption and takeFlag consume
 * arguments. Its rows come either from a TextTable held in memory or from a RowSet read through a
 * Stream that one job's callbacks share. printToPdf and exportToXlsx look up the kind, turn a
 * DbError into a refusal and hand the job to writePdf or Xlsx::write.
 */
#include "printing/Sources.h"

#include "core/Schema.h"

#include <QHash>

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
    // QHash keys come in no set order, so the kinds are sorted for a stable message.
    sorted.sort();
    return Outcome::refused(QStringLiteral("usage: unknown source \"%1\"; known: %2")
                                .arg(kind, sorted.join(QStringLiteral(", "))));
}
} // namespace

QString SourceRequest::takeOption(const QString& name, const QString& def)
{
    const int i = args.indexOf(name);
    // Only the first occurrence is taken; a name with no value after it returns def and stays in
    // args.
    if (i < 0 || i + 1 >= args.size())
        return def;
    const QString v = args.at(i + 1);
    args.remove(i, 2);
    return v;
}

bool SourceRequest::takeFlag(const QString& name)
{
    // Every occurrence is removed, so a repeated flag counts once.
    return args.removeAll(name) > 0;
}

PrintRows TextTable::printRows() const { return PrintRows::fromTable(fields, rows); }

Xlsx::ExportTable TextTable::exportTable(const QStringList& hidden) const
{
    QList<Xlsx::ExportColumn> columns;
    // A column past the end of titles gets an empty caption, as QStringList::value gives beyond
    // the end.
    for (int i = 0; i < fields.size(); ++i)
        columns.append({titles.value(i), hidden.contains(fields.at(i))});
    return Xlsx::ExportTable::fromRows(columns, rows);
}

namespace {
// Reads rows forward; a row before the current one starts the reading again (a preview that
// goes back a page).
struct Stream
{
    std::shared_ptr<RowSet> rows;
    std::unique_ptr<RowSet::Reader> reader;
    bool atEnd = false;

    // Returns the cells of row, or null when reading ends first. A request below the reader's row
    // replaces the reader and reads forward again from the start, so stepping back re-reads while
    // stepping forward reuses the position.
    const QStringList* at(int row)
    {
        if (!reader || row < reader->row()) {
            reader = std::make_unique<RowSet::Reader>(*rows);
            atEnd = false;
        }
        while (!atEnd && reader->row() < row)
            atEnd = !reader->next();
        return atEnd || reader->row() != row ? nullptr : &reader->cells();
    }
};
} // namespace

PrintRows printRows(std::shared_ptr<RowSet> rows)
{
    PrintRows p;
    p.fields = rows->fields();
    auto stream = std::make_shared<Stream>();
    stream->rows = rows;
    // count and text capture the shared_ptr, so the row set stays alive as long as any copy of the
    // result.
    p.count = [rows] { return rows->count(); };
    const QStringList fields = p.fields;
    // Every copy of this PrintRows moves the same shared reader; the field's column is looked up
    // by name in the field list captured at creation.
    p.text = [stream, fields](int row, const QString& field) {
        const QStringList* cells = stream->at(row);
        const int c = fields.indexOf(field);
        return cells && c >= 0 ? cells->value(c) : QString();
    };
    return p;
}

Xlsx::ExportTable exportTable(std::shared_ptr<RowSet> rows)
{
    Xlsx::ExportTable t;
    for (const QString& f : rows->fields())
        t.columns.append({rows->title(f), rows->isHidden(f)});
    auto stream = std::make_shared<Stream>();
    stream->rows = rows;
    t.rowCount = [rows] { return rows->count(); };
    t.text = [stream](int row, int column) {
        const QStringList* cells = stream->at(row);
        return cells ? cells->value(column) : QString();
    };
    return t;
}

TextTable readTable(const Db& db, const QString& sql, const QVariantList& args,
                    const QString& captionTable)
{
    // Unlike printRows, this reads every row into memory before returning, so the result no longer
    // needs the database.
    RowSet rows(db, ListDescriptor::fromSql(sql, args, captionTable));
    if (!rows.open())
        throw DbError(rows.lastError().toStdString());
    TextTable t;
    t.fields = rows.fields();
    for (const QString& f : t.fields)
        t.titles << rows.title(f);
    rows.forEach([&t](const QStringList& cells) {
        t.rows << cells;
        return true;
    });
    return t;
}

bool registerPrintSource(const QString& kind, PrintSource source)
{
    // insert replaces an earlier source of the same kind; the result is always true so the call
    // can initialise a static.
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
        // Only DbError is caught; a refusal from the source passes back unchanged.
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
        // The write stays inside the try because a streamed export reads its rows while writing,
        // so a DbError raised then also becomes a refusal.
        return Xlsx::write(xlsxPath, job.table, progress, job.title);
    } catch (const DbError& e) {
        return Outcome::refused(QStringLiteral("数据库操作失败：%1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace Print
