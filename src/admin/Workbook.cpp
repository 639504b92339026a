/*
 * Reads one named sheet of a workbook into rows of typed cells, letting the file's first bytes
 * pick one of two readers. The .xlsx reader walks the zip's XML in a fixed order: the workbook
 * entry gives the sheet's relationship id, the relationships entry turns it into a path, the
 * shared strings are collected, and then the sheet is streamed into rows. The .xls reader asks
 * FreeXL for the sheet by name and copies every cell within its dimensions. Both call the optional
 * progress callback once per thousand rows.
 */
#include "admin/Workbook.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <freexl.h>

#include <cmath>

namespace Workbook {

namespace {

// Stores the reason only when the caller gave a place for it, and returns false so a failing path
// can end in one return statement.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// ---- .xlsx ----------------------------------------------------------------------------------

class Zip
{
public:
    // Each read() moves the zip's current file, so entries are read one at a time.
    explicit Zip(const QString& path) : m_zip(path) {}
    bool open() { return m_zip.open(QuaZip::mdUnzip); }
    // The entry's whole XML read through `visit`; false when the entry is missing.
    template <class Visit>
    bool read(const QString& name, Visit visit)
    {
        if (!m_zip.setCurrentFile(name, QuaZip::csInsensitive))
            return false;
        QuaZipFile f(&m_zip);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QXmlStreamReader xml(&f);
        visit(xml);
        f.close();
        // A missing entry and malformed XML both give false. A visitor that stops early without an
        // XML error still gives true.
        return !xml.hasError();
    }

private:
    QuaZip m_zip;
};

// The text of a shared string or an inline string: every <t> run, phonetic guides left out.
QString richText(QXmlStreamReader& xml, const QStringView end)
{
    QString text;
    // Counts open rPh elements so a <t> inside a phonetic guide is skipped. The loop ends at the
    // closing `end` tag.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

// "BC12" -> 54 (zero-based column); -1 when there are no letters.
int columnOf(QStringView ref)
{
    // Letters are read as a base-26 number with A=1. For "BC12", B gives 2, then C gives
    // 2*26+3=55, and 55-1=54. The first non-letter ends the scan, and lower case counts the same
    // as upper case.
    int col = 0;
    int letters = 0;
    for (QChar c : ref) {
        if (c >= u'A' && c <= u'Z')
            col = col * 26 + (c.unicode() - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            col = col * 26 + (c.unicode() - u'a' + 1);
        else
            break;
        ++letters;
    }
    return letters == 0 ? -1 : col - 1;
}

bool readXlsx(const QString& path, const QString& sheet, QList<Row>* rows, QString* error,
              const std::function<void(int)>& rowsRead)
{
    Zip zip(path);
    if (!zip.open())
        return fail(error, QStringLiteral("不是Excel工作簿"));

    QString relId;
    // The sheet is matched by exact name. Its relationship id is an "id" attribute that carries a
    // namespace, so a plain id is not taken. A missing or broken workbook entry means the file is
    // not a workbook.
    if (!zip.read(QStringLiteral("xl/workbook.xml"), [&](QXmlStreamReader& xml) {
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"sheet" &&
                    xml.attributes().value(QLatin1String("name")) == sheet) {
                    for (const QXmlStreamAttribute& a : xml.attributes())
                        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                            relId = a.value().toString();
                    return;
                }
            }
        }))
        return fail(error, QStringLiteral("不是Excel工作簿"));
    if (relId.isEmpty())
        return fail(error, QStringLiteral("没有名为%1的工作表").arg(sheet));

    QString target;
    // This read's result is not checked; a missing relationships entry shows up as an empty
    // target.
    zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Relationship" &&
                xml.attributes().value(QLatin1String("Id")) == relId) {
                target = xml.attributes().value(QLatin1String("Target")).toString();
                return;
            }
        }
    });
    if (target.isEmpty())
        return fail(error, QStringLiteral("工作表%1缺失").arg(sheet));
    // A relative target is placed under xl/: "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml". An absolute target only loses its leading slash.
    const QString sheetPath = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;

    QStringList shared;
    // A workbook without shared strings is accepted here; only a cell that points into the list
    // fails later.
    zip.read(QStringLiteral("xl/sharedStrings.xml"), [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si")
                shared << richText(xml, u"si");
        }
    });

    QString broken;
    const bool read = zip.read(sheetPath, [&](QXmlStreamReader& xml) {
        // nextRow and nextCol place rows and cells that have no r attribute right after the
        // previous one.
        int nextRow = 0;
        Row* row = nullptr;
        int nextCol = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"row") {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                bool ok = false;
                // r is one-based, so r="3" lands at index 2; a non-numeric r falls back to
                // nextRow. Rows the file skips are filled with empty rows, so each row keeps its
                // sheet position.
                const int index = r.isEmpty() ? nextRow : r.toInt(&ok) - 1;
                const int at = (r.isEmpty() || ok) ? index : nextRow;
                while (rows->size() <= at)
                    rows->append(Row());
                row = &(*rows)[at];
                nextRow = at + 1;
                // Reported at positions 1000, 2000 and so on, counted by position rather than by
                // rows actually present.
                if (rowsRead && nextRow % 1000 == 0)
                    rowsRead(nextRow);
                nextCol = 0;
            } else if (xml.name() == u"c" && row) {
                const QXmlStreamAttributes attrs = xml.attributes();
                const QStringView ref = attrs.value(QLatin1String("r"));
                // A missing or letterless reference takes the column after the previous cell.
                int col = ref.isEmpty() ? nextCol : columnOf(ref);
                if (col < 0)
                    col = nextCol;
                nextCol = col + 1;
                const QString type = attrs.value(QLatin1String("t")).toString();
                Cell cell;
                QString v;
                bool hasValue = false;
                // Reads up to the cell's closing tag, taking the value from <v> or from an inline
                // <is>. A later value element overwrites an earlier one.
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isEndElement() && xml.name() == u"c")
                        break;
                    if (!xml.isStartElement())
                        continue;
                    if (xml.name() == u"v") {
                        v = xml.readElementText();
                        hasValue = true;
                    } else if (xml.name() == u"is") {
                        v = richText(xml, u"is");
                        hasValue = true;
                    }
                }
                // A cell with no value stays Empty but still takes its column, so the row is
                // padded up to it.
                if (hasValue) {
                    if (type == u"s") {
                        bool ok = false;
                        const int i = v.toInt(&ok);
                        // A bad index stops the whole sheet. Returning leaves no XML error behind,
                        // so the failure travels through `broken` instead.
                        if (!ok || i < 0 || i >= shared.size()) {
                            broken = QStringLiteral("共享字符串缺失");
                            return;
                        }
                        cell = {Cell::Kind::Text, shared.at(i)};
                    } else if (type == u"str" || type == u"inlineStr" || type == u"d" || type == u"e") {
                        cell = {Cell::Kind::Text, v};
                    } else if (type == u"b") {
                        // A stored 1 becomes "1"; anything else becomes "0".
                        cell = {Cell::Kind::Number, v == u"1" ? QStringLiteral("1") : QStringLiteral("0")};
                    } else {
                        cell = {Cell::Kind::Number, v.trimmed()};
                    }
                }
                while (row->size() <= col)
                    row->append(Cell());
                (*row)[col] = cell;
            }
        }
    });
    // This check comes before `broken`, because a visitor that returned early still counts as a
    // successful read.
    if (!read)
        return fail(error, QStringLiteral("工作表%1无法读取").arg(sheet));
    if (!broken.isEmpty())
        return fail(error, broken);
    return true;
}

