/*
 * Runs GUI-less tests of the inventory rules: price hiding in stock lists and prints, zeroing
 * stock, unit conversion, lookup by code, assembly and disassembly recipes, and statistics stacked
 * over ledger tables. Each slot makes a fresh TestDb, seeds goods through InventoryKit, and calls
 * the Inventory, Recipes or Statistics functions. It checks each returned Outcome's message and
 * field, and reads stock back with stockOf. rowsOf executes the SQL that a list function returns
 * and flattens each row into text. inTableOrder makes recipe row order comparable when the rows
 * come from a server.
 */
#include "InventoryKit.h"

#include "core/Schema.h"
#include "inventory/InventoryMessages.h"
#include "inventory/Recipes.h"
#include "inventory/Statistics.h"
#include "inventory/StockList.h"
#include "printing/PrintForms.h"

using namespace inv;

namespace {

// Every row of a list query, each row its cells joined by spaces (numbers plain, NULL empty).
QStringList rowsOf(const Db& db, const Inventory::ListQuery& q, const QStringList& fields);
// Converts a ListDescriptor into a ListQuery carrying its built SQL, its args and its caption
// table, then defers to the main overload.
QStringList rowsOf(const Db& db, const ListDescriptor& d, const QStringList& fields)
{
    return rowsOf(db, Inventory::ListQuery{d.sql(), d.args, d.captionTable}, fields);
}
// Binds the args in order and renders NULL as ∅. A field is read as a raw Decimal4 integer shown
// plain when Schema marks it as a number for the caption table, and also when it is kc. Every
// other field is shown as text.
QStringList rowsOf(const Db& db, const Inventory::ListQuery& q, const QStringList& fields)
{
    Query r(db, q.sql);
    for (const QVariant& a : q.args)
        r.add(a);
    r.exec();
    QStringList out;
    while (r.next()) {
        QStringList cells;
        for (const QString& f : fields) {
            const QVariant v = r.value(f);
            if (v.isNull())
                cells << "∅";
            else if (Schema::kind(q.captionTable, f) == Schema::Kind::Number || f == "kc")
                cells << Decimal4::fromRaw(v.toLongLong()).toPlain();
            else
                cells << v.toString();
        }
        out << cells.join(' ');
    }
    return out;
}

} // namespace

class TestInventory : public QObject
{
    Q_OBJECT
    // Recipe rows have no key: the file lists them in table order, the server in an order of its
    // own (posting does not depend on it). On the server the rows are compared as a set.
    static QStringList inTableOrder(const TestDb& t, QStringList rows)
    {
        // On a server, the rows are sorted alphabetically and then stable-sorted so that rows
        // starting with ∅ come first, keeping the alphabetical order otherwise. Expected lists
        // must be written in that order to match on both backends.
        if (t.onServer()) {
            rows.sort();
            std::stable_sort(rows.begin(), rows.end(), [](const QString& a, const QString& b) {
                return a.startsWith(QStringLiteral("∅")) && !b.startsWith(QStringLiteral("∅"));
            });
        }
        return rows;
    }

private slots:
    // Without the price right the unit cost and the value never leave the database: not in the
    // rows of any listing, not in the totals, not in a print.
    void priceRightHidesPricesInTheRows()
    {
        TestDb t;
        goods(t.db(), "A1", "水泥", "包", "10", "5");
        goods(t.db(), "B1", "砂子", "吨", "-2", "3", "砂石");
        for (const auto& filter : {MasterData::SqlFilter{}, Goods::categoryWhere("水泥"),
                                   Goods::where({"", "1", "", Goods::StockFilter::All})}) {
            const auto hidden = Inventory::stockList(t.db(), filter, noRights());
            for (const QString& row : rowsOf(t.db(), hidden, {"kcjg", "kcje"}))
                QCOMPARE(row, QString("∅ ∅"));
            // Without the price right, the totals carry no value at all rather than a zero value.
            QVERIFY(!Inventory::stockTotals(t.db(), filter, noRights()).value);
        }
        const auto shown = Inventory::stockList(t.db(), {}, pricesAndZero());
        // 10 × 5 = 50 for A1 and −2 × 3 = −6 for B1. B1 is listed first.
        QCOMPARE(rowsOf(t.db(), shown, {"txm", "kcsl", "kcjg", "kcje"}), (QStringList{"B1 -2 3 -6", "A1 10 5 50"}));
        const auto totals = Inventory::stockTotals(t.db(), {}, pricesAndZero());
        // Quantity total is 10 + (−2) = 8, and value total is 50 − 6 = 44. Negative stock is not
        // skipped.
        QCOMPARE(totals.quantity.toPlain(), QString("8"));
        QCOMPARE(totals.value->toPlain(), QString("44"));

        const Print::PrintRows rows = Print::PrintRows::fromTable({"txm"}, {{"A1"}});
        Print::PrintJob job;
        // Asking for a priced print without the right is refused. Asking for an unpriced print
        // succeeds with form TFdykcfx2, which has no cost or value fields.
        QCOMPARE(Inventory::stockPrintJob(t.db(), noRights(), true, rows, {}, &job).message, InventoryMsg::NoPricePrint);
        QVERIFY(Inventory::stockPrintJob(t.db(), noRights(), false, rows, {d("8"), std::nullopt}, &job).ok);
        QCOMPARE(job.form.name, QString("TFdykcfx2"));
        QVERIFY(!job.form.fieldNames().contains("kcje") && !job.form.fieldNames().contains("kcjg"));
        QVERIFY(!job.values.contains("kcje"));
        // Even with both rights, empty print rows are refused with NothingToPrint.
        QCOMPARE(Inventory::stockPrintJob(t.db(), pricesAndZero(), true, Print::PrintRows{}, {}, &job).message,
                 InventoryMsg::NothingToPrint);
    }

