/*
 * Exercises the save, un-audit, delete and posting functions directly, without the command line.
 * startDocument opens a number, addLine stages lines, saveDocument holds or finishes a draft, and
 * unauditDocument, deleteDocument and openHeld act on the result. snapshot dumps every row of the
 * goods, header, line, ledger and money tables, so a test can show that a refused or failed
 * operation changed nothing. PostingTestHook receives the name of each posting step. The failure
 * tests throw from it at a chosen call to show that a failed finish or un-audit leaves the tables
 * as they were, and cleanup clears the hook after every test.
 */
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
            // ORDER BY 1 sorts each table by its first column, so two snapshots of the same data
            // compare equal as text.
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
    // cleanup runs after each test function, so a hook set by one test cannot throw in the next.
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
        // 10.05 at 10 is 100.5. Writing off 0.5 leaves 100 due, and 60 paid leaves 40 owed.
        QCOMPARE(QString("%1 %2 %3 %4 %5 %6").arg(h->hjsl.toPlain(), h->hjje.toPlain(), h->yhe.toPlain(),
                                                   h->due.toPlain(), h->paid.toPlain(), h->qk.toPlain()),
                 QString("10.05 100.5 0.5 100 60 40"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx"), 0); // held: nothing posted
        QCOMPARE(stock(t.db(), "G1"), QString("0 0.00 0.00"));

        // The held document is reopened on a later day and re-saved with a new date, remark, clerk
        // and 100 paid.
        clock.setDate(QDate(2026, 12, 12));
        QVERIFY(openHeld(t.db(), P, held.detail).ok);
        DocumentDraft again{held.detail, true, QDate(2026, 12, 11), h->party, h->jsr, "改过", h->yhe, d("100"),
                            0, {}, {}};
        const Outcome s = saveDocument(t.db(), P, again, SaveAction::Hold, clerk("王出纳"), clock);
        QVERIFY2(s.ok, qPrintable(s.message));
        QCOMPARE(s.detail, held.detail);
        h = readHeader(t.db(), P, held.detail);
        // kdrq keeps the day the document was first made, while rq takes the draft's date.
        QCOMPARE(h->kdrq, QDate(2026, 12, 10));
        QCOMPARE(h->rq, QDate(2026, 12, 11));
        QCOMPARE(h->zhidan, QString("王出纳"));
        QCOMPARE(h->bz, QString("改过"));
        // 100 paid against 100 due leaves nothing owed.
        QCOMPARE(h->qk.toPlain(), QString("0"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglz"), 1);
        // The next number of the new day does not count the re-saved document.
        QCOMPARE(startDocument(t.db(), P, clock).detail, QString("CGD20261212001"));

        // Finished, it can no longer be saved from an entry window nor opened there.
        QVERIFY(saveDocument(t.db(), P, again, SaveAction::Finish, clerk(), clock).ok);
        QCOMPARE(saveDocument(t.db(), P, again, SaveAction::Hold, clerk(), clock).message,
                 QString("本单据已经审核，不可修改！"));
        QCOMPARE(openHeld(t.db(), P, held.detail).message, QString("本单据已经审核，不可修改！"));
        // Only the one finish posted, so there is a single ledger row.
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
        // A return of 10 at 10 with −0.5 written off gives −99.5 due, and the −120 paid is below
        // it.
        QVERIFY(addLine(t.db(), P, dh, {"G1", "钢管", "根", d("-10"), d("10"), {}}).ok);
        DocumentDraft draft{dh, false, clock.today(), "东方", "李四", "", d("-0.5"), d("-120"), 0, {}, {}};
        const Outcome r = saveDocument(t.db(), P, draft, SaveAction::Finish, clerk(), clock);
        QCOMPARE(r.message, QString("退款单据，实付额不可小于应付额！"));
        // field names the draft value the refusal is about, here the amount paid.
        QCOMPARE(r.field, QString("sfe"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglz"), 0);
        // The staged line survives the refusal in cgglc, marked bj 'dz'.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglc WHERE bj='dz'"), 1);
        QVERIFY(abandonDocument(t.db(), P, dh).ok);
        // Abandoning removes that line, so starting, staging and abandoning together leave every
        // table as it was.
        QCOMPARE(snapshot(t.db()), before);
    }

    // A failure at any step of a finish leaves the database exactly as before it.
    void failedFinishLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("occurrence");
        for (const char* kind : {"purchase", "retail", "wholesale", "movement"}) {
            QTest::addRow("%s header", kind) << kind << "header" << 1;
            QTest::addRow("%s first ledger row", kind) << kind << "ledger" << 1;
            // Occurrence 2 of stock fails on the second of the two lines staged below.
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
        // Two lines are staged so the per-line steps run twice.
        QVERIFY(addLine(t.db(), k, dh, {"G1", "钢管", "根", d("5"), d("12"), {}}).ok);
        QVERIFY(addLine(t.db(), k, dh, {"G2", "砂子", "吨", d("2"), d("90"), {}}).ok);
        // The snapshot is taken after staging, so it includes the staged lines that the failed
        // finish must keep.
        const QString before = snapshot(t.db());

        int seen = 0;
        // seen counts only calls for the chosen step, and the throw happens on its occurrence-th
        // call.
        PostingTestHook::set([&](const QString& s) {
            if (s == step && ++seen == occurrence)
                throw DbError("injected failure");
        });
        DocumentDraft draft{dh, false, clock.today(), "东方", "李四", "", {}, {}, 0, {}, {}};
        const Outcome r = saveDocument(t.db(), k, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains("injected failure"));
        // seen equal to occurrence shows the step ran that often, so the throw really fired inside
        // the finish.
        QCOMPARE(seen, occurrence);
        QCOMPARE(snapshot(t.db()), before);

        // The same document then finishes normally.
        PostingTestHook::set({});
        QVERIFY(saveDocument(t.db(), k, draft, SaveAction::Finish, clerk(), clock).ok);
        // With the hook cleared, the same draft finishes and posts one ledger row per line.
        QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(k.ledgerTable)), 2);
    }

    // Likewise for an un-audit that fails at any of its steps.
    void failedUnauditLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("occurrence");
        for (const char* kind : {"purchase", "retail", "wholesale", "movement"}) {
            QTest::addRow("%s first stock row", kind) << kind << "stock" << 1;
            QTest::addRow("%s second stock row", kind) << kind << "stock" << 2;
            QTest::addRow("%s ledger", kind) << kind << "ledger" << 1;
            QTest::addRow("%s header", kind) << kind << "header" << 1;
        }
        QTest::addRow("purchase payments") << "purchase" << "payment" << 1;
        QTest::addRow("retail receipts") << "retail" << "payment" << 1;
        QTest::addRow("wholesale receipts") << "wholesale" << "payment" << 1;
    }
    void failedUnauditLeavesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, step);
        QFETCH(int, occurrence);
        TestDb t;
        FixedClock clock;
        const DocumentKind& k = *DocumentKind::byCode(kind);
        addGoods(t.db(), {"G1", "钢管", "根", "10", "100", "10", "12", "15", "14"});
        addGoods(t.db(), {"G2", "砂子", "吨", "1", "80", "80", "70", "90", "85"});
        // nullptr leaves each line at its goods' default price.
        const Outcome r = document(t.db(), k, clock, {{"G1", "2", nullptr}, {"G2", "1", nullptr}});
        QVERIFY2(r.ok, qPrintable(r.message));
        const QString before = snapshot(t.db());

        int seen = 0;
        PostingTestHook::set([&](const QString& s) {
            if (s == step && ++seen == occurrence)
                throw DbError("injected failure");
        });
        const Outcome u = unauditDocument(t.db(), k, r.detail);
        QVERIFY(!u.ok);
        QVERIFY(u.message.contains("injected failure"));
        QCOMPARE(seen, occurrence);
        QCOMPARE(snapshot(t.db()), before);

        PostingTestHook::set({});
        // With the hook cleared, the un-audit succeeds and the header reads unaudited again.
        QVERIFY(unauditDocument(t.db(), k, r.detail).ok);
        QCOMPARE(readHeader(t.db(), k, r.detail)->shbj, QString("未审核"));
    }

    // Delete: lines, ledger rows and header go; stock and payments stay.
    void deleteDocumentKeepsStockAndPayments()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "钢管", "根", "0", "0", "0", "10"});
        // 3 at the default price of 10 is paid in full, which writes one fkfx row.
        const Outcome r = document(t.db(), P, clock, {{"G1", "3", nullptr}});
        QVERIFY(r.ok);
        QVERIFY(deleteDocument(t.db(), P, r.detail).ok);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglz"), 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglc"), 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx"), 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM fkfx"), 1);
        // The stock keeps the purchase: 3 worth 30 at cost 10.
        QCOMPARE(stock(t.db(), "G1"), QString("3 30.00 10.00"));
        // Once deleted, the number can be neither deleted nor un-audited again.
        QCOMPARE(deleteDocument(t.db(), P, r.detail).message, QString("没有单据可删除！"));
        QCOMPARE(unauditDocument(t.db(), P, r.detail).message, QString("没有单据可反审，请先查询！"));
    }

    // Golden fixture across the kinds: documents in, the stock table out.
    void goldenMixedKinds()
    {
        TestDb t;
        FixedClock clock;
        const DocumentKind& W = DocumentKind::wholesale();
        // A starts at 10 worth 100 at cost 10, and B at nothing with cost 0. Purchase lines
        // without a price take 12 for A and 4 for B, and goods going out move at the cost held at
        // that moment.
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
        // The un-audit puts the 5 back at the cost now held, 10.70, not the 11 they left at:
        // 117.70 + 5 × 10.70 = 171.20.
        QVERIFY(unauditDocument(t.db(), R, sale.detail).ok);                          // A 16 / 171.20
        Query q(t.db(), "SELECT txm, kcsl, kcje, kcjg FROM sp ORDER BY id");
        q.exec();
        QStringList table;
        while (q.next())
            table << QString("%1 %2 %3 %4").arg(q.text("txm"), q.number("kcsl").toPlain(),
                                                exact2(q.number("kcje")), exact2(q.number("kcjg")));
        // For B, −2 + 5 = 3 worth 0 + 20 = 20, so its cost is 20 / 3 = 6.67.
        QCOMPARE(table, QStringList({"A 16 171.20 10.70", "B 3 20.00 6.67"}));
        // cgfx counts the two posted purchases with 1 and 2 lines. xsfx counts the remaining sale
        // of B and the wholesale return, and rkfx the loss.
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
        // The line's 9.5 is ignored: 3 go out at cost 8, so 80 − 24 = 56.
        QVERIFY(addLine(t.db(), M, dh, {"G1", "钢管", "根", d("-3"), d("9.5"), {}}).ok);
        // X1 has no goods row, so finishing creates one from the line: 2 at 4 is worth 8.
        QVERIFY(addLine(t.db(), M, dh, {"X1", "赠品", "个", d("2"), d("4"), {}}).ok);
        DocumentDraft draft{dh, false, clock.today(), "报损", "李四", "", {}, {}, 0, {}, {}};
        const Outcome r = saveDocument(t.db(), M, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(stock(t.db(), "G1"), QString("7 56.00 8.00"));
        QCOMPARE(stock(t.db(), "X1"), QString("2 8.00 4.00"));
        // Both ledger rows carry the reason given as the draft's party.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx WHERE lx='报损'"), 2);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM sp WHERE lb='未知'"), 1);
        QVERIFY(unauditDocument(t.db(), M, r.detail).ok);
        QCOMPARE(stock(t.db(), "G1"), QString("10 80.00 8.00"));
        // The un-audit empties X1's new row but keeps it, with its cost of 4.
        QCOMPARE(stock(t.db(), "X1"), QString("0 0.00 4.00"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx"), 0);
        QCOMPARE(readHeader(t.db(), M, r.detail)->shbj, QString("未审核"));
    }

    // A line whose goods row is gone makes a "未知" row from the line: posting with the line's
    // quantity, un-audit with it taken back and the price as purchase price. Sales go at the
    // line's cost, their value in cents.
    void unknownGoodsRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("unaudit");
        QTest::addColumn<QString>("row"); // jj kcsl kcje kcjg
        // The line is 1.5 at 8.25, with a cost of 6.35. Purchase and movement post at the price:
        // 1.5 × 8.25 = 12.375, stored as 12.38, with cost 8.25 and a purchase price of 0.00 on a
        // fresh posting row.
        QTest::newRow("purchase posting") << "purchase" << false << "0.00 1.5 12.38 8.25";
        QTest::newRow("purchase un-audit") << "purchase" << true << "8.25 -1.5 -12.38 8.25";
        // Sales post at the line's cost: −1.5 × 6.35 = −9.525, stored as −9.53. Their un-audit
        // rows also take 6.35 as the purchase price.
        QTest::newRow("retail posting") << "retail" << false << "0.00 -1.5 -9.53 6.35";
        QTest::newRow("retail un-audit") << "retail" << true << "6.35 1.5 9.53 6.35";
        QTest::newRow("wholesale posting") << "wholesale" << false << "0.00 -1.5 -9.53 6.35";
        QTest::newRow("wholesale un-audit") << "wholesale" << true << "6.35 1.5 9.53 6.35";
        QTest::newRow("movement posting") << "movement" << false << "0.00 1.5 12.38 8.25";
        QTest::newRow("movement un-audit") << "movement" << true << "8.25 -1.5 -12.38 8.25";
    }
    void unknownGoodsRow()
    {
        QFETCH(QString, kind);
        QFETCH(bool, unaudit);
        QFETCH(QString, row);
        TestDb t;
        FixedClock clock;
        const DocumentKind& k = *DocumentKind::byCode(kind);
        addGoods(t.db(), {"G1", "钢管", "根", "10", "63.5", "6.35", "4", "8", "7"});
        const QString dh = startDocument(t.db(), k, clock).detail;
        const auto g = lookupCode(t.db(), k, "G1");
        // The line copies the looked-up code, name, unit and current cost, so its cost outlives
        // the goods row.
        QVERIFY(addLine(t.db(), k, dh, {g->txm, g->ppgg, g->dw, d("1.5"), d("8.25"), g->kcjg}).ok);
        // For posting, the goods row goes before the finish; for un-audit it goes after, so only
        // the un-audit has to rebuild it.
        if (!unaudit)
            Query(t.db(), "DELETE FROM sp").exec();
        DocumentDraft draft{dh, false, clock.today(), "东方", "李四", "", {}, {}, 0, {}, {}};
        const Outcome r = saveDocument(t.db(), k, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY2(r.ok, qPrintable(r.message));
        if (unaudit) {
            Query(t.db(), "DELETE FROM sp").exec();
            const Outcome u = unauditDocument(t.db(), k, dh);
            QVERIFY2(u.ok, qPrintable(u.message));
        }
        Query q(t.db(), "SELECT lb, txm, ppgg, dw, jj, kcsl, kcje, kcjg FROM sp");
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(QString("%1 %2 %3 %4").arg(q.text("lb"), q.text("txm"), q.text("ppgg"), q.text("dw")),
                 QString("未知 G1 钢管 根"));
        QCOMPARE(QString("%1 %2 %3 %4").arg(exact2(q.number("jj")), q.number("kcsl").toPlain(),
                                            exact2(q.number("kcje")), exact2(q.number("kcjg"))),
                 row);
        QVERIFY(!q.next());
        if (!unaudit) { // its un-audit takes the quantity out of that same row
            QVERIFY(unauditDocument(t.db(), k, dh).ok);
            QCOMPARE(count(t.db(), "SELECT count(*) FROM sp"), 1);
            // section(' ', 3) is the expected kcjg, which the emptied row keeps.
            QCOMPARE(stock(t.db(), "G1"), "0 0.00 " + row.section(' ', 3));
        }
    }

    // The payment or receipt of a finish: one row when the paid amount is not zero, at the
    // document's date with the kind's remark; the header keeps what stays owed.
    void settlement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("paid"); // empty: equal to the payable / receivable
        QTest::addColumn<QString>("yhe");
        QTest::addColumn<QString>("je"); // empty: no row
        QTest::addColumn<QString>("bz");
        QTest::addColumn<QString>("qk");
        // G1 is priced 10 for every kind, so 10 units make 100 and −3 make −30.
        QTest::newRow("purchase paid in full") << "purchase" << "10" << "" << "0" << "100.00" << "采购业务" << "0.00";
        QTest::newRow("purchase on credit") << "purchase" << "10" << "0" << "0" << "" << "" << "100.00";
        // Writing off 0.5 leaves 99.5 due, and 60 paid leaves 39.50 owed.
        QTest::newRow("purchase partly, after rounding off")
            << "purchase" << "10" << "60" << "0.5" << "60.00" << "采购业务" << "39.50";
        QTest::newRow("purchase refund from the supplier")
            << "purchase" << "-3" << "-30" << "0" << "-30.00" << "采购业务" << "0.00";
        QTest::newRow("retail received in full") << "retail" << "10" << "" << "0" << "100.00" << "零售业务" << "0.00";
        QTest::newRow("retail on credit") << "retail" << "10" << "0" << "0" << "" << "" << "100.00";
        QTest::newRow("retail refund") << "retail" << "-3" << "-30" << "0" << "-30.00" << "零售业务" << "0.00";
        QTest::newRow("wholesale in part") << "wholesale" << "10" << "70" << "0" << "70.00" << "批发业务" << "30.00";
        QTest::newRow("wholesale partly, after rounding off")
            << "wholesale" << "10" << "60" << "0.5" << "60.00" << "批发业务" << "39.50";
    }
    void settlement()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sl);
        QFETCH(QString, paid);
        QFETCH(QString, yhe);
        QFETCH(QString, je);
        QFETCH(QString, bz);
        QFETCH(QString, qk);
        TestDb t;
        FixedClock clock;
        const DocumentKind& k = *DocumentKind::byCode(kind);
        addGoods(t.db(), {"G1", "钢管", "根", "10", "50", "5", "10", "10", "10"});
        const QByteArray s = sl.toUtf8();
        std::optional<Decimal4> p;
        // An empty paid stays nullopt, and the document is then paid in full, as the rows without
        // a paid value show.
        if (!paid.isEmpty())
            p = *Decimal4::parse(paid);
        const Outcome r = document(t.db(), k, clock, {{"G1", s.constData(), nullptr}}, SaveAction::Finish,
                                   "东方建材", p, *Decimal4::parse(yhe), QDate(2026, 12, 1));
        QVERIFY2(r.ok, qPrintable(r.message));
        Query q(t.db(), QString("SELECT * FROM %1 WHERE dh=?").arg(k.moneyTable));
        q.add(r.detail).exec();
        // A money row exists exactly when an amount is expected.
        QCOMPARE(q.next(), !je.isEmpty());
        if (!je.isEmpty()) {
            QCOMPARE(exact2(q.number("je")), je);
            QCOMPARE(q.text("bz"), bz);
            QCOMPARE(q.text("shbj"), QString("已审核"));
            QCOMPARE(q.text(k.partyField), QString("东方建材"));
            QCOMPARE(q.text("jsr"), QString("李四"));
            QCOMPARE(q.text("rq"), QString("2026-12-01")); // the document date, not today
            QVERIFY(!q.next());
        }
        // qk is checked in every case, including those on credit with no money row.
        QCOMPARE(exact2(readHeader(t.db(), k, r.detail)->qk), qk);
    }

    // Un-audit gives the stock back and removes every payment or receipt of the document,
    // later ones too; finishing it again restores the stock and writes one row for the whole
    // paid amount.
    void unauditThenFinishAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("posted"); // stock of G1 and G2 once finished
        // For the purchase, G1 becomes 10 + 3 = 13 worth 50 + 30 = 80, so 80 / 13 = 6.15, and G2
        // becomes 3 worth 3 + 15 = 18. Sales move at cost: G1 10 − 3 = 7 worth 35, and G2 1 − 2 =
        // −1 worth 3 − 6 = −3.
        const QStringList bought{"13 80.00 6.15", "3 18.00 6.00"};
        const QStringList sold{"7 35.00 5.00", "-1 -3.00 3.00"};
        QTest::newRow("purchase") << "purchase" << bought;
        QTest::newRow("retail") << "retail" << sold;
        QTest::newRow("wholesale") << "wholesale" << sold;
    }
    void unauditThenFinishAgain()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, posted);
        TestDb t;
        FixedClock clock;
        const DocumentKind& k = *DocumentKind::byCode(kind);
        addGoods(t.db(), {"G1", "水泥", "包", "10", "50", "5", "10", "10", "10"});
        addGoods(t.db(), {"G2", "砂子", "吨", "1", "3", "3", "7.5", "7.5", "7.5"});
        // The document totals 3 × 10 + 2 × 7.5 = 45, of which 20 is paid, leaving 25.
        const Outcome r = document(t.db(), k, clock, {{"G1", "3", nullptr}, {"G2", "2", nullptr}},
                                   SaveAction::Finish, "东方建材", d("20"));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(QStringList({stock(t.db(), "G1"), stock(t.db(), "G2")}), posted);
        // A later payment of 10 against the debt of 25.
        Query(t.db(), QString("INSERT INTO %1 (rq, dh, %2, je, jsr, bz, shbj) VALUES "
                              "('2026-12-14', ?, '东方建材', 100000, '李四', '', '已审核')")
                          .arg(k.moneyTable, k.partyField))
            .add(r.detail)
            .exec();
        // The header is brought in line with the later payment, in ten-thousandths: 30 paid and 15
        // owed.
        Query(t.db(), QString("UPDATE %1 SET %2=300000, qk=150000 WHERE dh=?").arg(k.headerTable, k.paidField))
            .add(r.detail)
            .exec();

        QVERIFY(unauditDocument(t.db(), k, r.detail).ok);
        QCOMPARE(QStringList({stock(t.db(), "G1"), stock(t.db(), "G2")}),
                 QStringList({"10 50.00 5.00", "1 3.00 3.00"}));
        // Both the finish's own payment and the later one are gone.
        QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(k.moneyTable)), 0);
        QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(k.ledgerTable)), 0);
        auto h = readHeader(t.db(), k, r.detail);
        QCOMPARE(h->shbj, QString("未审核"));
        QCOMPARE(exact2(h->paid), QString("30.00")); // later payments stay counted
        QCOMPARE(unauditDocument(t.db(), k, r.detail).message, QString("本单据已经反审！"));

        QVERIFY(openHeld(t.db(), k, r.detail).ok);
        // The draft finishes again with the header's 30 as paid, so one money row of 30 replaces
        // the two.
        DocumentDraft again{r.detail, true, h->rq, h->party, h->jsr, h->bz, h->yhe, h->paid, 0, {}, {}};
        const Outcome f = saveDocument(t.db(), k, again, SaveAction::Finish, clerk(), clock);
        QVERIFY2(f.ok, qPrintable(f.message));
        QCOMPARE(QStringList({stock(t.db(), "G1"), stock(t.db(), "G2")}), posted);
        QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(k.ledgerTable)), 2);
        QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(k.moneyTable)), 1);
        // 300000 is 30 in ten-thousandths.
        QCOMPARE(count(t.db(), QString("SELECT je FROM %1").arg(k.moneyTable)), 300000);
    }

    // A write-off typed with three decimals is stored, and owed, at two.
    void writeOffStoredAtTwoDecimals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("purchase") << "purchase";
        QTest::newRow("retail") << "retail";
        QTest::newRow("wholesale") << "wholesale";
    }
    void writeOffStoredAtTwoDecimals()
    {
        QFETCH(QString, kind);
        TestDb t;
        FixedClock clock;
        const DocumentKind& k = *DocumentKind::byCode(kind);
        addGoods(t.db(), {"G1", "钢管", "根", "10", "100", "10", "10", "10", "10"});
        // 0.505 is kept as 0.51, so due is 10 − 0.51 = 9.49. With paid left unset, that amount is
        // paid in full.
        const Outcome r = document(t.db(), k, clock, {{"G1", "1", nullptr}}, SaveAction::Finish, "东方建材",
                                   std::nullopt, d("0.505"));
        QVERIFY2(r.ok, qPrintable(r.message));
        const auto h = readHeader(t.db(), k, r.detail);
        QCOMPARE(QString("%1 %2 %3 %4 %5").arg(exact2(h->hjje), exact2(h->yhe), exact2(h->due), exact2(h->paid),
                                               exact2(h->qk)),
                 QString("10.00 0.51 9.49 9.49 0.00"));
        // 94900 is 9.49 in ten-thousandths.
        QCOMPARE(count(t.db(), QString("SELECT je FROM %1").arg(k.moneyTable)), 94900);
    }

    // Sales and movements move the quantity at the unit cost; the value left is kept in cents.
    void stockValueLeftRounded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sl");
        QTest::newRow("retail") << "retail" << "0.5";
        QTest::newRow("wholesale") << "wholesale" << "0.5";
        // The movement takes stock out with a negative quantity, where the sales do it with a
        // positive one.
        QTest::newRow("movement") << "movement" << "-0.5";
    }
    void stockValueLeftRounded()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sl);
        TestDb t;
        FixedClock clock;
        const DocumentKind& k = *DocumentKind::byCode(kind);
        // The stock is 1 worth 0.15. Taking 0.5 at 0.15 moves 0.075 and leaves 0.075, which is
        // stored as 0.08.
        addGoods(t.db(), {"G1", "钢管", "根", "1", "0.15", "0.15", "1", "1", "1"});
        const QByteArray s = sl.toUtf8();
        const Outcome r = document(t.db(), k, clock, {{"G1", s.constData(), nullptr}}, SaveAction::Finish, "报损");
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(stock(t.db(), "G1"), QString("0.5 0.08 0.15")); // 0.075 stored as 0.08
        QVERIFY(unauditDocument(t.db(), k, r.detail).ok);
        // The un-audit restores the starting 0.15 exactly, not 0.08 plus the 0.075 that was taken.
        QCOMPARE(stock(t.db(), "G1"), QString("1 0.15 0.15"));
    }

    // Spaces around a typed code, name, unit or party are no part of them: the line posts
    // against the goods, the party is stored trimmed everywhere.
    void paddedCodeAndParty_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("posted");
        // Purchase and movement add the 2; sales take 2 out at cost 10.
        QTest::newRow("purchase") << "purchase" << "12 120.00 10.00";
        QTest::newRow("retail") << "retail" << "8 80.00 10.00";
        QTest::newRow("wholesale") << "wholesale" << "8 80.00 10.00";
        QTest::newRow("movement") << "movement" << "12 120.00 10.00";
    }
    void paddedCodeAndParty()
    {
        QFETCH(QString, kind);
        QFETCH(QString, posted);
        TestDb t;
        FixedClock clock;
        const DocumentKind& k = *DocumentKind::byCode(kind);
        addGoods(t.db(), {"G1", "钢管", "根", "10", "100", "10", "10", "10", "10"});
        // lookupCode finds G1 through the padded code and returns the code trimmed.
        const auto g = lookupCode(t.db(), k, " G1 ");
        QVERIFY(g);
        QCOMPARE(g->txm, QString("G1"));
        const QString dh = startDocument(t.db(), k, clock).detail;
        QVERIFY(addLine(t.db(), k, dh, {" G1 ", " 钢管 ", " 根 ", d("2"), d("10"), {}}).ok);
        // The party carries two leading spaces and one trailing space.
        DocumentDraft draft{dh, false, clock.today(), "  东方建材 ", "李四", "", {}, {}, 0, {}, {}};
        const Outcome r = saveDocument(t.db(), k, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(stock(t.db(), "G1"), posted);
        // The padded code found G1, so no unknown-goods row was created.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM sp"), 1); // no "未知" row
        const QString ledgerGoods = QString("SELECT txm || '|' || ppgg || '|' || dw FROM %1").arg(k.ledgerTable);
        QCOMPARE(scalar(t.db(), ledgerGoods).toString(), QString("G1|钢管|根"));
        QStringList tables{k.headerTable, k.ledgerTable};
        // The money table is checked only for kinds that have one.
        if (k.hasMoney())
            tables << k.moneyTable;
        for (const QString& table : tables)
            QCOMPARE(scalar(t.db(), QString("SELECT %1 FROM %2").arg(k.partyField, table)).toString(),
                     QString("东方建材"));
        // Kinds whose lines carry cost store G1's cost of 10 as 100000.
        if (k.linesCarryCost)
            QCOMPARE(count(t.db(), QString("SELECT cbjg FROM %1").arg(k.ledgerTable)), 100000);
    }
};

QTEST_GUILESS_MAIN(TestDocumentSave)
#include "tst_document_save.moc"
