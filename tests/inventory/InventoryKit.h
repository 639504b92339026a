/*
 * Header-only helpers shared by the inventory tests. They build sessions carrying a chosen set of
 * rights and insert goods rows whose stock value is derived from quantity and cost. They also read
 * a goods row's stock back as comparable text and insert rows into any ledger table named by the
 * caller. readSheet pulls the text cells out of the first worksheet of an exported workbook so
 * that exports can be compared cell by cell.
 */
#pragma once

// Goods, ledger rows and operators for the inventory tests.

#include "../documents/DocTestKit.h"

#include <quazip/quazipfile.h>

#include <QXmlStreamReader>

namespace inv {

using kit::d;

// Builds a session with a fixed operator name and exactly the listed rights. pricesAndZero grants
// ShowStockPrices and ZeroStock, and noRights grants nothing.
inline Session withRights(const QStringList& rights)
{
    Session s;
    s.operatorName = QStringLiteral("张会计");
    for (const QString& r : rights)
        s.rights.insert(r);
    return s;
}
inline Session pricesAndZero() { return withRights({Rights::ShowStockPrices, Rights::ZeroStock}); }
inline Session noRights() { return withRights({}); }

// kcje is stored as kcsl × kcjg rounded to two places, for example 10 × 5 = 50 and −2 × 3 = −6.
// xjpf and xjls are always 8 and 9. The new row's id is returned.
inline qint64 goods(Db& db, const QString& txm, const QString& ppgg, const QString& dw, const char* kcsl,
                    const char* kcjg, const QString& lb = QStringLiteral("水泥"))
{
    Query q(db, "INSERT INTO sp (lb, txm, ppgg, dw, kcsl, kcjg, kcje, xjpf, xjls) VALUES (?,?,?,?,?,?,?,?,?)");
    q.add(lb).add(txm).add(ppgg).add(dw).add(d(kcsl)).add(d(kcjg)).add((d(kcsl) * d(kcjg)).round2())
        .add(d("8")).add(d("9")).exec();
    return q.lastInsertId();
}

// "kcsl kcje kcjg" of goods row id, exactly as stored.
inline QString stockOf(const Db& db, qint64 id)
{
    Query q(db, "SELECT kcsl, kcje, kcjg FROM sp WHERE id=?");
    q.add(id).exec();
    // A missing row yields "none", so a deleted id never matches a real stock text.
    if (!q.next())
        return "none";
    // Quantity is shown plain, while value and cost keep two decimals, for example "10 50.00
    // 5.00".
    return QStringLiteral("%1 %2 %3").arg(q.number("kcsl").toPlain(), exact2(q.number("kcje")), exact2(q.number("kcjg")));
}

inline void ledger(Db& db, const QString& table, const QString& rq, const QString& txm, const QString& ppgg,
                   const QString& dw, const char* sl, const char* je)
{
    // jg is always 0 and dh is always X1. Only date, goods, quantity and amount vary per row.
    Query q(db, QStringLiteral("INSERT INTO %1 (rq, dh, txm, ppgg, dw, sl, jg, je) VALUES (?,?,?,?,?,?,0,?)").arg(table));
    q.add(rq).add(QStringLiteral("X1")).add(txm).add(ppgg).add(dw).add(d(sl)).add(d(je)).exec();
}

// Cell reference -> text of the first worksheet of an exported workbook.
inline QHash<QString, QString> readSheet(const QString& zip)
{
    QuaZipFile f(zip, "xl/worksheets/sheet1.xml");
    // If the workbook or the sheet cannot be opened, the result is an empty hash rather than an
    // error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QString> cells;
    QXmlStreamReader xml(f.readAll());
    QString ref;
    // ref holds the r attribute of the most recent <c> element, and every <t> text after it is
    // appended to that cell. Text split over several runs therefore joins into one value. Cells
    // carrying only a <v> value never appear in the hash.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c")
            ref = xml.attributes().value("r").toString();
        else if (xml.isStartElement() && xml.name() == u"t")
            cells[ref] += xml.readElementText();
    }
    return cells;
}

} // namespace inv
