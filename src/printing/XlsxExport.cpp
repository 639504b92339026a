/*
 * Streams an ExportTable into a one-sheet .xlsx, calling libxlsxwriter only through the WriterLib
 * pointers. write checks the sheet limits, loads the library and opens a constant-memory workbook.
 * It then formats the visible columns and writes the title row followed by each data row,
 * reporting progress as it goes. Once the workbook is open it is closed on every path, so a
 * stopped or failed export still leaves a file behind.
 */
#include "printing/XlsxExport.h"

#include <QDir>
#include <QFileInfo>
#include "printing/XlsxWriterLib.h"

namespace Xlsx {

namespace {
constexpr int MaxRows = 1048576;         // rows of a worksheet, the title row included
constexpr int MaxColumns = 16384;
constexpr int MaxCellChars = 32767;      // characters a cell holds
// Rows between progress calls; with 600 rows the callback sees 256, 512 and then 600.
constexpr int ProgressEvery = 256;
} // namespace

ExportTable ExportTable::fromRows(const QList<ExportColumn>& columns, const QList<QStringList>& rows)
{
    ExportTable t;
    t.columns = columns;
    // Both lambdas capture the list by value, so the table stays valid after the caller's list is
    // gone; a row shorter than the columns reads as empty text past its end.
    t.rowCount = [rows] { return int(rows.size()); };
    t.text = [rows](int row, int column) {
        const QStringList& r = rows.at(row);
        return column < r.size() ? r.at(column) : QString();
    };
    return t;
}

QString failedMessage() { return QStringLiteral("数据导出失败！"); }

Outcome write(const QString& path, const ExportTable& table, const Progress& progress,
              const QString& sheetTitle)
{
    auto failed = [](const QString& why) {
        Outcome r = Outcome::refused(failedMessage());
        r.detail = why;
        return r;
    };
    const int rows = table.rowCount();
    // The title row takes one worksheet row, so at most MaxRows − 1 data rows fit: 1048575 rows
    // pass, 1048576 are refused.
    if (rows + 1 > MaxRows)
        return failed(QStringLiteral("行数超过工作表的上限 %1").arg(MaxRows - 1));
    if (table.columns.size() > MaxColumns)
        return failed(QStringLiteral("列数超过工作表的上限 %1").arg(MaxColumns));

    QString loadError;
    const WriterLib* lib = writerLib(&loadError);
    if (!lib)
        return failed(loadError);
    const WriterLib& x = *lib;

    // file and tmp stay in scope until after workbook_close, so the pointers handed to the library
    // stay valid for the whole export.
    const QByteArray file = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to a temporary file as they are written
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = x.workbook_new_opt(file.constData(), &options);
    if (!book)
        return failed(QStringLiteral("无法创建工作簿"));
    if (!sheetTitle.isEmpty()) {
        const QByteArray title = sheetTitle.toUtf8();
        lxw_doc_properties props{};
        props.title = const_cast<char*>(title.constData());
        x.workbook_set_properties(book, &props);
    }
    lxw_worksheet* sheet = x.workbook_add_worksheet(book, "Sheet1");
    lxw_format* textFormat = x.workbook_add_format(book);
    x.format_set_num_format_index(textFormat, 49); // Excel's built-in text format "@"

    QString problem;
    // Only the first library error is kept; the row loop checks problem and stops after the row in
    // which it appeared. Truncation counts UTF-16 units, and an empty text becomes a blank cell
    // that still carries the text format.
    auto put = [&](int row, int col, QString text) {
        text = text.trimmed();
        if (text.size() > MaxCellChars)
            text.truncate(MaxCellChars);
        const QByteArray utf8 = text.toUtf8();
        const lxw_error e = text.isEmpty()
                                ? x.worksheet_write_blank(sheet, row, col, textFormat)
                                : x.worksheet_write_string(sheet, row, col, utf8.constData(), textFormat);
        if (e != LXW_NO_ERROR && problem.isEmpty())
            problem = QString::fromUtf8(x.lxw_strerror(e));
    };

    // Column formats must be set before the first row in constant-memory mode.
    for (int c = 0; c < table.columns.size(); ++c) {
        const ExportColumn& col = table.columns.at(c);
        if (col.hidden)
            continue;
        // Width comes from the title's byte length in the local encoding, with a floor of 10: a
        // 10-byte title gives 10 × 1.2 + 2 = 14.
        const double width = qMax(10.0, col.title.toLocal8Bit().size() * 1.2 + 2);
        x.worksheet_set_column(sheet, c, c, width, textFormat);
    }
    for (int c = 0; c < table.columns.size(); ++c)
        if (!table.columns.at(c).hidden)
            put(0, c, table.columns.at(c).title);

    bool stopped = false;
    // Hidden columns get neither a format nor cells, so they stay as empty columns in their place;
    // data row r lands in worksheet row r + 1, below the titles.
    for (int r = 0; r < rows && problem.isEmpty(); ++r) {
        for (int c = 0; c < table.columns.size(); ++c)
            if (!table.columns.at(c).hidden)
                put(r + 1, c, table.text(r, c));
        if (progress && ((r + 1) % ProgressEvery == 0 || r + 1 == rows)
            && !progress(r + 1, rows)) {
            stopped = true;
            break;
        }
    }
    // An empty table still reports once, as 0 of 0.
    if (progress && rows == 0)
        progress(0, 0);

    // Closing writes the file even after a stop or a cell error, so the rows already written stay
    // on disk.
    const lxw_error closed = x.workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return failed(QString::fromUtf8(x.lxw_strerror(closed)) + QStringLiteral("：") + path);
    if (!problem.isEmpty())
        return failed(problem);
    if (stopped)
        return failed(QStringLiteral("导出已中止"));
    return Outcome::done(path);
}

} // namespace Xlsx
