/*
 * Posts sales documents through the documents API against a test database, with no window. It then
 * checks stock, the ledger rows in xsfx and the receipts in skfx. A fixed clock keeps the day
 * constant. Amounts read back raw are integers scaled by 10000, as 160000 for 16 and 60000 for
 * 6.00 show.
 */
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
        // Three units sold and one returned, both at G1's price 8: 3 × 8 = 24 with cost 15 and
        // profit 9, and the return gives -8, -5 and -3.
        const Outcome r = document(t.db(), R, clock, {{"G1", "3", nullptr}, {"G1", "-1", nullptr}},
                                   SaveAction::Finish, "散客");
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(r.detail.startsWith("XSD20261212"));
        // Stock is 10 − 3 + 1 = 8 at the unchanged unit cost 5, worth 40.00.
        QCOMPARE(stock(t.db(), "G1"), QString("8 40.00 5.00"));
        Query q(t.db(), "SELECT sl, jg, je, cbjg, cbje, maoli, kh, jsr FROM xsfx ORDER BY id");
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QString("%1 %2 %3 %4 %5 %6 %7").arg(q.number("sl").toPlain(), exact2(q.number("jg")),
                                                        exact2(q.number("je")), exact2(q.number("cbjg")),
                                                        exact2(q.number("cbje")), exact2(q.number("maoli")),
                                                        q.text("kh"));
        QCOMPARE(rows, QStringList({"3 8.00 24.00 5.00 15.00 9.00 散客", "-1 8.00 -8.00 5.00 -5.00 -3.00 散客"}));
        // Received in full: one receipt for the receivable 16.
        QCOMPARE(count(t.db(), "SELECT je FROM skfx WHERE bz='零售业务'"), 160000);
    }

    // The cost of a line is the unit cost when the line was made, not at posting.
    void costTakenWhenLineIsMade()
    {
        TestDb t;
        const qint64 id = addGoods(t.db(), {"G1", "水泥", "包", "10", "60", "6", "4", "10"});
        const Outcome n = startDocument(t.db(), R, clock);
        // Picking the goods adds one unit at price 10 and records on the line the cost 6 and
        // profit 4 current at that moment.
        const Outcome line = addPickedGoods(t.db(), R, n.detail, id);
        QVERIFY(line.ok);
        const QList<DocumentLine> ls = documentLines(t.db(), R, n.detail, false);
        QCOMPARE(ls.size(), 1);
        QCOMPARE(ls[0].sl.toPlain(), QString("1"));
        QCOMPARE(exact2(ls[0].je), QString("10.00"));
        QCOMPARE(exact2(ls[0].cbjg), QString("6.00"));
        QCOMPARE(exact2(ls[0].maoli), QString("4.00"));
        // The unit cost rises to 7.00 between making the line and saving it.
        Query(t.db(), "UPDATE sp SET kcjg=70000").exec();
        DocumentDraft draft{n.detail, false, clock.today(), "散客", "李四", "", {}, {}, 0, {}, {}};
        QVERIFY(saveDocument(t.db(), R, draft, SaveAction::Finish, clerk(), clock).ok);
        // The ledger keeps the recorded 6.00, while the stock of 10 − 1 = 9 is valued at the new
        // 7.00, giving 63.00.
        QCOMPARE(count(t.db(), "SELECT cbjg FROM xsfx"), 60000);
        QCOMPARE(stock(t.db(), "G1"), QString("9 63.00 7.00")); // stock moves at today's cost
    }
};

QTEST_GUILESS_MAIN(TestSalesPosting)
#include "tst_sales_posting.moc"