    void emptyShopTotalsAreZero()
    {
        TestDb t;
        const auto totals = Inventory::stockTotals(t.db(), {}, pricesAndZero());
        QCOMPARE(totals.quantity.toPlain(), QString("0"));
        QCOMPARE(totals.value->toPlain(), QString("0"));
    }

    void zeroingTouchesOnlyTheListedRows()
    {
        TestDb t;
        const qint64 a = goods(t.db(), "A1", "水泥", "包", "10", "5");
        const qint64 b = goods(t.db(), "B1", "砂子", "吨", "4", "3", "砂石");
        // ShowStockPrices alone is not enough to zero stock, and an empty id list is refused
        // before anything changes.
        QCOMPARE(Inventory::zeroStock(t.db(), withRights({Rights::ShowStockPrices}), {a}).message,
                 InventoryMsg::NoZeroRight);
        QCOMPARE(Inventory::zeroStock(t.db(), pricesAndZero(), {}).message, InventoryMsg::NothingToZero);
        QCOMPARE(stockOf(t.db(), a), QString("10 50.00 5.00"));
        // The text 水 matches only A1, so zeroing the listed ids leaves B1 at 4 × 3 = 12.
        const auto listed = Inventory::listedIds(t.db(), Goods::where({"水", "", "", Goods::StockFilter::All}));
        QCOMPARE(listed, QList<qint64>{a});
        QVERIFY(Inventory::zeroStock(t.db(), withRights({Rights::ZeroStock}), listed).ok);
        QCOMPARE(stockOf(t.db(), a), QString("0 0.00 5.00")); // the unit cost stays
        QCOMPARE(stockOf(t.db(), b), QString("4 12.00 3.00"));
    }

    void conversionMovesStockAtEachItemsCost()
    {
        TestDb t;
        const qint64 item = goods(t.db(), "GJ", "钢筋", "捆", "10", "5");
        const qint64 target = goods(t.db(), "GJ-G", "钢筋", "根", "4", "0.6");
        // The base is 10 target units per item, and the quantity is 3 items, so 30 target units
        // move. total() gives 10 × 3 = 30.
        Inventory::Conversion c{item, "GJ-G", "钢筋", "根", d("10"), d("3")};
        QCOMPARE(c.total().toFixed2(), QString("30.00"));
        const Outcome r = Inventory::convert(t.db(), pricesAndZero(), c);
        QVERIFY2(r.ok, qPrintable(r.message));
        // The outcome's detail carries the id of the target goods row that received the stock.
        QCOMPARE(r.detail.toLongLong(), target);
        // The item goes from 10 − 3 = 7 at its own cost of 5, giving 35. The target goes from 4 +
        // 30 = 34 at its own cost of 0.6, giving 20.40.
        QCOMPARE(stockOf(t.db(), item), QString("7 35.00 5.00"));
        QCOMPARE(stockOf(t.db(), target), QString("34 20.40 0.60"));
        // Taken out beyond the stock, the item goes negative.
        QVERIFY(Inventory::convert(t.db(), pricesAndZero(), {item, "GJ-G", "钢筋", "根", d("10"), d("9")}).ok);
        QCOMPARE(stockOf(t.db(), item), QString("-2 -10.00 5.00"));
        // The target filter lists exactly the target.
        const auto list = Inventory::stockList(t.db(), Inventory::targetFilter(c), pricesAndZero());
        QCOMPARE(rowsOf(t.db(), list, {"txm", "dw", "kcsl"}), QStringList{"GJ-G 根 124"});
    }

