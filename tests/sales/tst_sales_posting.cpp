#include "../documents/DocTestKit.h"

using namespace kit;

class TestSalesPosting : public QObject
{
    Q_OBJECT
    const DocumentKind& R = DocumentKind::retail();
    const DocumentKind& W = DocumentKind::wholesale();
    FixedClock clock;

private slots:
    // Lines 3 and -1 of one item (stock 10, cost 5): stock 8 / 40.00, two ledger rows with
    // cost and gross profit.
    void saleAndReturnLines()
    {
        TestDb t;
        addGoods(t.db(), {"G1", "水泥", "包", "10", "50", "5", "4", "8"});
        const Outcome r = document(t.db(), R, clock, {{"G1", "3", nullptr}, {"G1", "-1", nullptr}},
                                   SaveAction::Finish, "散客");
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(r.detail.startsWith("XSD20261212"));
        QCOMPARE(stock(t.db(), "G1"), QString("8 40.00 5.00"));
        Query q(t.db(), "SELECT sl, jg, je, cbjg, cbje, maoli, kh, jsr FROM xsfx ORDER BY id");
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QString("%1 %2 %3 %4 %5 %6 %7").arg(q.number("sl").toPlain(), q.number("jg").toFixed2(),
                                                        q.number("je").toFixed2(), q.number("cbjg").toFixed2(),
                                                        q.number("cbje").toFixed2(), q.number("maoli").toFixed2(),
                                                        q.text("kh"));
        QCOMPARE(rows, QStringList({"3 8.00 24.00 5.00 15.00 9.00 散客", "-1 8.00 -8.00 5.00 -5.00 -3.00 散客"}));
        // Received in full: one receipt for the receivable 16.
        QCOMPARE(count(t.db(), "SELECT je FROM skfx WHERE bz='零售业务'"), 160000);
    }

