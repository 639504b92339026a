/*
 * Defines the two RecipeKind descriptors and the Recipes operations over their tables (zu or chai)
 * and the sp goods rows. addPart, removePart and setQuantity edit recipe rows; post moves stock.
 * writeNeeded keeps each row's sl equal to the entered quantity times xs. moveStock changes one
 * goods row's quantity and revalues it at that row's own unit cost. Every writing operation runs
 * in a WriteTransaction, turns DbError into MasterData::dbFailure, and turns a Decimal4 range
 * error into a refusal naming the field.
 */
#include "inventory/Recipes.h"

#include "inventory/InventoryMessages.h"
#include "masterdata/MasterData.h"

const RecipeKind& RecipeKind::assembly()
{
    // Aggregate initialisation, so the values must follow RecipeKind's member order exactly. The
    // static local is built once on first call, and the returned reference stays valid.
    static const RecipeKind k{
        QStringLiteral("zu"),
        +1,
        QStringLiteral("商品组装/打包"),
        QStringLiteral("步骤一：选择组装而成的整件"),
        QStringLiteral("步骤二：选择组装所需的零件"),
        QStringLiteral("组装数量"),
        {QStringLiteral("组装数量：打算组装多少个该整件"), QStringLiteral("如：打算组装10个该整件，则组装数量为10")},
        QStringLiteral("组装系数"),
        {QStringLiteral("组装系数：组装成一整件需多少个该零件"), QStringLiteral("如：组装成一整件需2个该零件，则组装系数为2")},
        QStringLiteral("组装所需数量"),
        QStringLiteral("确定组装"),
        QStringLiteral("zu1"),
        QStringLiteral("zu2"),
        QStringLiteral("选择整件"),
        QStringLiteral("选择零件"),
        InventoryMsg::NoPriceAssemble,
        QStringLiteral("组装而成的整件不可为空！"),
        QStringLiteral("组装数量不可为零！"),
        QStringLiteral("组装所需的零件不可为空！"),
        QStringLiteral("组装系数不可为零！"),
    };
    return k;
}

const RecipeKind& RecipeKind::disassembly()
{
    // Same layout as assembly, with the sign set to -1 and the disassembly texts.
    static const RecipeKind k{
        QStringLiteral("chai"),
        -1,
        QStringLiteral("商品拆分/拆包"),
        QStringLiteral("步骤一：选择拆分所需的整件"),
        QStringLiteral("步骤二：选择拆分而成的零件"),
        QStringLiteral("拆分数量"),
        {QStringLiteral("拆分数量：打算拆分多少个该整件"), QStringLiteral("如：打算拆分10个该整件，则拆分数量为10")},
        QStringLiteral("拆分系数"),
        {QStringLiteral("拆分系数：一整件可拆分成多少个该零件"), QStringLiteral("如：一整件可拆分成2个该零件，则拆分系数为2")},
        QStringLiteral("拆分而成数量"),
        QStringLiteral("确定拆分"),
        QStringLiteral("chai1"),
        QStringLiteral("chai2"),
        QStringLiteral("选择整件"),
        QStringLiteral("选择零件"),
        InventoryMsg::NoPriceDisassemble,
        QStringLiteral("拆分所需的整件不可为空！"),
        QStringLiteral("拆分数量不可为零！"),
        QStringLiteral("拆分而成的零件不可为空！"),
        QStringLiteral("拆分系数不可为零！"),
    };
    return k;
}

