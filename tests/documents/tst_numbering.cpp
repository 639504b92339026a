/*
 * Tests how document numbers are issued: a kind prefix, the date as yyyyMMdd and a three-digit
 * sequence for that day, such as CGD20261212001. The data-driven case checks that startDocument
 * and the pure nextNumberAfter agree up to the refusal after 999. The other cases check three
 * things. Retail and wholesale keep separate counts. A number given before midnight survives a
 * save after it. A save whose number another copy has already used moves to the next free number.
 */
#include "DocTestKit.h"

using namespace kit;

class TestNumbering : public QObject
{
    Q_OBJECT
    const DocumentKind& P = DocumentKind::purchase();
    const DocumentKind& R = DocumentKind::retail();
    const DocumentKind& W = DocumentKind::wholesale();

    // Writes an audited header straight into the kind's header table, with kdrq also used as rq,
    // so a test can seed the day's last number without going through the document code.
    static void header(Db& db, const DocumentKind& k, const QString& dh, const QString& kdrq)
    {
        Query q(db, QString("INSERT INTO %1 (dh, kdrq, rq, shbj) VALUES (?,?,?,'已审核')").arg(k.headerTable));
        q.add(dh).add(kdrq).add(kdrq).exec();
    }

private slots:
    // Each row gives the day's last existing number and the number expected next; the rows cover
    // the carries 009 to 010 and 099 to 100, and the edge 998 to 999.
    void sequence_data()
    {
        QTest::addColumn<QString>("last"); // empty: no document today
        QTest::addColumn<QString>("next"); // empty: refused
        QTest::newRow("first of the day") << "" << "CGD20261212001";
        QTest::newRow("after 009") << "CGD20261212009" << "CGD20261212010";
        QTest::newRow("after 099") << "CGD20261212099" << "CGD20261212100";
        QTest::newRow("after 998") << "CGD20261212998" << "CGD20261212999";
        QTest::newRow("after 999") << "CGD20261212999" << "";
    }
    void sequence()
    {
        QFETCH(QString, last);
        QFETCH(QString, next);
        TestDb t;
        // If the count ignored the date, this row would make the first number of the 12th come out
        // as 501 instead of 001.
        header(t.db(), P, "CGD20261211500", "2026-12-11"); // yesterday's count is another day's
        if (!last.isEmpty())
            header(t.db(), P, last, "2026-12-12");
        // Ten in the morning on the same date as the seeded rows, so their date part matches
        // today's.
        FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        const Outcome n = startDocument(t.db(), P, clock);
        if (next.isEmpty()) {
            QVERIFY(!n.ok);
            QCOMPARE(n.message, QString("每天录入不可超过999单！"));
        } else {
            QVERIFY2(n.ok, qPrintable(n.message));
            QCOMPARE(n.detail, next);
        }
        // With no document seeded, the sequence 000 is passed so that the expected result is 001,
        // the same as startDocument's.
        const Outcome after = nextNumberAfter(P, last.isEmpty() ? "CGD20261212000" : last, clock.today());
        // A refused result maps to an empty string, which matches the rows that expect a refusal.
        QCOMPARE(after.ok ? after.detail : QString(), next);
    }