    void receipts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("je");
        QTest::addColumn<QString>("bz");
        QTest::addColumn<QString>("qk");
        QTest::newRow("retail on credit") << "retail" << "10" << "0" << 0 << "" << "" << "100.00";
        QTest::newRow("retail refund -30") << "retail" << "-3" << "-30" << 1 << "-30.00" << "零售业务" << "0.00";
        QTest::newRow("wholesale in part") << "wholesale" << "10" << "70" << 1 << "70.00" << "批发业务" << "30.00";
    }
    void receipts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sl);
        QFETCH(QString, paid);
        QFETCH(int, rows);
        QFETCH(QString, je);
        QFETCH(QString, bz);
        QFETCH(QString, qk);
        TestDb t;
        addGoods(t.db(), {"G1", "水泥", "包", "10", "50", "5", "4", "10", "10"});
        const QByteArray s = sl.toUtf8();
        const Outcome r = document(t.db(), *DocumentKind::byCode(kind), clock, {{"G1", s.constData(), nullptr}},
                                   SaveAction::Finish, "王五", *Decimal4::parse(paid));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM skfx"), rows);
        if (rows) {
            Query q(t.db(), "SELECT je, bz, kh, shbj FROM skfx");
            q.exec();
            QVERIFY(q.next());
            QCOMPARE(q.number("je").toFixed2(), je);
            QCOMPARE(q.text("bz"), bz);
            QCOMPARE(q.text("kh"), QString("王五"));
            QCOMPARE(q.text("shbj"), QString("已审核"));
        }
        QCOMPARE(Decimal4::fromRaw(count(t.db(), "SELECT qk FROM xsglz")).toFixed2(), qk);
    }

    // Un-audit gives the stock back and removes every receipt, later ones too; finishing again
    // restores the same stock as before the un-audit.
    void unauditThenFinishAgain()
    {
        TestDb t;
        addGoods(t.db(), {"G1", "水泥", "包", "10", "50", "5", "4", "8"});
        addGoods(t.db(), {"G2", "砂子", "吨", "1", "3", "3", "2", "7.5"});
        const Outcome r = document(t.db(), R, clock, {{"G1", "3", nullptr}, {"G2", "2", nullptr}},
                                   SaveAction::Finish, "散客", d("20"));
        QVERIFY(r.ok);
        const QString g1 = stock(t.db(), "G1"), g2 = stock(t.db(), "G2");
        QCOMPARE(g2, QString("-1 -3.00 3.00"));
        Query(t.db(), QString("INSERT INTO skfx (rq, dh, kh, je, jsr, bz, shbj) VALUES "
                              "('2026-12-14','%1','散客',100000,'李四','','已审核')").arg(r.detail)).exec();
        QVERIFY(unauditDocument(t.db(), R, r.detail).ok);
        QCOMPARE(stock(t.db(), "G1"), QString("10 50.00 5.00"));
        QCOMPARE(stock(t.db(), "G2"), QString("1 3.00 3.00"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM skfx"), 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM xsfx"), 0);
        QCOMPARE(unauditDocument(t.db(), R, r.detail).message, QString("本单据已经反审！"));

        QVERIFY(openHeld(t.db(), R, r.detail).ok);
        const auto h = readHeader(t.db(), R, r.detail);
        DocumentDraft again{r.detail, true, h->rq, h->party, h->jsr, h->bz, h->yhe, h->paid, 0, {}, {}};
        const Outcome f = saveDocument(t.db(), R, again, SaveAction::Finish, clerk(), clock);
        QVERIFY2(f.ok, qPrintable(f.message));
        QCOMPARE(stock(t.db(), "G1"), g1);
        QCOMPARE(stock(t.db(), "G2"), g2);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM skfx"), 1);
    }

    // A line whose goods left the catalogue: a "未知" row at the line's cost, stock = -quantity;
    // its un-audit uses that row.
    void unknownGoodsAtCost()
    {
        TestDb t;
        addGoods(t.db(), {"G1", "水泥", "包", "10", "65", "6.5", "4", "8"});
        const Outcome n = startDocument(t.db(), R, clock);
        const auto g = lookupCode(t.db(), R, "G1");
        QVERIFY(addLine(t.db(), R, n.detail, {g->txm, g->ppgg, g->dw, d("3"), g->price, g->kcjg}).ok);
        Query(t.db(), "DELETE FROM sp").exec();
        DocumentDraft draft{n.detail, false, clock.today(), "散客", "李四", "", {}, {}, 0, {}, {}};
        const Outcome r = saveDocument(t.db(), R, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY2(r.ok, qPrintable(r.message));
        Query q(t.db(), "SELECT lb, kcsl, kcjg, kcje FROM sp");
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.text("lb"), QString("未知"));
        QCOMPARE(q.number("kcsl").toPlain(), QString("-3"));
        QCOMPARE(q.number("kcjg").toFixed2(), QString("6.50"));
        QCOMPARE(q.number("kcje").toFixed2(), QString("-19.50"));
        QVERIFY(unauditDocument(t.db(), R, r.detail).ok);
        QCOMPARE(stock(t.db(), "G1"), QString("0 0.00 6.50"));
    }

    // Un-audit of a sale whose goods vanished altogether: a "未知" row with the quantity back in
    // at the line's cost, that cost also its purchase price.
    void unauditCreatesUnknownRowAtCost()
    {
        TestDb t;
        addGoods(t.db(), {"G1", "水泥", "包", "10", "65", "6.5", "4", "8"});
        const Outcome r = document(t.db(), R, clock, {{"G1", "3", nullptr}});
        QVERIFY2(r.ok, qPrintable(r.message));
        Query(t.db(), "DELETE FROM sp").exec();
        QVERIFY(unauditDocument(t.db(), R, r.detail).ok);
        Query q(t.db(), "SELECT lb, jj, kcsl, kcjg, kcje FROM sp");
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.text("lb"), QString("未知"));
        QCOMPARE(q.number("jj").toFixed2(), QString("6.50"));
        QCOMPARE(q.number("kcsl").toPlain(), QString("3"));
        QCOMPARE(q.number("kcjg").toFixed2(), QString("6.50"));
        QCOMPARE(q.number("kcje").toFixed2(), QString("19.50"));
        QVERIFY(!q.next());
    }

    // The cost of a line is the unit cost when the line was made, not at posting.
    void costTakenWhenLineIsMade()
    {
        TestDb t;
        const qint64 id = addGoods(t.db(), {"G1", "水泥", "包", "10", "60", "6", "4", "10"});
        const Outcome n = startDocument(t.db(), R, clock);
        const Outcome line = addPickedGoods(t.db(), R, n.detail, id);
        QVERIFY(line.ok);
        const QList<DocumentLine> ls = documentLines(t.db(), R, n.detail, false);
        QCOMPARE(ls.size(), 1);
        QCOMPARE(ls[0].sl.toPlain(), QString("1"));
        QCOMPARE(ls[0].je.toFixed2(), QString("10.00"));
        QCOMPARE(ls[0].cbjg.toFixed2(), QString("6.00"));
        QCOMPARE(ls[0].maoli.toFixed2(), QString("4.00"));
        Query(t.db(), "UPDATE sp SET kcjg=70000").exec();
        DocumentDraft draft{n.detail, false, clock.today(), "散客", "李四", "", {}, {}, 0, {}, {}};
        QVERIFY(saveDocument(t.db(), R, draft, SaveAction::Finish, clerk(), clock).ok);
        QCOMPARE(count(t.db(), "SELECT cbjg FROM xsfx"), 60000);
        QCOMPARE(stock(t.db(), "G1"), QString("9 63.00 7.00")); // stock moves at today's cost
    }
};

QTEST_GUILESS_MAIN(TestSalesPosting)
#include "tst_sales_posting.moc"
