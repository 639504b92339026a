#include "DocTestKit.h"

#include "documents/Posting.h"

#include <QSqlRecord>

using namespace kit;

class TestDocumentSave : public QObject
{
    Q_OBJECT
    const DocumentKind& P = DocumentKind::purchase();
    const DocumentKind& R = DocumentKind::retail();
    const DocumentKind& M = DocumentKind::movement();

    // Every row of the tables a save or an un-audit writes, as text.
    static QString snapshot(const Db& db)
    {
        QStringList out;
        for (const char* table : {"sp", "cgglz", "cgglc", "cgfx", "fkfx", "xsglz", "xsglc", "xsfx", "skfx", "rkglz",
                                  "rkglc", "rkfx"}) {
            Query q(db, QString("SELECT * FROM %1 ORDER BY 1").arg(table));
            q.exec();
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.raw().record().count(); ++i)
                    cells << q.value(i).toString();
                out << QString(table) + ": " + cells.join('|');
            }
        }
        return out.join('\n');
    }

private slots:
    void cleanup() { PostingTestHook::set({}); }

    // A held document saved again keeps dh and kdrq; zhidan and rq are rewritten.
    void resaveKeepsNumberAndFirstDay()
    {
        TestDb t;
        FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        addGoods(t.db(), {"G1", "钢管", "根", "0", "0", "0", "10"});
        const Outcome held = document(t.db(), P, clock, {{"G1", "10.05", "10"}}, SaveAction::Hold, "东方建材",
                                      d("60"), d("0.5"));
        QVERIFY2(held.ok, qPrintable(held.message));
        auto h = readHeader(t.db(), P, held.detail);
        QCOMPARE(h->shbj, QString("未审核"));
        QCOMPARE(h->zhidan, QString("张会计"));
        QCOMPARE(QString("%1 %2 %3 %4 %5 %6").arg(h->hjsl.toPlain(), h->hjje.toPlain(), h->yhe.toPlain(),
                                                   h->due.toPlain(), h->paid.toPlain(), h->qk.toPlain()),
                 QString("10.05 100.5 0.5 100 60 40"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx"), 0); // held: nothing posted
        QCOMPARE(stock(t.db(), "G1"), QString("0 0.00 0.00"));

        clock.setDate(QDate(2026, 12, 12));
        QVERIFY(openHeld(t.db(), P, held.detail).ok);
        DocumentDraft again{held.detail, true, QDate(2026, 12, 11), h->party, h->jsr, "改过", h->yhe, d("100"),
                            0, {}, {}};
        const Outcome s = saveDocument(t.db(), P, again, SaveAction::Hold, clerk("王出纳"), clock);
        QVERIFY2(s.ok, qPrintable(s.message));
        QCOMPARE(s.detail, held.detail);
        h = readHeader(t.db(), P, held.detail);
        QCOMPARE(h->kdrq, QDate(2026, 12, 10));
        QCOMPARE(h->rq, QDate(2026, 12, 11));
        QCOMPARE(h->zhidan, QString("王出纳"));
        QCOMPARE(h->bz, QString("改过"));
        QCOMPARE(h->qk.toPlain(), QString("0"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglz"), 1);
        // The next number of the new day does not count the re-saved document.
        QCOMPARE(startDocument(t.db(), P, clock).detail, QString("CGD20261212001"));

        // Finished, it can no longer be saved from an entry window nor opened there.
        QVERIFY(saveDocument(t.db(), P, again, SaveAction::Finish, clerk(), clock).ok);
        QCOMPARE(saveDocument(t.db(), P, again, SaveAction::Hold, clerk(), clock).message,
                 QString("本单据已经审核，不可修改！"));
        QCOMPARE(openHeld(t.db(), P, held.detail).message, QString("本单据已经审核，不可修改！"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx"), 1);
    }

    // A refused save writes nothing and keeps the staged lines.
    void refusedSaveWritesNothing()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "钢管", "根", "0", "0", "0", "10"});
        const QString before = snapshot(t.db());
        const QString dh = startDocument(t.db(), P, clock).detail;
        QVERIFY(addLine(t.db(), P, dh, {"G1", "钢管", "根", d("-10"), d("10"), {}}).ok);
        DocumentDraft draft{dh, false, clock.today(), "东方", "李四", "", d("-0.5"), d("-120"), 0, {}, {}};
        const Outcome r = saveDocument(t.db(), P, draft, SaveAction::Finish, clerk(), clock);
        QCOMPARE(r.message, QString("退款单据，实付额不可小于应付额！"));
        QCOMPARE(r.field, QString("sfe"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglz"), 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglc WHERE bj='dz'"), 1);
        QVERIFY(abandonDocument(t.db(), P, dh).ok);
        QCOMPARE(snapshot(t.db()), before);
    }

    // A failure at any step of a finish leaves the database exactly as before it.
    void failedFinishLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("occurrence");
        for (const char* kind : {"purchase", "retail", "movement"}) {
            QTest::addRow("%s header", kind) << kind << "header" << 1;
            QTest::addRow("%s first ledger row", kind) << kind << "ledger" << 1;
            QTest::addRow("%s second stock row", kind) << kind << "stock" << 2;
            QTest::addRow("%s staging", kind) << kind << "staging" << 1;
        }
        QTest::addRow("purchase payment") << "purchase" << "payment" << 1;
        QTest::addRow("retail receipt") << "retail" << "payment" << 1;
    }
    void failedFinishLeavesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, step);
        QFETCH(int, occurrence);
        TestDb t;
        FixedClock clock;
        const DocumentKind& k = *DocumentKind::byCode(kind);
        addGoods(t.db(), {"G1", "钢管", "根", "10", "100", "10", "12", "15", "14"});
        addGoods(t.db(), {"G2", "砂子", "吨", "1", "80", "80", "70", "90", "85"});
        const QString dh = startDocument(t.db(), k, clock).detail;
        QVERIFY(addLine(t.db(), k, dh, {"G1", "钢管", "根", d("5"), d("12"), {}}).ok);
        QVERIFY(addLine(t.db(), k, dh, {"G2", "砂子", "吨", d("2"), d("90"), {}}).ok);
        const QString before = snapshot(t.db());

        int seen = 0;
        PostingTestHook::set([&](const QString& s) {
            if (s == step && ++seen == occurrence)
                throw DbError("injected failure");
        });
        DocumentDraft draft{dh, false, clock.today(), "东方", "李四", "", {}, {}, 0, {}, {}};
        const Outcome r = saveDocument(t.db(), k, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains("injected failure"));
        QCOMPARE(seen, occurrence);
        QCOMPARE(snapshot(t.db()), before);

        // The same document then finishes normally.
        PostingTestHook::set({});
        QVERIFY(saveDocument(t.db(), k, draft, SaveAction::Finish, clerk(), clock).ok);
        QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(k.ledgerTable)), 2);
    }

    // Likewise for an un-audit that fails half way.
    void failedUnauditLeavesNothing()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "钢管", "根", "10", "100", "10", "12", "15"});
        addGoods(t.db(), {"G2", "砂子", "吨", "1", "80", "80", "70", "90"});
        const Outcome r = document(t.db(), R, clock, {{"G1", "2", nullptr}, {"G2", "1", nullptr}},
                                   SaveAction::Finish, "散客");
        QVERIFY(r.ok);
        const QString before = snapshot(t.db());
        PostingTestHook::set([](const QString& s) {
            if (s == "payment")
                throw DbError("injected failure");
        });
        QVERIFY(!unauditDocument(t.db(), R, r.detail).ok);
        QCOMPARE(snapshot(t.db()), before);
    }

    // Delete: lines, ledger rows and header go; stock and payments stay.
    void deleteDocumentKeepsStockAndPayments()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "钢管", "根", "0", "0", "0", "10"});
        const Outcome r = document(t.db(), P, clock, {{"G1", "3", nullptr}});
        QVERIFY(r.ok);
        QVERIFY(deleteDocument(t.db(), P, r.detail).ok);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglz"), 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglc"), 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx"), 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM fkfx"), 1);
        QCOMPARE(stock(t.db(), "G1"), QString("3 30.00 10.00"));
        QCOMPARE(deleteDocument(t.db(), P, r.detail).message, QString("没有单据可删除！"));
        QCOMPARE(unauditDocument(t.db(), P, r.detail).message, QString("没有单据可反审，请先查询！"));
    }

    // Golden fixture across the kinds: documents in, the stock table out.
    void goldenMixedKinds()
    {
        TestDb t;
        FixedClock clock;
        const DocumentKind& W = DocumentKind::wholesale();
        addGoods(t.db(), {"A", "水泥", "包", "10", "100", "10", "12", "15", "14"});
        addGoods(t.db(), {"B", "砂子", "吨", "0", "0", "0", "4", "9", "8"});
        QVERIFY(document(t.db(), P, clock, {{"A", "10", nullptr}}).ok);               // A 20 / 220 / 11
        const Outcome sale = document(t.db(), R, clock, {{"A", "5", nullptr}}, SaveAction::Finish, "散客");
        QVERIFY(sale.ok);                                                             // A 15 / 165
        QVERIFY(document(t.db(), R, clock, {{"B", "2", nullptr}}, SaveAction::Finish, "散客").ok); // B -2 / 0
        QVERIFY(document(t.db(), M, clock, {{"A", "-2", nullptr}}, SaveAction::Finish, "报损").ok); // A 13 / 143
        QVERIFY(document(t.db(), P, clock, {{"A", "-3", "12"}, {"B", "5", nullptr}}).ok); // A 10/107/10.70; B 3/20
        QVERIFY(document(t.db(), W, clock, {{"A", "-1", nullptr}}, SaveAction::Finish, "甲公司").ok); // A 11 / 117.70
        QVERIFY(document(t.db(), P, clock, {{"B", "100", "1"}}, SaveAction::Hold).ok); // held: no effect
        QVERIFY(unauditDocument(t.db(), R, sale.detail).ok);                          // A 16 / 171.20
        Query q(t.db(), "SELECT txm, kcsl, kcje, kcjg FROM sp ORDER BY id");
        q.exec();
        QStringList table;
        while (q.next())
            table << QString("%1 %2 %3 %4").arg(q.text("txm"), q.number("kcsl").toPlain(),
                                                q.number("kcje").toFixed2(), q.number("kcjg").toFixed2());
        QCOMPARE(table, QStringList({"A 16 171.20 10.70", "B 3 20.00 6.67"}));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx"), 3);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM xsfx"), 2);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx"), 1);
        QCOMPARE(count(t.db(), "SELECT cbjg FROM xsfx WHERE dh LIKE 'PFD%'"), 107000); // cost when the line was made
    }

    // Movements: quantity at the unchanged unit cost whatever the line's price; un-audit gives
    // it back; unknown goods get a "未知" row from the line.
    void movementPosting()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "钢管", "根", "10", "80", "8"});
        const QString dh = startDocument(t.db(), M, clock).detail;
        QVERIFY(addLine(t.db(), M, dh, {"G1", "钢管", "根", d("-3"), d("9.5"), {}}).ok);
        QVERIFY(addLine(t.db(), M, dh, {"X1", "赠品", "个", d("2"), d("4"), {}}).ok);
        DocumentDraft draft{dh, false, clock.today(), "报损", "李四", "", {}, {}, 0, {}, {}};
        const Outcome r = saveDocument(t.db(), M, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(stock(t.db(), "G1"), QString("7 56.00 8.00"));
        QCOMPARE(stock(t.db(), "X1"), QString("2 8.00 4.00"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx WHERE lx='报损'"), 2);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM sp WHERE lb='未知'"), 1);
        QVERIFY(unauditDocument(t.db(), M, r.detail).ok);
        QCOMPARE(stock(t.db(), "G1"), QString("10 80.00 8.00"));
        QCOMPARE(stock(t.db(), "X1"), QString("0 0.00 4.00"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx"), 0);
        QCOMPARE(readHeader(t.db(), M, r.detail)->shbj, QString("未审核"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentSave)
#include "tst_document_save.moc"
