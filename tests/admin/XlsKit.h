/*
 * Builds a legacy .xls file byte by byte for the import tests. workbookStream lays out the records
 * of one workbook, the globals block followed by one sheet block, and write wraps that stream in a
 * compound file made of 512-byte sectors: a header, the stream sectors, one directory sector and
 * one FAT sector. The small helpers put16, put32 and record write every integer little-endian, and
 * record gives each body its type and a 16-bit length. The sheet's position in the stream is known
 * only once the globals are complete, so workbookStream patches it in afterwards.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariant>
#include <QtEndian>

// Writes a small legacy .xls workbook (BIFF8 in a compound file) by hand: one sheet, text cells
// through the shared string table, number cells as NUMBER records. Enough for the reader's
// tests; nothing here is used by the program.
namespace XlsKit {

// Low byte first: put16(b, 0x1234) appends 0x34 then 0x12. put32 writes its low half before its
// high half, so both helpers are little-endian whatever the host's byte order.
inline void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
inline void put32(QByteArray& b, quint32 v) { put16(b, quint16(v & 0xFFFF)); put16(b, quint16(v >> 16)); }
// Every record is a four-byte header (the type, then the body length) followed by the body. The
// BOUNDSHEET patch in workbookStream relies on this four-byte header.
inline void record(QByteArray& b, quint16 type, const QByteArray& body)
{
    put16(b, type);
    put16(b, quint16(body.size()));
    b.append(body);
}
// The body of an opening record. The constants are written as they stand; kind is what tells the
// globals' opening record (0x0005) from the sheet's (0x0010).
inline QByteArray bof(quint16 kind)
{
    QByteArray r;
    put16(r, 0x0600);
    put16(r, kind);
    put16(r, 0x0DBB);
    put16(r, 0x07CC);
    put32(r, 0);
    put32(r, 0x06);
    return r;
}
// Writes one 16-bit little-endian unit per QChar and adds no length and no terminator. Callers add
// those themselves.
inline QByteArray utf16(const QString& s)
{
    QByteArray r;
    for (const QChar c : s)
        put16(r, c.unicode());
    return r;
}

inline QByteArray workbookStream(const QList<QVariantList>& rows, const QString& sheetName)
{
    // Collects the distinct text values in first-seen order, and cells later refer to them by
    // position. Rows {{"a","b"},{"b"}} give strings ["a","b"], and the third cell refers to index
    // 1.
    QStringList strings;
    for (const QVariantList& row : rows)
        for (const QVariant& v : row)
            if (v.typeId() == QMetaType::QString && !strings.contains(v.toString()))
                strings << v.toString();
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    QByteArray cp;
    put16(cp, 1200);
    record(globals, 0x0042, cp);
    for (int i = 0; i < 16; ++i) // cell formats, all "General"
        record(globals, 0x00E0, QByteArray(20, '\0'));
    QByteArray sst;
    put32(sst, quint32(strings.size()));
    put32(sst, quint32(strings.size()));
    // Each entry is its length in UTF-16 units, a flag byte of 0x01, then the units. All entries
    // sit in this one record.
    for (const QString& s : strings) {
        put16(sst, quint16(s.size()));
        sst.append(char(0x01));
        sst.append(utf16(s));
    }
    record(globals, 0x00FC, sst);
    QByteArray name;
    // The sheet name uses the same layout as the strings, except that its length is a single byte.
    name.append(char(sheetName.size())).append(char(0x01)).append(utf16(sheetName));
    // Taken before the record is appended, so it points at the record's four-byte header. The
    // offset placeholder is the first field of the body, which is why the patch below adds 4.
    const int boundSheetAt = int(globals.size());
    QByteArray bs;
    put32(bs, 0);
    put16(bs, 0);
    bs.append(name);
    record(globals, 0x0085, bs);
    record(globals, 0x000A, {});

    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    // cols is the length of the longest row, and invalid cells count toward it: rows of 9, 4, 0
    // and 4 cells give 9.
    int cols = 0;
    for (const QVariantList& row : rows)
        cols = std::max(cols, int(row.size()));
    QByteArray dim;
    put32(dim, 0);
    put32(dim, quint32(rows.size()));
    put16(dim, 0);
    put16(dim, quint16(cols));
    put16(dim, 0);
    record(sheet, 0x0200, dim);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // An invalid QVariant writes no record, which leaves a gap at that column.
            if (!v.isValid())
                continue;
            QByteArray cell;
            put16(cell, quint16(r));
            put16(cell, quint16(c));
            // Format index 15 is the last of the sixteen format records written into the globals
            // (indices 0–15).
            put16(cell, 15);
            if (v.typeId() == QMetaType::QString) {
                // Every text value was collected into strings above, so indexOf always finds it
                // here.
                put32(cell, quint32(strings.indexOf(v.toString())));
                record(sheet, 0x00FD, cell);
            } else {
                const double d = v.toDouble();
                quint64 bits;
                memcpy(&bits, &d, 8);
                put32(cell, quint32(bits & 0xFFFFFFFF));
                put32(cell, quint32(bits >> 32));
                record(sheet, 0x0203, cell);
            }
        }
    record(sheet, 0x000A, {});
    // The sheet's offset goes into its BOUNDSHEET record.
    const quint32 offset = quint32(globals.size());
    // The globals' size equals the offset where the sheet's opening record starts once the two
    // blocks are joined. It overwrites the zero placeholder at the start of bs.
    qToLittleEndian(offset, globals.data() + boundSheetAt + 4);
    QByteArray stream = globals + sheet;
    // Streams under 4096 bytes would go to the mini stream; padding after the last record keeps
    // this one in plain sectors.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    return stream;
}

// Builds a 128-byte directory entry. The layout is 64 name bytes, 2 length bytes, a type byte, a
// byte of 1, three links with child last, 36 zero bytes, the start sector, the size and 4 zero
// bytes. Four such entries fill one 512-byte sector.
inline QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e;
    QByteArray n = utf16(name);
    // The name gets a two-byte terminator, and the length field counts it: "Root Entry" is 10
    // units, 20 bytes, so 22 is stored. An empty name stores 0.
    n.append(2, '\0');
    e.append(n.leftJustified(64, '\0', true));
    put16(e, name.isEmpty() ? 0 : quint16(n.size()));
    e.append(char(type)).append(char(1));
    put32(e, 0xFFFFFFFF);
    put32(e, 0xFFFFFFFF);
    put32(e, child);
    e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
    put32(e, start);
    put32(e, size);
    put32(e, 0);
    return e;
}

inline bool write(const QString& path, const QList<QVariantList>& rows, const QString& sheetName = "Sheet1")
{
    QByteArray stream = workbookStream(rows, sheetName);
    const quint32 size = quint32(stream.size());
    // size keeps the real length for the directory entry, and the padding brings the stream to
    // whole sectors. A 4096-byte stream gets no padding and 8 sectors; 4100 bytes gets 508 and 9
    // sectors.
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const quint32 sectors = quint32(stream.size() / 512);
    // The one FAT sector holds 128 four-byte entries, which must cover the stream sectors, the
    // directory and the FAT itself. So more than 126 stream sectors (64,512 bytes) is refused.
    if (sectors + 2 > 128)
        return false;
    // Sector 0 is the first after the 512-byte header, so the directory and FAT sectors come right
    // after the stream's sectors.
    const quint32 dirSector = sectors;
    const quint32 fatSector = sectors + 1;
    QByteArray header;
    header.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);          // directory sectors (version 3)
    put32(header, 1);          // FAT sectors
    put32(header, dirSector);
    put32(header, 0);
    // The same 4096 that workbookStream pads up to, so the Workbook stream stays in ordinary
    // sectors.
    put32(header, 4096);
    put32(header, 0xFFFFFFFE); // no mini FAT
    put32(header, 0);
    put32(header, 0xFFFFFFFE); // no DIFAT sectors
    put32(header, 0);
    put32(header, fatSector);
    // The header comes to exactly 512 bytes: 76 bytes of fixed fields, then 109 four-byte slots.
    // The first slot names fatSector and the other 108 are left unset.
    for (int i = 1; i < 109; ++i)
        put32(header, 0xFFFFFFFF);
    // The root's child link 1 points at the Workbook entry, which starts at sector 0 and records
    // the unpadded size. Two empty entries complete the sector.
    QByteArray dir = directoryEntry("Root Entry", 5, 1, 0xFFFFFFFE, 0) +
                     directoryEntry("Workbook", 2, 0xFFFFFFFF, 0, size);
    dir.append(directoryEntry({}, 0, 0xFFFFFFFF, 0, 0)).append(directoryEntry({}, 0, 0xFFFFFFFF, 0, 0));
    QByteArray fat;
    // Chains the stream sectors in order, each entry naming the next sector. With 9 sectors,
    // entries 0–7 hold 1–8 and entry 8 ends the chain.
    for (quint32 i = 0; i < sectors; ++i)
        put32(fat, i + 1 < sectors ? i + 1 : 0xFFFFFFFE);
    put32(fat, 0xFFFFFFFE); // directory
    put32(fat, 0xFFFFFFFD); // the FAT itself
    while (fat.size() < 512)
        put32(fat, 0xFFFFFFFF);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Written in sector order, matching dirSector and fatSector. The header sits in front of
    // sector 0.
    f.write(header + stream + dir + fat);
    return true;
}

} // namespace XlsKit
