/*
 * Posts purchase documents through the DocTestKit helpers and checks the goods' stock afterwards
 * as "quantity value cost" strings. Each test builds its own TestDb and adds goods with opening
 * stock. It then saves documents with positive lines for buying and negative lines for returning,
 * holds or un-audits some, and compares the moving-average results and the cgfx rows. P and clock
 * are shared by all tests; only the database is new each time.
 */
#include "../documents/DocTestKit.h"

using namespace kit;

class TestPurchasePosting : public QObject
{
    Q_OBJECT
    const DocumentKind& P = DocumentKind::purchase();
    FixedClock clock;

private slots:
    // Stock 10 / 100.00 / 10.00 through a purchase, a return, the purchase's un-audit and the
    // return of the rest: each step's quantity, value and unit cost.
    void workedExample()
    {
        TestDb t;
        addGoods(t.db(), {"SN425", "水泥425", "包", "10", "100", "10", "12"});
        const Outcome buy = document(t.db(), P, clock, {{"SN425", "5", "12"}});
        QVERIFY2(buy.ok, qPrintable(buy.message));
        // 10/100 plus 5 at 12: 15 units, 100 + 60 = 160, and 160 / 15 = 10.666…, shown as 10.67.
        QCOMPARE(stock(t.db(), "SN425"), QString("15 160.00 10.67"));
        const Outcome ret = document(t.db(), P, clock, {{"SN425", "-3", "12"}});
        QVERIFY2(ret.ok, qPrintable(ret.message));
        // Returning 3 at 12: 12 units, 160 − 36 = 124, and 124 / 12 = 10.33.
        QCOMPARE(stock(t.db(), "SN425"), QString("12 124.00 10.33"));
        const Outcome un = unauditDocument(t.db(), P, buy.detail);
        QVERIFY2(un.ok, qPrintable(un.message));
        // The un-audit takes the purchase's 5 at 12 back out: 7 units, 124 − 60 = 64, and 64 / 7 =
        // 9.14.
        QCOMPARE(stock(t.db(), "SN425"), QString("7 64.00 9.14"));
        QVERIFY(document(t.db(), P, clock, {{"SN425", "-7", "10"}}).ok);
        // Returning the last 7 empties the stock: the value drops to 0 regardless of the line
        // price of 10, and the cost stays at 9.14.
        QCOMPARE(stock(t.db(), "SN425"), QString("0 0.00 9.14"));
        // Ledger: the un-audited purchase left cgfx; the two returns remain.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx"), 2);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx WHERE dh=?", {buy.detail}), 0);
    }

    void movingAverageRules_data()
    {
        QTest::addColumn<QString>("kcsl");
        QTest::addColumn<QString>("kcje");
        QTest::addColumn<QString>("kcjg");
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("jg");
        QTest::addColumn<QString>("expected");
        QTest::newRow("negative stock back to positive, value 0 before the rules")
            << "-2" << "-20" << "10" << "4" << "5" << "2 20.00 10.00";
        QTest::newRow("unit price 0 keeps the value, lowers the cost")
            << "10" << "100" << "10" << "5" << "0" << "15 100.00 6.67";
        QTest::newRow("empty stock takes the line's cost")
            << "0" << "0" << "0" << "3" << "2.5" << "3 7.50 2.50";
        QTest::newRow("quantity back to zero clears the value, keeps the cost")
            << "-4" << "-30" << "7.5" << "4" << "9" << "0 0.00 7.50";
        QTest::newRow("half-to-even quotient then half away: 100/3")
            << "0" << "0" << "0" << "3" << "33.33" << "3 99.99 33.33";
        QTest::newRow("value 0 before the rules, rebuilt in cents: 0.15 x 0.5")
            << "-1" << "-0.15" << "0.15" << "1.5" << "0.1" << "0.5 0.08 0.15";
        QTest::newRow("cost rounds half away from zero: 0.125")
            << "0" << "0" << "0" << "8" << "0.125" << "8 1.04 0.13";
    }
    void movingAverageRules()
    {
        QFETCH(QString, kcsl);
        QFETCH(QString, kcje);
        QFETCH(QString, kcjg);
        QFETCH(QString, sl);
        QFETCH(QString, jg);
        QFETCH(QString, expected);
        TestDb t;
        // addGoods and document take const char*, so the UTF-8 arrays are held in locals that
        // outlive both calls.
        const QByteArray a = kcsl.toUtf8(), b = kcje.toUtf8(), c = kcjg.toUtf8();
        const QByteArray s = sl.toUtf8(), p = jg.toUtf8();
        addGoods(t.db(), {"G1", "钢管", "根", a.constData(), b.constData(), c.constData(), "1"});
        const Outcome r = document(t.db(), P, clock, {{"G1", s.constData(), p.constData()}});
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(stock(t.db(), "G1"), expected);
    }