    // Retail and wholesale share xsglz but count apart.
    void retailDoesNotMoveWholesale()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "水泥", "包", "100", "500", "5", "4", "8", "7"});
        QStringList retail;
        for (int i = 0; i < 5; ++i) {
            const Outcome r = document(t.db(), R, clock, {{"G1", "1", nullptr}}, SaveAction::Finish, "散客");
            QVERIFY2(r.ok, qPrintable(r.message));
            retail << r.detail;
        }
        // Five finished retail saves take the sequences 001 to 005.
        QCOMPARE(retail.last(), QString("XSD20261212005"));
        const Outcome w = document(t.db(), W, clock, {{"G1", "1", nullptr}}, SaveAction::Hold, "甲公司");
        // Wholesale starts at 001 even though five retail headers already sit in the shared table.
        QCOMPARE(w.detail, QString("PFD20261212001"));
        // The held wholesale document does not advance the retail count, so retail goes on at 006.
        QCOMPARE(startDocument(t.db(), R, clock).detail, QString("XSD20261212006"));
        // A held wholesale document is the wholesale chooser's only.
        QCOMPARE(heldDocuments(t.db(), W, "").size(), 1);
        QCOMPARE(heldDocuments(t.db(), R, "").size(), 0);
    }

    // Numbered before midnight, saved after it: the number stays, kdrq is the new day, and the
    // numbers after it continue its sequence under the new date.
    void savedAfterMidnight()
    {
        TestDb t;
        addGoods(t.db(), {"G1", "水泥", "包", "100", "500", "5", "4", "8"});
        // Two minutes before midnight on the 11th.
        FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(23, 58)));
        QVERIFY(document(t.db(), R, clock, {{"G1", "1", nullptr}}, SaveAction::Finish, "散客").ok);
        QVERIFY(document(t.db(), R, clock, {{"G1", "1", nullptr}}, SaveAction::Finish, "散客").ok);
        const Outcome n = startDocument(t.db(), R, clock);
        // Two finished documents come before this one, so it takes sequence 003.
        QCOMPARE(n.detail, QString("XSD20261211003"));
        QVERIFY(addLine(t.db(), R, n.detail, {"G1", "水泥", "包", d("1"), d("8"), {}}).ok);
        // The clock passes midnight after the number is issued and before the save.
        clock.set(QDateTime(QDate(2026, 12, 12), QTime(0, 5)));
        DocumentDraft draft{n.detail, false, clock.today(), "散客", "李四", "", {}, {}, 0, {}, {}};
        const Outcome s = saveDocument(t.db(), R, draft, SaveAction::Finish, clerk(), clock);
        QCOMPARE(s.detail, QString("XSD20261211003"));
        QCOMPARE(readHeader(t.db(), R, s.detail)->kdrq, QDate(2026, 12, 12));
        // The date part comes from the new day, while the sequence goes on from the saved number's
        // 003.
        QCOMPARE(nextNumberAfter(R, s.detail, clock.today()).detail, QString("XSD20261212004"));
        // The saved header now carries the 12th as kdrq, so startDocument counts it under that day
        // and gives 004 rather than 001.
        QCOMPARE(startDocument(t.db(), R, clock).detail, QString("XSD20261212004"));
    }

    // Two copies of the program issued the same number; the second save moves on to the next
    // free one, takes its staged lines along and says so.
    void numberTakenByAnotherCopy()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "钢管", "根", "0", "0", "0", "10"});
        // On an empty database this is CGD20261212001.
        const Outcome mine = startDocument(t.db(), P, clock);
        QVERIFY(addLine(t.db(), P, mine.detail, {"G1", "钢管", "根", d("2"), d("10"), {}}).ok);
        // The other copy: same number, saved first (its lines already confirmed).
        Query(t.db(), QString("INSERT INTO cgglz (dh, kdrq, rq, ghs, jsr, shbj) VALUES "
                              "('%1','2026-12-12','2026-12-12','西方','王','已审核')").arg(mine.detail)).exec();
        // The other copy's line is stored already marked yz and under the same number.
        Query(t.db(), QString("INSERT INTO cgglc (dh, txm, ppgg, dw, sl, jg, je, bj) VALUES "
                              "('%1','G1','钢管','根',10000,100000,100000,'yz')").arg(mine.detail)).exec();
        DocumentDraft draft{mine.detail, false, clock.today(), "东方", "李四", "", {}, {}, 0, {}, {}};
        const Outcome s = saveDocument(t.db(), P, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY2(s.ok, qPrintable(s.message));
        // 001 is taken, so the save moves to 002, the next free sequence of the day.
        QCOMPARE(s.detail, QString("CGD20261212002"));
        QCOMPARE(s.message, QString("单号CGD20261212001已被占用，本单已改存为CGD20261212002。"));
        // The staged line moved with the number and was marked yz on saving.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglc WHERE dh='CGD20261212002' AND bj='yz'"), 1);
        // The other copy's single line stays under 001, untouched.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglc WHERE dh='CGD20261212001'"), 1);
        // hjsl totals only this save's two units, stored as 20000.
        QCOMPARE(count(t.db(), "SELECT hjsl FROM cgglz WHERE dh='CGD20261212002'"), 20000);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx WHERE dh='CGD20261212002'"), 1);
        // The stock shows only this save's two units at 10; the directly inserted rows of the
        // other copy do not count.
        QCOMPARE(stock(t.db(), "G1"), QString("2 20.00 10.00"));
    }
};

QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
