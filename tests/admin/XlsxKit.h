/*
 * Builds a minimal .xlsx package as a zip through QuaZip, so tests control exactly what the reader
 * sees. write adds five parts in order: the content types, the package relationship, workbook.xml
 * naming one sheet, that workbook's relationship, and the sheet XML. sheetXml turns the row list
 * into row and cell elements with explicit references, and columnName supplies the letter part of
 * each reference. Adding stops at the first part that fails, yet the zip is closed either way and
 * write then returns false.
 */
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

// Writes a small .xlsx workbook by hand, so tests choose exactly what the file holds: sheet
// names, cell kinds (a QString cell is an inline string, a number cell a <v>), gaps and blank
// rows. An empty row list writes an empty sheet.
namespace XlsxKit {

// Turns &, <, > and quotes into entities, so text values and the sheet name cannot break the XML.
inline QString escaped(const QString& s) { return s.toHtmlEscaped(); }

// Converts a zero-based column to letters in bijective base 26. c = 0 gives "A". For c = 27, the
// loop works on 28: it first prepends 'B' ((28-1)%26 = 1), then with c = 27/26 = 1 prepends 'A',
// giving "AB".
inline QString columnName(int c)
{
    QString n;
    for (++c; c > 0; c = (c - 1) / 26)
        n.prepend(QChar(u'A' + (c - 1) % 26));
    return n;
}

// rows: cells as QString (text), a number type (number), or an invalid QVariant (no cell).
inline QByteArray sheetXml(const QList<QVariantList>& rows)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<sheetData>");
    // Row numbers start at 1. An empty row list writes an empty sheetData, and an empty row still
    // writes an empty row element.
    for (int r = 0; r < rows.size(); ++r) {
        x += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // Each cell carries its own reference, so a skipped invalid cell leaves a gap and the
            // cells after it keep their columns.
            const QString ref = columnName(c) + QString::number(r + 1);
            if (!v.isValid())
                continue;
            // Text is written inline, not through a shared string table. Any other type is written
            // through toString as the cell's value, without escaping.
            if (v.typeId() == QMetaType::QString)
                x += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(ref, escaped(v.toString()));
            else
                x += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, v.toString());
        }
        x += QStringLiteral("</row>");
    }
    x += QStringLiteral("</sheetData></worksheet>");
    return x.toUtf8();
}

// Adds one entry named name and returns true only if opening the entry succeeds and closing it
// leaves no zip error.
inline bool add(QuaZip& zip, const QString& name, const QByteArray& data)
{
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return false;
    f.write(data);
    f.close();
    return f.getZipError() == 0;
}

inline bool write(const QString& path, const QList<QVariantList>& rows, const QString& sheetName = "Sheet1")
{
    QFile::remove(path);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    // r:id rId7 must match the Id in bookRels below, because that relationship is how a reader
    // gets from the workbook to sheet1.xml.
    const QByteArray book =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                       "<sheets><sheet name=\"%1\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>")
            .arg(escaped(sheetName))
            .toUtf8();
    const QByteArray bookRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "</Relationships>";
    // && stops at the first part that fails, so the later parts are never added. The archive is
    // still closed below, and the result is false.
    const bool ok = add(zip, "[Content_Types].xml", types) && add(zip, "_rels/.rels", rels) &&
                    add(zip, "xl/workbook.xml", book) && add(zip, "xl/_rels/workbook.xml.rels", bookRels) &&
                    add(zip, "xl/worksheets/sheet1.xml", sheetXml(rows));
    zip.close();
    return ok && zip.getZipError() == 0;
}

} // namespace XlsxKit