    // A line whose goods were renamed after it was staged files a "未知" row at posting, and
    // its un-audit takes the stock out of that same row.
    void unknownGoodsRow()
    {
        TestDb t;
        addGoods(t.db(), {"G1", "钢管", "根", "10", "100", "10", "10"});
        const Outcome n = startDocument(t.db(), P, clock);
        const auto g = lookupCode(t.db(), P, "G1");
        // The line is staged with the goods' ppgg as it was before the rename.
        QVERIFY(addLine(t.db(), P, n.detail, {g->txm, g->ppgg, g->dw, d("4"), d("9"), {}}).ok);
        // Renames every sp row, so no goods row matches the staged line any more.
        Query(t.db(), "UPDATE sp SET ppgg='钢管Φ20'").exec();
        DocumentDraft draft{n.detail, false, clock.today(), "东方建材", "李四", "", {}, {}, 0, {}, {}};
        const Outcome r = saveDocument(t.db(), P, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY2(r.ok, qPrintable(r.message));
        Query q(t.db(), "SELECT lb, ppgg, kcsl, kcje, kcjg FROM sp ORDER BY id");
        q.exec();
        QVERIFY(q.next());
        // In id order, the original row comes first and the row filed at posting second.
        QCOMPARE(q.number("kcsl").toPlain(), QString("10")); // the renamed row is untouched
        QVERIFY(q.next());
        QCOMPARE(q.text("lb"), QString("未知"));
        QCOMPARE(q.text("ppgg"), QString("钢管"));
        QCOMPARE(q.number("kcsl").toPlain(), QString("4"));
        // 4 × 9 = 36.00, with the cost 9.00 taken from the line.
        QCOMPARE(exact2(q.number("kcje")), QString("36.00"));
        QCOMPARE(exact2(q.number("kcjg")), QString("9.00"));
        QVERIFY(unauditDocument(t.db(), P, r.detail).ok);
        // The un-audit keeps the 未知 row, so sp still has two rows.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM sp"), 2);
        QCOMPARE(count(t.db(), "SELECT kcsl FROM sp WHERE lb='未知'"), 0);
    }

    // Golden fixture: a few documents over two goods items, one of them held, one un-audited.
    void goldenStockTable()
    {
        TestDb t;
        addGoods(t.db(), {"A", "水泥", "包", "10", "100", "10", "11"});
        addGoods(t.db(), {"B", "砂子", "吨", "0", "0", "0", "80"});
        QVERIFY(document(t.db(), P, clock, {{"A", "20", "13"}, {"B", "2.5", nullptr}}).ok);
        // Saved with SaveAction::Hold; the stock table below shows A was left unchanged by it.
        QVERIFY(document(t.db(), P, clock, {{"A", "-5", "10"}}, SaveAction::Hold).ok);
        const Outcome third = document(t.db(), P, clock, {{"B", "1", "100"}, {"A", "1", "0"}});
        QVERIFY(third.ok);
        QVERIFY(document(t.db(), P, clock, {{"B", "-0.5", "90"}}).ok);
        // Undoes the third document's +1 at 100 on B and +1 at 0 on A.
        QVERIFY(unauditDocument(t.db(), P, third.detail).ok);
        // A: 10/100 +20@13 -> 30/360 (12.00); held return ignored; +1@0 then back.
        // B: +2.5@80 -> 200 (80.00); +1@100 -> 3.5/300 (85.71); -0.5@90 -> 3/255 (85.00);
        //    un-audit -1/-100 -> 2/155 (77.50).
        Query q(t.db(), "SELECT txm, kcsl, kcje, kcjg FROM sp ORDER BY id");
        q.exec();
        QStringList table;
        while (q.next())
            table << QString("%1 %2 %3 %4").arg(q.text("txm"), q.number("kcsl").toPlain(),
                                                exact2(q.number("kcje")), exact2(q.number("kcjg")));
        QCOMPARE(table, QStringList({"A 30 360.00 12.00", "B 2 155.00 77.50"}));
        // Three rows: two for the first document's lines and one for the fourth's. The held and
        // the un-audited documents add none.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx"), 3);
    }
};

QTEST_GUILESS_MAIN(TestPurchasePosting)
#include "tst_purchase_posting.moc"