    void conversionIntoGoodsThatNoLongerMatchAddsARow()
    {
        TestDb t;
        const qint64 item = goods(t.db(), "GJ", "钢筋", "捆", "10", "5");
        // No goods row matches this code, name and unit, so a new row is added with 2.5 × 2 = 5
        // units, zero cost and value, and category 未知.
        const Outcome r = Inventory::convert(t.db(), pricesAndZero(), {item, "GJ-X", "钢筋 细", "根", d("2.5"), d("2")});
        QVERIFY(r.ok);
        QCOMPARE(stockOf(t.db(), r.detail.toLongLong()), QString("5 0.00 0.00"));
        QCOMPARE(scalar(t.db(), "SELECT lb FROM sp WHERE id=?", {r.detail.toLongLong()}).toString(), QString("未知"));
    }

    void conversionChecksInOrder_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<bool>("prices");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // Each row leaves every earlier check passing and trips the next one. The expected field
        // names the box a window would focus. An empty field for the price refusal means no box,
        // and close means the window itself.
        QTest::newRow("no price right") << "10" << "" << "根" << "0" << "0" << false << InventoryMsg::NoPriceConvert << "";
        // Stock 0 is reported before the blank name, same unit and zero base that this row also
        // carries.
        QTest::newRow("stock 0 before all") << "0" << "" << "捆" << "0" << "0" << true << InventoryMsg::CurrentStockZero << "close";
        QTest::newRow("no target") << "10" << " " << "捆" << "0" << "0" << true << InventoryMsg::TargetEmpty << "Edit6";
        // " 捆 " counts as the item's own unit 捆, so surrounding spaces are ignored. Likewise a
        // name of " " counts as empty in the row above.
        QTest::newRow("same unit") << "10" << "砖" << " 捆 " << "0" << "0" << true << InventoryMsg::SameUnit << "Edit2";
        QTest::newRow("base 0") << "10" << "砖" << "块" << "0" << "0" << true << InventoryMsg::BaseZero << "Edit8";
        QTest::newRow("quantity 0") << "10" << "砖" << "块" << "2" << "0" << true << InventoryMsg::QuantityZero << "Edit9";
    }
    void conversionChecksInOrder()
    {
        QFETCH(QString, stock);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, base);
        QFETCH(QString, qty);
        QFETCH(bool, prices);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestDb t;
        const qint64 item = goods(t.db(), "GJ", "钢筋", "捆", stock.toUtf8().constData(), "5");
        const QString before = stockOf(t.db(), item);
        const Outcome r = Inventory::convert(t.db(), prices ? pricesAndZero() : noRights(),
                                             {item, "ZT", name, unit, *Decimal4::parse(base), *Decimal4::parse(qty)});
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, field);
        // A refusal leaves the item's stock unchanged and adds no goods row.
        QCOMPARE(stockOf(t.db(), item), before);
        QCOMPARE(kit::count(t.db(), "SELECT count(*) FROM sp"), 1);
    }

    void codeLookUpNeedsExactlyOne()
    {
        TestDb t;
        goods(t.db(), "A1", "水泥", "包", "10", "5");
        goods(t.db(), "D", "砖", "块", "1", "1");
        goods(t.db(), "D", "砖", "千块", "1", "1");
        QCOMPARE(Inventory::goodsByCode(t.db(), "A1")->ppgg, QString("水泥"));
        // D matches two rows and A matches none exactly, so lookup needs one exact code match.
        QVERIFY(!Inventory::goodsByCode(t.db(), "D"));
        QVERIFY(!Inventory::goodsByCode(t.db(), "A"));
    }

    // The recipe W = 2 A + 0.5 B, assembled and then broken up by its own disassembly recipe.
    void assemblyMovesWholeAndParts()
    {
        TestDb t;
        Db& db = t.db();
        const auto& zu = RecipeKind::assembly();
        const qint64 w = goods(db, "W", "整件", "套", "1", "100");
        const qint64 a = goods(db, "A", "零件甲", "个", "30", "2");
        const qint64 b = goods(db, "B", "零件乙", "米", "6", "4");
        // The recipe is 2 A and 0.5 B per W, and adding W as its own part is refused.
        QVERIFY(Recipes::addPart(db, zu, {w, d("1"), a, d("2")}).ok);
        QVERIFY(Recipes::addPart(db, zu, {w, d("1"), b, d("0.5")}).ok);
        QCOMPARE(Recipes::addPart(db, zu, {w, d("1"), w, d("1")}).message, InventoryMsg::PartIsWhole);
        QVERIFY(Recipes::setQuantity(db, zu, w, d("10")).ok);
        // Setting the quantity to 10 fills sl with coefficient × 10, giving 20 and 5, alongside
        // current stock.
        QCOMPARE(rowsOf(db, Recipes::recipeList(db, zu, w), {"txm", "kc", "xs", "sl"}),
                 (QStringList{"A 30 2 20", "B 6 0.5 5"}));
        const Outcome r = Recipes::post(db, pricesAndZero(), zu, w, d("10"));
        QVERIFY2(r.ok, qPrintable(r.message));
        // W rises by 10 to 11 at its own cost of 100, giving 1100. A falls from 30 − 20 = 10, and
        // B from 6 − 5 = 1.
        QCOMPARE(stockOf(db, w), QString("11 1100.00 100.00"));
        QCOMPARE(stockOf(db, a), QString("10 20.00 2.00"));
        QCOMPARE(stockOf(db, b), QString("1 4.00 4.00"));
        // Posting 2.5 moves 5 A and 1.25 B. B goes from 1 − 1.25 = −0.25, valued at −1.00. The
        // recipe's sl is rewritten to the posted quantities.
        QVERIFY(Recipes::post(db, pricesAndZero(), zu, w, d("2.5")).ok);
        QCOMPARE(stockOf(db, w), QString("13.5 1350.00 100.00"));
        QCOMPARE(stockOf(db, a), QString("5 10.00 2.00"));
        QCOMPARE(stockOf(db, b), QString("-0.25 -1.00 4.00")); // short parts go negative
        QCOMPARE(inTableOrder(t, rowsOf(db, Recipes::recipeList(db, zu, w), {"txm", "sl"})),
                 (QStringList{"A 5", "B 1.25"}));

        // Disassembly has its own recipe and moves the other way.
        const auto& chai = RecipeKind::disassembly();
        const qint64 box = goods(db, "BX", "箱", "箱", "5", "24");
        const qint64 p = goods(db, "P", "瓶", "瓶", "0", "2");
        QVERIFY(Recipes::addPart(db, chai, {box, d("1"), p, d("12")}).ok);
        // Disassembly moves the other way. 2 boxes leave (5 → 3), and 2 × 12 = 24 bottles arrive,
        // at the bottle's cost of 2, giving 48.
        QVERIFY(Recipes::post(db, pricesAndZero(), chai, box, d("2")).ok);
        QCOMPARE(stockOf(db, box), QString("3 72.00 24.00"));
        QCOMPARE(stockOf(db, p), QString("24 48.00 2.00"));
        QCOMPARE(rowsOf(db, Recipes::recipeList(db, chai, box), {"txm", "sl"}), QStringList{"P 24"});
        // Recipes are kept per kind, so W has no disassembly recipe.
        QVERIFY(rowsOf(db, Recipes::recipeList(db, chai, w), {"txm"}).isEmpty());
    }

    void addPartChecksInOrder_data()
    {
        // whole and part choose an id: 1 is W, 2 is A, 9 is an id no row has, and 0 is id 0. The
        // rows trip the checks in the order whole, quantity, part, part-is-whole, coefficient.
        QTest::addColumn<int>("whole"); // 0 none, 1 W, 9 gone
        QTest::addColumn<QString>("qty");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("coef");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        const auto& k = RecipeKind::disassembly();
        QTest::newRow("no whole") << 0 << "0" << 0 << "0" << k.wholeEmpty << "txm1";
        QTest::newRow("vanished whole") << 9 << "1" << 2 << "1" << k.wholeEmpty << "txm1";
        QTest::newRow("quantity 0") << 1 << "0" << 0 << "0" << k.quantityZero << "sl1";
        QTest::newRow("no part") << 1 << "1" << 0 << "0" << k.partEmpty << "txm2";
        QTest::newRow("part is whole") << 1 << "1" << 1 << "0" << InventoryMsg::PartIsWhole << "txm2";
        QTest::newRow("coefficient 0") << 1 << "1" << 2 << "0" << k.coefZero << "xs2";
    }
    void addPartChecksInOrder()
    {
        QFETCH(int, whole);
        QFETCH(QString, qty);
        QFETCH(int, part);
        QFETCH(QString, coef);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestDb t;
        const qint64 w = goods(t.db(), "W", "整件", "套", "1", "1");
        const qint64 a = goods(t.db(), "A", "零件", "个", "1", "1");
        auto idOf = [&](int n) { return n == 1 ? w : n == 2 ? a : n == 9 ? a + 100 : 0; };
        const Outcome r = Recipes::addPart(t.db(), RecipeKind::disassembly(),
                                           {idOf(whole), *Decimal4::parse(qty), idOf(part), *Decimal4::parse(coef)});
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, field);
        // No refusal writes a recipe row.
        QCOMPARE(kit::count(t.db(), "SELECT count(*) FROM chai"), 0);
    }

    void postingRefusalsChangeNothing()
    {
        TestDb t;
        Db& db = t.db();
        const auto& zu = RecipeKind::assembly();
        const qint64 w = goods(db, "W", "整件", "套", "1", "1");
        const qint64 a = goods(db, "A", "零件", "个", "1", "1");
        // No parts, no whole, zero quantity and a missing price right are each refused with their
        // own message.
        QCOMPARE(Recipes::post(db, pricesAndZero(), zu, w, d("1")).message, InventoryMsg::NoParts);
        QCOMPARE(Recipes::post(db, pricesAndZero(), zu, 0, d("1")).message, zu.wholeEmpty);
        QCOMPARE(Recipes::post(db, pricesAndZero(), zu, w, d("0")).message, zu.quantityZero);
        QCOMPARE(Recipes::post(db, noRights(), zu, w, d("1")).message, InventoryMsg::NoPriceAssemble);
        QVERIFY(Recipes::addPart(db, zu, {w, d("1"), a, d("1")}).ok);
        // A whole item deleted since it was chosen: refused, the parts untouched.
        db.exec(QStringLiteral("DELETE FROM sp WHERE id=%1").arg(w));
        QCOMPARE(Recipes::post(db, pricesAndZero(), zu, w, d("1")).message, zu.wholeEmpty);
        QCOMPARE(stockOf(db, a), QString("1 1.00 1.00"));
    }

    void vanishedPartIsListedEmptyAndSkipped()
    {
        TestDb t;
        Db& db = t.db();
        const auto& zu = RecipeKind::assembly();
        const qint64 w = goods(db, "W", "整件", "套", "0", "10");
        const qint64 a = goods(db, "A", "零件甲", "个", "5", "1");
        const qint64 gone = goods(db, "G", "零件乙", "个", "5", "1");
        QVERIFY(Recipes::addPart(db, zu, {w, d("1"), gone, d("1")}).ok);
        QVERIFY(Recipes::addPart(db, zu, {w, d("1"), a, d("2")}).ok);
        db.exec(QStringLiteral("DELETE FROM sp WHERE id=%1").arg(gone));
        // The deleted part still lists, with ∅ code and stock but its coefficient of 1.
        QCOMPARE(inTableOrder(t, rowsOf(db, Recipes::recipeList(db, zu, w), {"txm", "kc", "xs"})),
                 (QStringList{"∅ ∅ 1", "A 5 2"}));
        // Posting 2 adds 2 W (value 2 × 10 = 20) and takes 2 × 2 = 4 A from 5. The vanished part
        // is skipped and the post still succeeds.
        QVERIFY(Recipes::post(db, pricesAndZero(), zu, w, d("2")).ok);
        QCOMPARE(stockOf(db, w), QString("2 20.00 10.00"));
        QCOMPARE(stockOf(db, a), QString("1 1.00 1.00"));
    }

    void removingAPartTouchesOnlyThatRow()
    {
        TestDb t;
        Db& db = t.db();
        const auto& zu = RecipeKind::assembly();
        const qint64 w1 = goods(db, "W1", "整件一", "套", "0", "1");
        const qint64 w2 = goods(db, "W2", "整件二", "套", "0", "1");
        const qint64 a = goods(db, "A", "零件甲", "个", "0", "1");
        const qint64 b = goods(db, "B", "零件乙", "个", "0", "1");
        QVERIFY(Recipes::addPart(db, zu, {w1, d("1"), a, d("2")}).ok);
        QVERIFY(Recipes::addPart(db, zu, {w1, d("1"), b, d("1")}).ok);
        QVERIFY(Recipes::addPart(db, zu, {w1, d("1"), a, d("3")}).ok); // the same part twice
        QVERIFY(Recipes::addPart(db, zu, {w2, d("1"), a, d("2")}).ok);
        QVERIFY(Recipes::addPart(db, RecipeKind::disassembly(), {w1, d("1"), a, d("2")}).ok);
        // Given a coefficient, removal deletes only the A row with coefficient 3. Without one, the
        // next call removes the remaining A row of W1. W2's recipe and W1's disassembly recipe
        // keep their A.
        QVERIFY(Recipes::removePart(db, zu, w1, a, d("3")).ok);
        QCOMPARE(rowsOf(db, Recipes::recipeList(db, zu, w1), {"txm", "xs"}), (QStringList{"A 2", "B 1"}));
        QVERIFY(Recipes::removePart(db, zu, w1, a).ok);
        QCOMPARE(rowsOf(db, Recipes::recipeList(db, zu, w1), {"txm"}), QStringList{"B"});
        QCOMPARE(rowsOf(db, Recipes::recipeList(db, zu, w2), {"txm"}), QStringList{"A"});
        QCOMPARE(rowsOf(db, Recipes::recipeList(db, RecipeKind::disassembly(), w1), {"txm"}), QStringList{"A"});
        QCOMPARE(Recipes::removePart(db, zu, w1, a).message, InventoryMsg::NothingToRemove);
    }

    void statisticsStackTheLedgers()
    {
        TestDb t;
        Db& db = t.db();
        ledger(db, "cgfx", "2026-12-01", "SN", "水泥", "包", "10", "100");
        ledger(db, "xsfx", "2026-12-02", "SN", "水泥", "包", "4", "60");
        ledger(db, "rkfx", "2026-12-03", "SN", "水泥", "包", "-1", "-10");
        ledger(db, "xsfx", "2026-12-05", "GJ", "钢筋", "根", "3", "45");
        ledger(db, "cgfx", "2026-11-01", "ZT", "砖头", "块", "7", "7"); // outside the range below
        const QStringList f = Statistics::fields();
        auto run = [&](const Statistics::Filter& filter) { return rowsOf(db, Statistics::list(filter), f); };
        // Columns follow Statistics::fields(). The last pair is the balance, cgfx + rkfx − xsfx.
        // For SN, that gives 10 − 1 − 4 = 5 in quantity and 100 − 10 − 60 = 30 in amount. GJ, with
        // only a sale, balances to −3 and −45.
        QCOMPARE(run({}), (QStringList{"GJ 钢筋 根 0 0 3 45 0 0 -3 -45",
                                       "SN 水泥 包 10 100 4 60 -1 -10 5 30",
                                       "ZT 砖头 块 7 7 0 0 0 0 7 7"}));
        // Both ends are inclusive. Dec 1 to Dec 3 keeps SN's three rows and drops GJ (Dec 5) and
        // ZT (Nov 1).
        const Statistics::Filter december{"", true, QDate(2026, 12, 1), QDate(2026, 12, 3)};
        QCOMPARE(run(december), QStringList{"SN 水泥 包 10 100 4 60 -1 -10 5 30"});
        // Within the range, a code or a name match counts; outside it neither does.
        QCOMPARE(run({"GJ", true, QDate(2026, 11, 1), QDate(2026, 12, 31)}), QStringList{"GJ 钢筋 根 0 0 3 45 0 0 -3 -45"});
        // A one-day range on Nov 1 still counts ZT's row on that day.
        QCOMPARE(run({"砖", true, QDate(2026, 11, 1), QDate(2026, 11, 1)}), QStringList{"ZT 砖头 块 7 7 0 0 0 0 7 7"});
        QVERIFY(run({"砖", true, QDate(2026, 11, 2), QDate(2026, 12, 31)}).isEmpty());
        // The text finds codes and names; a second goods row with the same triple is one row.
        ledger(db, "cgfx", "2026-12-02", "SN", "水泥", "包", "1", "10");
        // S matches the code SN only. The extra SN purchase merges into the same row, giving 11
        // and 110, with a balance of 6 and 40.
        QCOMPARE(run({"S", false, {}, {}}), QStringList{"SN 水泥 包 11 110 4 60 -1 -10 6 40"});
        QCOMPARE(run({"钢", false, {}, {}}), QStringList{"GJ 钢筋 根 0 0 3 45 0 0 -3 -45"});
        // Typed characters are taken as they are.
        QVERIFY(run({"%", false, {}, {}}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInventory)
#include "tst_inventory.moc"
