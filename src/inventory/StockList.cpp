/*
 * Reads and corrects the stock kept on the goods table sp. Listing and totals go through the goods
 * register's SQL, with the price columns withheld according to the session's price right. Zeroing
 * and conversion each run inside one WriteTransaction; conversion reads the source row with
 * holdRow and writes quantity and value together with writeStock, so the value follows the
 * quantity at the row's unit cost. The print job takes rows and totals already shown and only
 * checks rights and emptiness.
 */
#include "inventory/StockList.h"
#include "masterdata/MasterLists.h"

#include "core/BoxText.h"
#include "core/Messages.h"
#include "documents/DocStatus.h"
#include "inventory/InventoryMessages.h"
#include "printing/PrintForms.h"

namespace Inventory {

namespace {

Outcome failure(const DbError& e) { return MasterData::dbFailure(e); }

// Binds the arguments positionally in list order; the caller executes the query.
Query prepared(const Db& db, const QString& sql, const QVariantList& args)
{
    Query q(db, sql);
    for (const QVariant& a : args)
        q.add(a);
    return q;
}

// The goods row a stock change works on, read inside the write transaction.
struct Held
{
    qint64 id = 0;
    Decimal4 kcsl, kcjg;
    QString dw;
};

// Returns nothing when the id has no row, which convert reports as NothingToConvert.
std::optional<Held> holdRow(const Db& db, qint64 id)
{
    Query q(db, QStringLiteral("SELECT id, kcsl, kcjg, dw FROM sp WHERE id=?"));
    q.add(id).exec();
    if (!q.next())
        return std::nullopt;
    return Held{q.integer("id"), q.number("kcsl"), q.number("kcjg"), q.text("dw")};
}

// Quantity and the value that follows it at the row's own unit cost.
void writeStock(Db& db, qint64 id, Decimal4 kcsl, Decimal4 kcjg)
{
    Query q(db, QStringLiteral("UPDATE sp SET kcsl=?, kcje=? WHERE id=?"));
    // Value is unit cost × quantity rounded to two decimals, e.g. kcjg 2.5 and kcsl 3 give kcje
    // 7.50; kcjg itself is not written.
    q.add(kcsl).add((kcjg * kcsl).round2()).add(id).exec();
}

} // namespace

const QStringList& stockFields()
{
    static const QStringList f{"txm", "ppgg", "dw", "kcsl", "kcjg", "kcje", "xjpf", "xjls", "ms", "bz", "lb", "id"};
    return f;
}

const QStringList& stockPriceFields()
{
    static const QStringList f{"kcjg", "kcje"};
    return f;
}

ListDescriptor stockList(const Db& db, const MasterData::SqlFilter& filter, const Session& who)
{
    QStringList cols;
    for (const QString& f : stockFields())
        cols << (!who.showsStockPrices() && stockPriceFields().contains(f) ? QStringLiteral("NULL AS ") + f : f);
    ListDescriptor d = MasterLists::goods(db, filter, cols.join(QStringLiteral(", ")));
    // The stock window's own rights, print forms and titles apply, not the goods register's.
    d.name = QStringLiteral("stock");
    d.right.clear();
    d.printForm.clear();
    d.title.clear();
    return d;
}

StockTotals stockTotals(const Db& db, const MasterData::SqlFilter& filter, const Session& who)
{
    const Goods::Totals t = Goods::totals(db, filter);
    // The value stays empty rather than 0 without the price right, so callers can tell a withheld
    // total from a zero one.
    StockTotals out{t.quantity, std::nullopt};
    if (who.showsStockPrices())
        out.value = t.value;
    return out;
}

MasterData::SqlFilter stockFilter(const Goods::Filter& filter)
{
    // Boxes holding only spaces count as empty; a stock filter other than All is enough on its own
    // to apply Goods::where.
    const bool any = !filter.lb.trimmed().isEmpty() || !filter.txm.trimmed().isEmpty()
                     || !filter.ppgg.trimmed().isEmpty() || filter.stock != Goods::StockFilter::All;
    return any ? Goods::where(filter) : MasterData::SqlFilter{};
}

QList<qint64> listedIds(const Db& db, const MasterData::SqlFilter& filter)
{
    // Only the id column is selected, so column 0 below is the id.
    Query q = prepared(db, Goods::listSql(db, filter, QStringLiteral("id")), filter.args);
    q.exec();
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

Outcome zeroStock(Db& db, const Session& who, const QList<qint64>& ids)
{
    // The right is checked before the list, so an operator without it gets NoZeroRight even for an
    // empty list.
    if (!who.mayZeroStock())
        return Outcome::refused(InventoryMsg::NoZeroRight);
    if (ids.isEmpty())
        return Outcome::refused(InventoryMsg::NothingToZero);
    try {
        WriteTransaction tx(db);
        // One prepared statement is re-bound for each id; ids that match no row add nothing to n.
        Query q(db, QStringLiteral("UPDATE sp SET kcsl=0, kcje=0 WHERE id=?"));
        int n = 0;
        for (const qint64 id : ids) {
            q.add(id).exec();
            n += q.rowsAffected();
        }
        // Commit is reached only after every update ran; a DbError from any of them skips it and
        // ends in failure.
        tx.commit();
        // The message carries the count of rows the database reported changed, not the count of
        // ids passed.
        return Outcome::done(QString::number(n));
    } catch (const DbError& e) {
        return failure(e);
    }
}

namespace {
std::optional<GoodsRef> oneGoods(const Db& db, const QString& where, const QVariant& arg)
{
    // where is one of the two fixed conditions the callers below pass, and the single argument
    // binds its placeholder; ORDER BY id makes the first row the lowest id.
    Query q(db, QStringLiteral("SELECT id, txm, ppgg, dw, kcsl FROM sp WHERE ") + where + QStringLiteral(" ORDER BY id"));
    q.add(arg).exec();
    if (!q.next())
        return std::nullopt;
    GoodsRef g{q.integer("id"), q.text("txm"), q.text("ppgg"), q.text("dw"), q.number("kcsl")};
    // A second match makes the code ambiguous, so nothing is returned rather than the first row.
    if (q.next())
        return std::nullopt;
    return g;
}
} // namespace

std::optional<GoodsRef> goodsByCode(const Db& db, const QString& txm)
{
    return oneGoods(db, QStringLiteral("txm=?"), txm);
}

std::optional<GoodsRef> goodsById(const Db& db, qint64 id)
{
    return oneGoods(db, QStringLiteral("id=?"), id);
}

Outcome convert(Db& db, const Session& who, const Conversion& c)
{
    // Conversion moves value between goods, so the price right is checked before any transaction
    // opens.
    if (!who.showsStockPrices())
        return Outcome::refused(InventoryMsg::NoPriceConvert);
    try {
        WriteTransaction tx(db);
        // The source row is read inside the transaction, so the quantity and cost used below
        // belong to the same transaction as the update that overwrites them.
        const std::optional<Held> from = holdRow(db, c.fromId);
        if (!from)
            return Outcome::refused(InventoryMsg::NothingToConvert);
        if (from->kcsl.isZero())
            return Outcome::refused(InventoryMsg::CurrentStockZero, QStringLiteral("close"));
        // Code, name and unit are normalised with boxText here and in targetFilter, so the list
        // shown afterwards finds the row written here.
        const QString txm = boxText(c.txm), ppgg = boxText(c.ppgg), dw = boxText(c.dw);
        if (ppgg.isEmpty())
            return Outcome::refused(InventoryMsg::TargetEmpty, QStringLiteral("Edit6"));
        // The source unit is normalised the same way before the comparison.
        if (boxText(from->dw) == dw)
            return Outcome::refused(InventoryMsg::SameUnit, QStringLiteral("Edit2"));
        if (c.base.isZero())
            return Outcome::refused(InventoryMsg::BaseZero, QStringLiteral("Edit8"));
        if (c.quantity.isZero())
            return Outcome::refused(InventoryMsg::QuantityZero, QStringLiteral("Edit9"));

        // The source loses the quantity at its own cost: kcsl 10, kcjg 3 and quantity 2 leave kcsl
        // 8 and kcje 24.00.
        writeStock(db, from->id, from->kcsl - c.quantity, from->kcjg);
        // When several rows share code, name and unit, the lowest id becomes the target.
        Query find(db, QStringLiteral("SELECT id, kcsl, kcjg FROM sp WHERE txm=? AND ppgg=? AND dw=? ORDER BY id"));
        find.add(txm).add(ppgg).add(dw).exec();
        qint64 targetId = 0;
        if (find.next()) {
            targetId = find.integer("id");
            // The target gains total(): base 12 and quantity 2 add 24.00. Its own unit cost is
            // kept, so writeStock recomputes its value at that cost.
            const Decimal4 kcsl = find.number("kcsl") + c.total();
            const Decimal4 kcjg = find.number("kcjg");
            // The select's result is finished before the update writes to the same table.
            find.raw().finish();
            writeStock(db, targetId, kcsl, kcjg);
        } else {
            // A new target starts at unit cost 0, so its value is 0 whatever quantity it receives.
            Query add(db, QStringLiteral("INSERT INTO sp (lb, txm, ppgg, dw, kcsl, kcjg, kcje) VALUES (?,?,?,?,?,0,0)"));
            add.add(UnknownGoodsCategory).add(txm).add(ppgg).add(dw).add(c.total()).exec();
            targetId = add.lastInsertId();
        }
        tx.commit();
        // The message carries the target id.
        return Outcome::done(QString::number(targetId));
    } catch (const DbError& e) {
        return failure(e);
    } catch (const Decimal4::RangeError& e) {
        return Outcome::refused(QString::fromUtf8(e.what()), QStringLiteral("Edit9"));
    }
}

MasterData::SqlFilter targetFilter(const Conversion& c)
{
    return {QStringLiteral("txm = ? AND ppgg = ? AND dw = ?"), {boxText(c.txm), boxText(c.ppgg), boxText(c.dw)}};
}

QString stockTitleWord() { return QStringLiteral("商品库存表"); }

Outcome stockPrintJob(const Db& db, const Session& who, bool withPrices, const Print::PrintRows& rows,
                      const StockTotals& totals, Print::PrintJob* job)
{
    // The price right is checked before the rows, in the same order as the window's own checks.
    if (withPrices && !who.showsStockPrices())
        return Outcome::refused(InventoryMsg::NoPricePrint);
    if (rows.count() == 0)
        return Outcome::refused(InventoryMsg::NothingToPrint);
    job->form = withPrices ? Print::TFdykcfx1() : Print::TFdykcfx2();
    job->values.clear();
    job->values.insert(QStringLiteral("title"), Print::titleFor(db, stockTitleWord()));
    job->values.insert(QStringLiteral("kcsl"), totals.quantity.toPlain());
    // kcje is set only for a print with prices and a known value; the form without prices gets
    // only the quantity total.
    if (withPrices && totals.value)
        job->values.insert(QStringLiteral("kcje"), totals.value->toPlain());
    // Without the price right the rows carry no prices; the form without prices reads none.
    job->rows = rows;
    return Outcome::done();
}

} // namespace Inventory