namespace Recipes {

namespace {

bool goodsExists(const Db& db, qint64 id)
{
    // An id of zero or below counts as absent without any query being run.
    return id > 0 && scalar(db, QStringLiteral("SELECT 1 FROM sp WHERE id=?"), {id}).isValid();
}

// One recipe row; rows without a key are told apart by their values.
struct Row
{
    qint64 spid2;
    Decimal4 xs;
    Decimal4 sl;
};

// The query has no ORDER BY, so rows come in the order the database returns them.
QList<Row> rowsOf(const Db& db, const RecipeKind& kind, qint64 wholeId)
{
    Query q(db, QStringLiteral("SELECT spid2, xs, sl FROM %1 WHERE spid1=?").arg(kind.table));
    q.add(wholeId).exec();
    QList<Row> rows;
    while (q.next())
        rows.append({q.integer("spid2"), q.number("xs"), q.number("sl")});
    return rows;
}

// sl := quantity × xs on every row of the whole item; rows with the same coefficient get the
// same quantity, so one statement per coefficient.
void writeNeeded(Db& db, const RecipeKind& kind, qint64 wholeId, Decimal4 quantity)
{
    // Each distinct coefficient is read once. For example, rows with xs 2, 2 and 3 and quantity 10
    // take two UPDATEs, which set sl to 20 and 30.
    Query coefs(db, QStringLiteral("SELECT DISTINCT xs FROM %1 WHERE spid1=?").arg(kind.table));
    coefs.add(wholeId).exec();
    QList<Decimal4> xs;
    while (coefs.next())
        xs << coefs.number("xs");
    Query set(db, QStringLiteral("UPDATE %1 SET sl=? WHERE spid1=? AND xs=?").arg(kind.table));
    for (const Decimal4 x : xs)
        set.add(quantity * x).add(wholeId).add(x).exec();
}

// The goods row's quantity moves by delta; its value follows at its own unit cost. False when
// the row is gone.
bool moveStock(Db& db, qint64 id, Decimal4 delta)
{
    Query q(db, QStringLiteral("SELECT kcsl, kcjg FROM sp WHERE id=?"));
    q.add(id).exec();
    if (!q.next())
        return false;
    const Decimal4 kcsl = q.number("kcsl") + delta;
    const Decimal4 kcjg = q.number("kcjg");
    // The read of the row is finished before the UPDATE of the same sp row runs.
    q.raw().finish();
    Query w(db, QStringLiteral("UPDATE sp SET kcsl=?, kcje=? WHERE id=?"));
    // For example, kcsl 5 with delta 3 gives 8; at kcjg 1.25, kcje becomes 10.00, rounded to two
    // places.
    w.add(kcsl).add((kcjg * kcsl).round2()).add(id).exec();
    return true;
}

} // namespace

Outcome mayOpen(const RecipeKind& kind, const Session& who)
{
    if (!who.showsStockPrices())
        return Outcome::refused(kind.noPriceRight);
    return Outcome::done();
}

Inventory::ListQuery recipeList(const Db&, const RecipeKind& kind, qint64 wholeId)
{
    const QString t = kind.table;
    return {QStringLiteral("SELECT sp.txm AS txm, sp.ppgg AS ppgg, sp.dw AS dw, sp.kcsl AS kc, %1.xs AS xs, "
                           "%1.sl AS sl, %1.spid2 AS spid2 FROM %1 LEFT JOIN sp ON sp.id = %1.spid2 "
                           "WHERE %1.spid1 = ?")
                .arg(t),
            {wholeId},
            t};
}

Outcome setQuantity(Db& db, const RecipeKind& kind, qint64 wholeId, Decimal4 quantity)
{
    // With no whole item chosen, nothing is written and the call still reports done.
    if (wholeId <= 0)
        return Outcome::done();
    try {
        WriteTransaction tx(db);
        writeNeeded(db, kind, wholeId, quantity);
        tx.commit();
        return Outcome::done();
    } catch (const DbError& e) {
        return MasterData::dbFailure(e);
    } catch (const Decimal4::RangeError& e) {
        // A quantity whose products overflow Decimal4 is refused against the quantity box sl1.
        return Outcome::refused(QString::fromUtf8(e.what()), QStringLiteral("sl1"));
    }
}

Outcome addPart(Db& db, const RecipeKind& kind, const NewPart& p)
{
    try {
        WriteTransaction tx(db);
        // Existence is checked inside the same transaction as the INSERT.
        if (!goodsExists(db, p.wholeId))
            return Outcome::refused(kind.wholeEmpty, QStringLiteral("txm1"));
        if (p.quantity.isZero())
            return Outcome::refused(kind.quantityZero, QStringLiteral("sl1"));
        if (!goodsExists(db, p.partId))
            return Outcome::refused(kind.partEmpty, QStringLiteral("txm2"));
        if (p.partId == p.wholeId)
            return Outcome::refused(InventoryMsg::PartIsWhole, QStringLiteral("txm2"));
        if (p.coef.isZero())
            return Outcome::refused(kind.coefZero, QStringLiteral("xs2"));
        Query q(db, QStringLiteral("INSERT INTO %1 (spid1, spid2, xs, sl) VALUES (?,?,?,?)").arg(kind.table));
        // The stored sl is the entered quantity times the coefficient, e.g. 10 × 2 = 20.
        q.add(p.wholeId).add(p.partId).add(p.coef).add(p.quantity * p.coef).exec();
        tx.commit();
        return Outcome::done();
    } catch (const DbError& e) {
        return MasterData::dbFailure(e);
    } catch (const Decimal4::RangeError& e) {
        // An overflowing product is blamed on the coefficient box xs2.
        return Outcome::refused(QString::fromUtf8(e.what()), QStringLiteral("xs2"));
    }
}

Outcome removePart(Db& db, const RecipeKind& kind, qint64 wholeId, qint64 partId, std::optional<Decimal4> coef)
{
    try {
        WriteTransaction tx(db);
        QList<Row> same;
        for (const Row& r : rowsOf(db, kind, wholeId))
            if (r.spid2 == partId)
                same << r;
        if (same.isEmpty())
            return Outcome::refused(InventoryMsg::NothingToRemove);
        // The first row of this part is the default. With a coefficient given, the first row with
        // that xs is chosen instead, and a coefficient matching no row falls back to the first.
        Row drop = same.first();
        for (const Row& r : same)
            if (coef && r.xs == *coef) {
                drop = r;
                break;
            }
        // Rows have no key of their own: the rows equal to the one removed go, and all but one
        // of them come back. Rows of other parts keep their places.
        int equal = 0;
        for (const Row& r : same)
            equal += r.xs == drop.xs && r.sl == drop.sl;
        Query del(db, QStringLiteral("DELETE FROM %1 WHERE spid1=? AND spid2=? AND xs=? AND sl=?").arg(kind.table));
        del.add(wholeId).add(partId).add(drop.xs).add(drop.sl).exec();
        Query keep(db, QStringLiteral("INSERT INTO %1 (spid1, spid2, xs, sl) VALUES (?,?,?,?)").arg(kind.table));
        for (int i = 1; i < equal; ++i)
            keep.add(wholeId).add(partId).add(drop.xs).add(drop.sl).exec();
        tx.commit();
        return Outcome::done();
    } catch (const DbError& e) {
        return MasterData::dbFailure(e);
    }
}

Outcome post(Db& db, const Session& who, const RecipeKind& kind, qint64 wholeId, Decimal4 quantity)
{
    // All refusals are checked before the transaction opens, except the recipe and goods-row
    // checks, which need reads.
    if (Outcome r = mayOpen(kind, who); !r.ok)
        return r;
    if (wholeId <= 0)
        return Outcome::refused(kind.wholeEmpty, QStringLiteral("txm1"));
    if (quantity.isZero())
        return Outcome::refused(kind.quantityZero, QStringLiteral("sl1"));
    try {
        WriteTransaction tx(db);
        const QList<Row> rows = rowsOf(db, kind, wholeId);
        if (rows.isEmpty())
            return Outcome::refused(InventoryMsg::NoParts);
        // A whole item deleted meanwhile: nothing is moved.
        if (!moveStock(db, wholeId, kind.wholeSign > 0 ? quantity : -quantity))
            return Outcome::refused(kind.wholeEmpty, QStringLiteral("txm1"));
        // The recipe's sl values are rewritten for this quantity before the parts move.
        writeNeeded(db, kind, wholeId, quantity);
        for (const Row& r : rows) {
            // Uses xs from the rows read before the rewrite. For example, xs 2 and quantity 10
            // take 20 off the part in assembly and add 20 in disassembly.
            const Decimal4 sl = quantity * r.xs;
            moveStock(db, r.spid2, kind.wholeSign > 0 ? -sl : sl); // a vanished part is skipped
        }
        // Only this commit makes the stock moves and sl rewrites permanent.
        tx.commit();
        return Outcome::done();
    } catch (const DbError& e) {
        return MasterData::dbFailure(e);
    } catch (const Decimal4::RangeError& e) {
        return Outcome::refused(QString::fromUtf8(e.what()), QStringLiteral("sl1"));
    }
}

} // namespace Recipes
