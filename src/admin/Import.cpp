/*
 * Defines the four import targets and turns a workbook sheet into inserted rows. targets uses each
 * table's non-Counter fields as its template columns. writeTemplate and writeMissingTemplates
 * build header-only workbooks through the xlsx writer library: each is written to a .part file and
 * then renamed into place. importWorkbook reads the sheet and maps each field's caption to a
 * column through the header row. It converts each cell to a Decimal4 or to text by the field's
 * kind, then inserts row by row in one write transaction, skipping blank rows and names already
 * taken in the unique field.
 */
#include "admin/Import.h"

#include "admin/Workbook.h"
#include "core/Schema.h"
#include "printing/XlsxWriterLib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cmath>

namespace Import {

namespace {

Outcome failed(const QString& why)
{
    Outcome r = Outcome::refused(Msg::Failed);
    r.detail = why;
    return r;
}

// Counter fields are left out of both templates and inserts; the remaining fields keep the
// schema's order, and that order is the template's column order.
QStringList withoutCounter(const QString& table)
{
    QStringList out;
    for (const Schema::Field& f : Schema::table(table)->fields)
        if (f.kind != Schema::Kind::Counter)
            out << f.name;
    return out;
}

// Exponent notation is recognised only by an e or E appearing anywhere in the text.
bool hasExponent(const QString& s) { return s.contains(u'e') || s.contains(u'E'); }

// A number cell as stored in a number field: the file's digits exactly, rounded to four places.
std::optional<Decimal4> numberOf(const Workbook::Cell& c)
{
    const QString v = c.value.trimmed();
    // An empty or all-space cell becomes a default Decimal4, the blank value of a number field.
    if (v.isEmpty())
        return Decimal4();
    // Only a Number cell with an exponent goes through double. For example, 1.5E3 becomes
    // "1500.0000" before Decimal4::parse. Text typed as "1e3" in a text cell goes straight to
    // parse.
    if (c.kind == Workbook::Cell::Kind::Number && hasExponent(v)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // An unparsable exponent form, infinity or NaN gives nullopt, which the caller reports as
        // "not a number" along with the row.
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        return Decimal4::parse(QString::number(d, 'f', 4));
    }
    return Decimal4::parse(v);
}

// A number cell in a text field: a whole number as plain digits (a bar code, a telephone
// number), another as the spreadsheet shows it.
QString textOfNumber(const QString& v)
{
    if (!hasExponent(v))
        return v;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v;
    // Below 1e15 a whole double is exact and fits qint64. For example, 1.23456789012E11 gives
    // "123456789012". Other values keep up to 15 significant digits, so 1.5E-3 gives "0.0015".
    if (std::floor(d) == d && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

} // namespace

const QList<Target>& targets()
{
    // sp has no unique field, so every non-blank goods row is inserted; ghs and kh skip rows whose
    // mc is taken, and yg skips rows whose xm is taken.
    static const QList<Target> all = {
        {"sp", QStringLiteral("导入商品资料"), QStringLiteral("商品资料.xlsx"), withoutCounter("sp"), {}},
        {"ghs", QStringLiteral("导入厂商资料"), QStringLiteral("厂商资料.xlsx"), withoutCounter("ghs"), "mc"},
        {"kh", QStringLiteral("导入客户资料"), QStringLiteral("客户资料.xlsx"), withoutCounter("kh"), "mc"},
        {"yg", QStringLiteral("导入员工资料"), QStringLiteral("员工资料.xlsx"), withoutCounter("yg"), "xm"},
    };
    return all;
}

const Target* target(const QString& table)
{
    for (const Target& t : targets())
        if (t.table == table)
            return &t;
    return nullptr;
}

QString heading(const Target& t, const QString& field) { return Schema::caption(t.table, field); }

QString templatePath(const QString& dir, const Target& t)
{
    return QDir(dir).filePath(TemplateFolder + u'/' + t.templateName);
}

Outcome writeTemplate(const Target& t, const QString& path)
{
    QString error;
    const Xlsx::WriterLib* x = Xlsx::writerLib(&error);
    if (!x)
        return Outcome::refused(error);
    // The file at `path` stays untouched until workbook_close has succeeded on the .part file.
    const QString fresh = path + QStringLiteral(".part");
    QFile::remove(fresh);
    const QByteArray name = QFile::encodeName(fresh);
    lxw_workbook* book = x->workbook_new_opt(name.constData(), nullptr);
    if (!book)
        return Outcome::refused(QStringLiteral("无法写入文件：%1").arg(path));
    lxw_worksheet* sheet = x->workbook_add_worksheet(book, SheetName.toUtf8().constData());
    // Every column takes text as typed: bar codes and telephone numbers keep their zeros.
    lxw_format* text = x->workbook_add_format(book);
    x->format_set_num_format_index(text, 49);
    for (int col = 0; col < t.fields.size(); ++col) {
        x->worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col), 14, text);
        x->worksheet_write_string(sheet, 0, lxw_col_t(col), heading(t, t.fields.at(col)).toUtf8().constData(),
                                  nullptr);
    }
    const lxw_error e = x->workbook_close(book);
    // The old file is removed first because QFile::rename does not replace an existing target; on
    // any failure the .part file is deleted.
    if (e != LXW_NO_ERROR || (QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(fresh, path)) {
        QFile::remove(fresh);
        return Outcome::refused(QStringLiteral("无法写入文件：%1").arg(path));
    }
    return Outcome::done(path);
}

Outcome writeMissingTemplates(const QString& dir)
{
    QDir().mkpath(QDir(dir).filePath(TemplateFolder));
    // Templates already present are left as they are; the first write that fails stops the loop,
    // and its refusal is returned.
    for (const Target& t : targets()) {
        const QString path = templatePath(dir, t);
        if (QFileInfo::exists(path))
            continue;
        if (Outcome r = writeTemplate(t, path); !r.ok)
            return r;
    }
    return Outcome::done(QDir(dir).filePath(TemplateFolder));
}

Outcome importWorkbook(Db& db, const Target& t, const QString& path, const Progress& progress)
{
    if (path.trimmed().isEmpty())
        return Outcome::refused(Msg::SourceEmpty, QStringLiteral("Edit2"));
    QList<Workbook::Row> rows;
    QString why;
    // While the sheet is being read, progress gets (rows read, 0), and the zero total marks that
    // phase.
    const auto reading = [&progress](int read) {
        if (progress)
            progress(read, 0);
    };
    if (!Workbook::readSheet(path, SheetName, &rows, &why, reading))
        return failed(why);
    if (rows.isEmpty())
        return failed(QStringLiteral("工作表%1没有标题行").arg(SheetName));

    // Columns by heading, in any order; the first of two alike counts.
    QHash<QString, int> byHeading;
    const Workbook::Row& header = rows.first();
    for (int c = 0; c < header.size(); ++c) {
        const QString h = header.at(c).value.trimmed();
        if (!h.isEmpty() && !byHeading.contains(h))
            byHeading.insert(h, c);
    }
    QList<int> columns;
    QList<bool> numeric;
    for (const QString& f : t.fields) {
        const QString h = heading(t, f);
        if (!byHeading.contains(h))
            return failed(QStringLiteral("缺少列：%1").arg(h));
        columns << byHeading.value(h);
        // numeric runs parallel to columns and t.fields: index i in each refers to the same field.
        numeric << (Schema::kind(t.table, f) == Schema::Kind::Number);
    }
    // -1 turns the duplicate check off, for sp because its uniqueField is empty.
    const int uniqueAt = t.uniqueField.isEmpty() ? -1 : int(t.fields.indexOf(t.uniqueField));

    QStringList marks;
    for (int i = 0; i < t.fields.size(); ++i)
        marks << QStringLiteral(":v%1").arg(i);
    // total counts data rows only, so a sheet of 1001 rows, header included, gives 1000.
    const int total = int(rows.size()) - 1;
    int inserted = 0;
    try {
        WriteTransaction tx(db);
        // Names taken already, and those this import adds: a name is inserted once.
        QSet<QString> taken;
        // The names already in the table are loaded inside the transaction; later rows of this
        // import are then checked against them and against each other.
        if (uniqueAt >= 0) {
            Query names(db, QStringLiteral("SELECT %1 FROM %2").arg(t.uniqueField, t.table));
            names.exec();
            while (names.next())
                taken.insert(names.value(0).toString());
        }
        Query insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(t.table, t.fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        for (int r = 1; r < rows.size(); ++r) {
            const Workbook::Row& row = rows.at(r);
            // Reported at each sheet index divisible by 1000, before that row is handled.
            if (progress && (r % 1000 == 0))
                progress(r, total);
            bool blank = true;
            // Only the target's columns decide blankness, so a row with text only in other columns
            // is skipped.
            for (const int c : columns)
                if (c < row.size() && !row.at(c).value.trimmed().isEmpty())
                    blank = false;
            if (blank)
                continue;
            QVariantList values;
            for (int i = 0; i < columns.size(); ++i) {
                // A row shorter than the header gives an empty cell for each missing column, which
                // becomes 0 or empty text.
                const Workbook::Cell cell = columns.at(i) < row.size() ? row.at(columns.at(i)) : Workbook::Cell();
                if (numeric.at(i)) {
                    const auto n = numberOf(cell);
                    if (!n)
                        return failed(QStringLiteral("第%1行“%2”不是数值：%3")
                                          .arg(r + 1)
                                          .arg(heading(t, t.fields.at(i)), cell.value));
                    values << QVariant(n->raw());
                } else {
                    // A number cell in a text field, such as a bar code read as 1.23456789012E11,
                    // is turned back into digits; a text cell's value is kept untrimmed.
                    values << (cell.kind == Workbook::Cell::Kind::Number ? textOfNumber(cell.value)
                                                                         : cell.value);
                }
            }
            if (uniqueAt >= 0) {
                // The key is the converted value, so a number cell and the same digits typed as
                // text count as the same name; within the workbook the first such row wins.
                const QString key = values.at(uniqueAt).toString();
                if (taken.contains(key))
                    continue;
                taken.insert(key);
            }
            // The one prepared insert is rebound for each row, and every mark gets a value, so
            // nothing carries over from the previous row.
            for (int i = 0; i < values.size(); ++i)
                insert.bind(marks.at(i), values.at(i));
            insert.exec();
            ++inserted;
        }
        tx.commit();
    } catch (const DbError& e) {
        return failed(QString::fromUtf8(e.what()).section(u'\n', 0, 0));
    }
    if (progress)
        progress(total, total);
    // The detail counts only the rows inserted: blank rows and skipped duplicates are left out.
    Outcome r = Outcome::done(QString::number(inserted));
    r.message = Msg::Done;
    return r;
}

} // namespace Import
