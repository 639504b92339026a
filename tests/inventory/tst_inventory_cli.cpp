/*
 * Drives the inventory command-line tool through kit::cli against a fresh TestDb per test. Each
 * test seeds goods, ledger rows and operators directly, then checks exit codes, tab-separated
 * output, written files and the stock left in the database. A run given an operator name acts as
 * that operator, whose rights are set with Operators::setRights beforehand; runs without a name
 * succeed where those operators are refused. Exit code 1 comes with a lastError message for a
 * refused operation, while code 2 marks an argument value the tool cannot read.
 */
#include "InventoryKit.h"

#include "core/Operators.h"
#include "inventory/InventoryMessages.h"

#include <QFile>

using namespace inv;

class TestInventoryCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { REQUIRE_CLI(); }

    void stockReportHidesPricesWithoutTheRight()
    {
        TestDb t;
        goods(t.db(), "A1", "水泥", "包", "10", "5");
        goods(t.db(), "B1", "砂子", "吨", "-2", "3", "砂石");
        Operators::addOperator(t.db(), "店员", "888");
        Operators::setRights(t.db(), "店员", {Rights::SalesQuery});

        // With no operator named, the report shows both price columns. A1 gives 10 × 5 = 50 and B1
        // gives −2 × 3 = −6, so the total line reads quantity 8 and value 44, and the output is
        // the header, two goods rows and the total.
        const kit::Run all = kit::cli(t, {"report", "stock"});
        QCOMPARE(all.code, 0);
        QStringList lines = all.out.split('\n');
        QCOMPARE(lines.first(), QString("txm\tppgg\tdw\tkcsl\tkcjg\tkcje\txjpf\txjls\tms\tbz\tlb\tid"));
        QCOMPARE(lines.last(), QString("总计\t8\t44"));
        QCOMPARE(lines.size(), 4);

        // The clerk holds only SalesQuery, so kcjg and kcje leave the header. The --kcsl gt0
        // filter drops B1 at −2, leaving one row and a quantity total of 10.
        const kit::Run clerk = kit::cli(t, {"report", "stock", "--kcsl", "gt0"}, {}, "店员");
        QCOMPARE(clerk.code, 0);
        lines = clerk.out.split('\n');
        QCOMPARE(lines.first(), QString("txm\tppgg\tdw\tkcsl\txjpf\txjls\tms\tbz\tlb\tid"));
        QVERIFY(lines.at(1).startsWith("A1\t水泥\t包\t10\t8\t9\t"));
        QCOMPARE(lines.last(), QString("总计\t10")); // the blank value panel ends the line
        // Searching for the price 5 between tabs, and for the value 50 anywhere, confirms that no
        // price or value slipped into another column.
        QVERIFY(!clerk.out.contains("\t5\t") && !clerk.out.contains("50"));

        // Neither the export nor the print carries a price.
        const QString xlsx = t.dir() + "/stock.xlsx";
        QCOMPARE(kit::cli(t, {"export", "report", "stock", "--xlsx", xlsx}, {}, "店员").code, 0);
        const auto cells = readSheet(xlsx);
        QVERIFY(cells.values().contains("库存数量"));
        QVERIFY(!cells.values().contains("库存单价") && !cells.values().contains("库存金额"));
        QVERIFY(!cells.values().contains("5") && !cells.values().contains("50"));
        // Asking for prices in print is refused outright with code 1, while the plain print
        // succeeds for the same clerk.
        const kit::Run priced = kit::cli(t, {"print", "report", "stock", "--with-prices", "--pdf", t.dir() + "/a.pdf"}, {}, "店员");
        QCOMPARE(priced.code, 1);
        QCOMPARE(priced.lastError, InventoryMsg::NoPricePrint);
        QCOMPARE(kit::cli(t, {"print", "report", "stock", "--pdf", t.dir() + "/b.pdf"}, {}, "店员").code, 0);
        // An unreadable --kcsl value is a usage error, code 2, even when no operator is named.
        QCOMPARE(kit::cli(t, {"report", "stock", "--kcsl", "many"}).code, 2);
    }

    void zeroConvertAndRecipes()
    {
        TestDb t;
        const qint64 a = goods(t.db(), "A1", "水泥", "包", "10", "5");
        const qint64 b = goods(t.db(), "B1", "砂子", "吨", "4", "3", "砂石");
        const qint64 g = goods(t.db(), "GJ-G", "钢筋", "根", "4", "0.6");
        Operators::addOperator(t.db(), "店员", "888");
        Operators::setRights(t.db(), "店员", {Rights::ShowStockPrices});

        // ShowStockPrices does not grant zeroing, so the clerk is refused. The same command
        // without an operator zeroes the goods whose category matches 砂, here only B1, and prints
        // the count 1.
        const kit::Run refused = kit::cli(t, {"stock", "zero", "--lb", "砂"}, {}, "店员");
        QCOMPARE(refused.code, 1);
        QCOMPARE(refused.lastError, InventoryMsg::NoZeroRight);
        const kit::Run zeroed = kit::cli(t, {"stock", "zero", "--lb", "砂"});
        QCOMPARE(zeroed.code, 0);
        QCOMPARE(zeroed.out, QString("1"));
        // stockOf reads quantity, value and unit price. Zeroing clears the first two and keeps the
        // price 3.00, and A1 outside the category is untouched.
        QCOMPARE(stockOf(t.db(), b), QString("0 0.00 3.00"));
        QCOMPARE(stockOf(t.db(), a), QString("10 50.00 5.00"));

        // Converting 3 units of A1 at 10 target units each takes A1 from 10 to 7, with value 7 × 5
        // = 35. It adds 30 to GJ-G, 4 → 34, with value 34 × 0.6 = 20.40. The output is the
        // target's id.
        const kit::Run converted = kit::cli(t, {"stock", "convert", QString::number(a), "GJ-G", "10", "3"}, {}, "店员");
        QCOMPARE(converted.code, 0);
        QCOMPARE(converted.out, QString::number(g));
        QCOMPARE(stockOf(t.db(), a), QString("7 35.00 5.00"));
        QCOMPARE(stockOf(t.db(), g), QString("34 20.40 0.60"));
        // B1 was zeroed above, so it has nothing to convert. A target code with no goods gives
        // TargetEmpty.
        const kit::Run zeroStock = kit::cli(t, {"stock", "convert", QString::number(b), "GJ-G", "10", "3"});
        QCOMPARE(zeroStock.code, 1);
        QCOMPARE(zeroStock.lastError, InventoryMsg::CurrentStockZero);
        QCOMPARE(kit::cli(t, {"stock", "convert", QString::number(a), "NONE", "10", "3"}).lastError, InventoryMsg::TargetEmpty);

        const QString w = QString::number(a), p = QString::number(g);
        // The recipe builds one A1 from two GJ-G. Using A1 as its own part is refused.
        QCOMPARE(kit::cli(t, {"recipe", "add", "assembly", w, p, "2"}).code, 0);
        const kit::Run self = kit::cli(t, {"recipe", "add", "assembly", w, w, "2"});
        QCOMPARE(self.lastError, InventoryMsg::PartIsWhole);
        Operators::addOperator(t.db(), "仓管", "888");
        // An operator with no rights at all cannot assemble.
        const kit::Run noRight = kit::cli(t, {"assemble", w, "1"}, {}, "仓管");
        QCOMPARE(noRight.code, 1);
        QCOMPARE(noRight.lastError, InventoryMsg::NoPriceAssemble);
        // Assembling 2.5 wholes adds 2.5 to A1 (7 → 9.5, value 47.50) and takes 2.5 × 2 = 5 GJ-G
        // (34 → 29, value 17.40).
        QCOMPARE(kit::cli(t, {"assemble", w, "2.5"}).code, 0);
        QCOMPARE(stockOf(t.db(), a), QString("9.5 47.50 5.00"));
        QCOMPARE(stockOf(t.db(), g), QString("29 17.40 0.60"));
        // Disassembly has no recipe of its own even though the assembly one exists. Removing the
        // only part leaves assembly with none either, and a non-numeric quantity is code 2.
        QCOMPARE(kit::cli(t, {"disassemble", w, "1"}).lastError, InventoryMsg::NoParts);
        QCOMPARE(kit::cli(t, {"recipe", "remove", "assembly", w, p}).code, 0);
        QCOMPARE(kit::cli(t, {"assemble", w, "1"}).lastError, InventoryMsg::NoParts);
        QCOMPARE(kit::cli(t, {"assemble", w, "x"}).code, 2);
    }

    void statisticsReport()
    {
        TestDb t;
        ledger(t.db(), "cgfx", "2026-12-01", "SN", "水泥", "包", "10", "100");
        ledger(t.db(), "xsfx", "2026-12-02", "SN", "水泥", "包", "4", "60");
        ledger(t.db(), "rkfx", "2026-12-03", "SN", "水泥", "包", "-1", "-10");
        ledger(t.db(), "xsfx", "2026-10-02", "GJ", "钢筋", "根", "2", "20");
        // Each ledger kind feeds its own pair of columns, and ysl = cgsl − xssl + rksl. SN gives
        // 10 − 4 + (−1) = 5 and 100 − 60 − 10 = 30. GJ only sold 2 for 20, so it ends at −2 and
        // −20. Rows come in txm order, and the total line sums them to 3 and 10.
        const kit::Run all = kit::cli(t, {"report", "stats"});
        QCOMPARE(all.code, 0);
        QCOMPARE(all.out.split('\n'), (QStringList{"txm\tppgg\tdw\tcgsl\tcgje\txssl\txsje\trksl\trkje\tysl\tyje",
                                                   "GJ\t钢筋\t根\t0\t0\t2\t20\t0\t0\t-2\t-20",
                                                   "SN\t水泥\t包\t10\t100\t4\t60\t-1\t-10\t5\t30", "总计\t3\t10"}));
        // --from alone: the range up to today (2026-12-12).
        const kit::Run month = kit::cli(t, {"report", "stats", "--from", "2026-11-12", "--goods", "水"});
        QCOMPARE(month.out.split('\n').size(), 3);
        QCOMPARE(month.out.split('\n').last(), QString("总计\t5\t30"));
        QCOMPARE(kit::cli(t, {"print", "report", "stats", "--pdf", t.dir() + "/s.pdf"}).code, 0);
        QCOMPARE(kit::cli(t, {"export", "report", "stats", "--xlsx", t.dir() + "/s.xlsx"}).code, 0);
        // An unknown report name is a usage error.
        QCOMPARE(kit::cli(t, {"report", "nothing"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestInventoryCli)
#include "tst_inventory_cli.moc"
