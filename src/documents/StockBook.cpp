/*
 * Keeps goods stock in sp as a quantity (kcsl), a unit cost (kcjg) and an amount (kcje), through
 * three queries prepared once per StockBook. move decides the sign from the kind's stock rule and
 * whether the change is a reversal, updates the first matching row by average or by unit cost, and
 * inserts a row for goods not yet in sp.
 */
#include "documents/StockBook.h"

#include "documents/DocStatus.h"

// The lowest id wins when several rows match, and forUpdate() is appended to the lookup.
StockBook::StockBook(Db& db)
    : m_find(db, QStringLiteral("SELECT id, kcsl, kcjg, kcje FROM sp WHERE ppgg=:ppgg AND txm=:txm AND dw=:dw "
                                "ORDER BY id LIMIT 1")
                                + db.forUpdate()),
      m_save(db, QStringLiteral("UPDATE sp SET kcsl=:kcsl, kcjg=:kcjg, kcje=:kcje WHERE id=:id")),
      m_add(db, QStringLiteral("INSERT INTO sp (lb, txm, ppgg, dw, jj, kcsl, kcjg, kcje) "
                               "VALUES (:lb, :txm, :ppgg, :dw, :jj, :kcsl, :kcjg, :kcje)"))
{
}

std::optional<StockRow> StockBook::find(const QString& txm, const QString& ppgg, const QString& dw)
{
    m_find.bind(":ppgg", ppgg).bind(":txm", txm).bind(":dw", dw).exec();
    if (!m_find.next())
        return std::nullopt;
    StockRow r;
    r.id = m_find.integer("id");
    r.kcsl = m_find.number("kcsl");
    r.kcjg = m_find.number("kcjg");
    r.kcje = m_find.number("kcje");
    // finish() releases the result, so the prepared lookup can run again for the next line.
    m_find.raw().finish();
    return r;
}

void StockBook::save(const StockRow& row)
{
    m_save.bind(":kcsl", row.kcsl).bind(":kcjg", row.kcjg).bind(":kcje", row.kcje);
    m_save.bind(":id", QVariant(row.id)).exec();
}

void StockBook::addUnknown(const QString& txm, const QString& ppgg, const QString& dw, const StockRow& stock,
                           std::optional<Decimal4> jj)
{
    m_add.bind(":lb", UnknownGoodsCategory).bind(":txm", txm).bind(":ppgg", ppgg).bind(":dw", dw);
    // jj is zero when no value is given; takeBack passes the new row's unit cost.
    m_add.bind(":jj", jj.value_or(Decimal4()));
    m_add.bind(":kcsl", stock.kcsl).bind(":kcjg", stock.kcjg).bind(":kcje", stock.kcje).exec();
}

void StockBook::post(const DocumentKind& kind, const DocumentLine& line) { move(kind, line, false); }

void StockBook::takeBack(const DocumentKind& kind, const DocumentLine& line) { move(kind, line, true); }

void StockBook::move(const DocumentKind& kind, const DocumentLine& line, bool back)
{
    // A posting of an OutAtCost kind removes stock, and a reversal flips it. For a line of 5:
    // OutAtCost posting gives -5 and takeBack +5; any other rule gives +5 on posting and -5 on
    // takeBack.
    const bool out = (kind.stockRule == StockRule::OutAtCost) != back;
    const Decimal4 sl = out ? -line.sl : line.sl;
    const Decimal4 je = out ? -line.je : line.je;
    if (auto row = find(line.txm, line.ppgg, line.dw)) {
        if (kind.stockRule == StockRule::AverageIn)
            moveAtAverage(*row, sl, je);
        else
            moveAtCost(*row, sl); // the line's price plays no part
        save(*row);
        return;
    }
    // Unknown goods get a row with the signed quantity, costed at the line's cbjg or at its jg
    // with the signed amount, depending on kind.unknownGoodsCost.
    const StockRow fresh = kind.unknownGoodsCost == UnknownGoodsCost::LineCost
                               ? StockRow{0, sl, line.cbjg, (line.cbjg * sl).round2()}
                               : StockRow{0, sl, line.jg, je};
    addUnknown(line.txm, line.ppgg, line.dw, fresh, back ? std::optional<Decimal4>(fresh.kcjg) : std::nullopt);
}

void StockBook::moveAtAverage(StockRow& row, Decimal4 sl, Decimal4 je)
{
    // Stock of 10 worth 100.00 plus 5 worth 60.00 gives 15 worth 160.00, so the unit cost becomes
    // 10.67. When the amount reaches zero but the quantity does not, the amount is rebuilt from
    // the last unit cost.
    row.kcsl += sl;
    row.kcje += je;
    if (!row.kcsl.isZero() && !row.kcje.isZero())
        row.kcjg = (row.kcje / row.kcsl).round2();
    else if (!row.kcsl.isZero())
        row.kcje = (row.kcjg * row.kcsl).round2();
    else
        row.kcje = Decimal4(); // the unit cost keeps its last value
}

void StockBook::moveAtCost(StockRow& row, Decimal4 sl)
{
    // Stock of 10 at a unit cost of 4.00 with -3 gives a quantity of 7 and an amount of 28.00; the
    // unit cost is unchanged.
    row.kcsl += sl;
    row.kcje = (row.kcjg * row.kcsl).round2();
}