// ---- .xls -----------------------------------------------------------------------------------

QString plainDouble(double d)
{
    // Fifteen significant digits: what the spreadsheet shows, without binary noise.
    return QString::number(d, 'g', 15);
}

bool readXls(const QString& path, const QString& sheet, QList<Row>* rows, QString* error,
             const std::function<void(int)>& rowsRead)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        // A failed open may still hand back a handle. It is closed here because the guard below
        // does not exist yet.
        if (handle)
            freexl_close(handle);
        return fail(error, QStringLiteral("不是Excel工作簿"));
    }
    // Closes the handle on every later return, including failures inside the cell loop.
    struct Closer
    {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{handle};
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return fail(error, QStringLiteral("不是Excel工作簿"));
    int found = -1;
    // The first sheet whose UTF-8 name equals `sheet` is taken; a name FreeXL cannot supply is
    // passed over.
    for (unsigned int i = 0; i < count && found < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK &&
            name && QString::fromUtf8(name) == sheet)
            found = int(i);
    }
    if (found < 0)
        return fail(error, QStringLiteral("没有名为%1的工作表").arg(sheet));
    unsigned int nRows = 0;
    unsigned short nCols = 0;
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(found)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &nRows, &nCols) != FREEXL_OK)
        return fail(error, QStringLiteral("工作表%1无法读取").arg(sheet));
    rows->reserve(int(nRows));
    for (unsigned int r = 0; r < nRows; ++r) {
        // r counts from zero, so r%1000==999 reports 1000, 2000 and so on, matching the .xlsx
        // reader.
        if (rowsRead && r % 1000 == 999)
            rowsRead(int(r + 1));
        Row row;
        // Every row gets exactly nCols cells, unlike .xlsx rows, which end at their last written
        // cell.
        for (unsigned short c = 0; c < nCols; ++c) {
            FreeXL_CellValue v;
            // One unreadable cell fails the whole sheet.
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                return fail(error, QStringLiteral("工作表%1无法读取").arg(sheet));
            Cell cell;
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell = {Cell::Kind::Number, QString::number(v.value.int_value)};
                break;
            case FREEXL_CELL_DOUBLE:
                cell = {Cell::Kind::Number, plainDouble(v.value.double_value)};
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // Dates and times arrive as FreeXL's text, not as numbers.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell = {Cell::Kind::Text, QString::fromUtf8(v.value.text_value)};
                break;
            // Any other cell type stays Empty.
            default:
                break;
            }
            row << cell;
        }
        rows->append(row);
    }
    return true;
}

} // namespace

bool readSheet(const QString& path, const QString& sheet, QList<Row>* rows, QString* error,
               const std::function<void(int)>& rowsRead)
{
    // Emptied first, so earlier contents never mix with this sheet's rows.
    rows->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("无法打开文件：%1").arg(path));
    // Only a few leading bytes are read, and the file is closed before the chosen reader reopens
    // it by path. The content, not the file name, picks the reader.
    const QByteArray magic = f.read(8);
    f.close();
    if (magic.startsWith("PK\x03\x04"))
        return readXlsx(path, sheet, rows, error, rowsRead);
    if (magic == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return readXls(path, sheet, rows, error, rowsRead);
    return fail(error, QStringLiteral("不是Excel工作簿"));
}

} // namespace Workbook
