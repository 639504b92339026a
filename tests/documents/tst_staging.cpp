/*
 * Exercises staged document lines against a fresh TestDb in each test, using addLine, changeLine,
 * deleteLine, startDocument, abandonDocument and saveDocument. Each test starts a document to get
 * its number and stages lines under that number. It then reads them back with documentLines or
 * allLines and compares compact text forms, or counts rows by their bj mark. The FixedClock passed
 * to startDocument and saveDocument keeps each run's dates the same, so the expected numbers stay
 * stable.
 */
#include "DocTestKit.h"

using namespace kit;

class TestStaging : public QObject
{
    Q_OBJECT
    const DocumentKind& P = DocumentKind::purchase();
    const DocumentKind& R = DocumentKind::retail();
    const DocumentKind& W = DocumentKind::wholesale();
    FixedClock clock;

    // Renders each line as "txm slxjg=je", with sl through toPlain and jg and je through exact2,
    // so one string comparison checks all four at once; for example, 3 at 2.35 reads "G
    // 3x2.35=7.05".
    static QStringList lineTexts(const QList<DocumentLine>& ls)
    {
        QStringList out;
        for (const DocumentLine& l : ls)
            out << QString("%1 %2x%3=%4").arg(l.txm, l.sl.toPlain(), exact2(l.jg), exact2(l.je));
        return out;
    }

private slots:
    // Each row stages one line of goods G and gives the text lineTexts must yield. The rows show
    // that sl and jg are kept to two places before the amount is taken. 3 at 2.345 keeps jg 2.35
    // and gives 7.05, not 7.04 from 7.035. 0.125 at 8 keeps sl 0.13 and gives 1.04. 0.5 at 0.05 is
    // 0.025 and rounds half away from zero to 0.03, or to -0.03 when sl is negative.
    void rounding_data()
    {
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("jg");
        QTest::addColumn<QString>("line");
        QTest::newRow("3 at 2.345") << "3" << "2.345" << "G 3x2.35=7.05";
        QTest::newRow("1.005 at 1") << "1.005" << "1" << "G 1.01x1.00=1.01";
        QTest::newRow("0.125 at 8") << "0.125" << "8" << "G 0.13x8.00=1.04";
        QTest::newRow("return -2 at 10") << "-2" << "10" << "G -2x10.00=-20.00";
        QTest::newRow("amount half away from zero") << "0.5" << "0.05" << "G 0.5x0.05=0.03";
        QTest::newRow("negative amount half away") << "-0.5" << "0.05" << "G -0.5x0.05=-0.03";
    }
    void rounding()
    {
        QFETCH(QString, sl);
        QFETCH(QString, jg);
        QFETCH(QString, line);
        // A fresh TestDb for every row keeps the rows from seeing each other's lines.
        TestDb t;
        const QString dh = startDocument(t.db(), P, clock).detail;
        // The dereference of Decimal4::parse relies on every row's texts parsing.
        QVERIFY(addLine(t.db(), P, dh, {"G", "钢管", "根", *Decimal4::parse(sl), *Decimal4::parse(jg), {}}).ok);
        QCOMPARE(lineTexts(documentLines(t.db(), P, dh, false)), QStringList{line});
    }

    // Rows pair an input with the message and the field that addLine names in its Outcome. The
    // missing-goods refusal points at txm on a purchase but at ppgg on retail, and a ppgg of one
    // space is refused like an empty one. A value of 0.004 is refused like 0, since it rounds to
    // zero at two places.
    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("ppgg");
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("jg");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("purchase without goods") << "purchase" << " " << "1" << "1" << "商品不可为空！" << "txm";
        QTest::newRow("retail without goods") << "retail" << "" << "1" << "1" << "商品不可为空！" << "ppgg";
        QTest::newRow("zero quantity") << "purchase" << "钢管" << "0" << "1" << "数量不可为零！" << "sl";
        QTest::newRow("quantity rounds to zero") << "retail" << "钢管" << "0.004" << "1" << "数量不可为零！" << "sl";
        QTest::newRow("negative price") << "purchase" << "钢管" << "1" << "-1" << "单价不可为负数！" << "jg";
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, ppgg);
        QFETCH(QString, sl);
        QFETCH(QString, jg);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestDb t;
        const DocumentKind& k = *DocumentKind::byCode(kind);
        const QString dh = startDocument(t.db(), k, clock).detail;
        const Outcome r = addLine(t.db(), k, dh, {"G", ppgg, "根", *Decimal4::parse(sl), *Decimal4::parse(jg), {}});
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, field);
        // Besides giving the right message, a refusal writes nothing: the kind's lineTable stays
        // empty.
        QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(k.lineTable)), 0);
    }

    // The code box finds exactly one goods item, with the kind's price.
    void codeLookup()
    {
        TestDb t;
        // Each kind reads its own price from the same goods row: 4 for purchase, 8 for retail, 7
        // for wholesale and 6 for movement, while kcsl comes back as 5.
        addGoods(t.db(), {"A", "水泥", "包", "5", "30", "6", "4", "8", "7"});
        // Two rows share code B, so the code box cannot settle on one and returns nothing; an
        // unknown code and an empty one also return nothing.
        addGoods(t.db(), {"B", "砂子", "吨", "0", "0", "0", "1"});
        addGoods(t.db(), {"B", "砂子", "袋", "0", "0", "0", "2"});
        QCOMPARE(lookupCode(t.db(), P, "A")->price.toPlain(), QString("4"));
        QCOMPARE(lookupCode(t.db(), R, "A")->price.toPlain(), QString("8"));
        QCOMPARE(lookupCode(t.db(), W, "A")->price.toPlain(), QString("7"));
        QCOMPARE(lookupCode(t.db(), DocumentKind::movement(), "A")->price.toPlain(), QString("6"));
        QCOMPARE(lookupCode(t.db(), P, "A")->kcsl.toPlain(), QString("5"));
        QVERIFY(!lookupCode(t.db(), P, "B")); // shared code: only through the picker
        QVERIFY(!lookupCode(t.db(), P, "C"));
        QVERIFY(!lookupCode(t.db(), P, ""));
    }

    // Abandoning a new document removes its lines and nothing of the other sales window.
    void abandonNewKeepsOtherWindow()
    {
        TestDb t;
        const QString retail = startDocument(t.db(), R, clock).detail;
        const QString wholesale = startDocument(t.db(), W, clock).detail;
        // Both windows stage into xsglc, as the counts below show; only the number keeps their
        // lines apart.
        QVERIFY(addLine(t.db(), R, retail, {"A", "水泥", "包", d("1"), d("8"), d("5")}).ok);
        QVERIFY(addLine(t.db(), W, wholesale, {"A", "水泥", "包", d("2"), d("7"), d("5")}).ok);
        QVERIFY(abandonDocument(t.db(), R, retail).ok);
        QCOMPARE(documentLines(t.db(), R, retail, false).size(), 0);
        QCOMPARE(documentLines(t.db(), W, wholesale, false).size(), 1);
        // And saving one window confirms only its own lines.
        QVERIFY(addLine(t.db(), R, retail, {"A", "水泥", "包", d("1"), d("8"), d("5")}).ok);
        DocumentDraft draft{wholesale, false, clock.today(), "甲公司", "李四", "", {}, {}, 0, {}, {}};
        QVERIFY(saveDocument(t.db(), W, draft, SaveAction::Hold, clerk(), clock).ok);
        // One "dz" line is left, and the next check shows it is retail's: the held wholesale save
        // moved only its own line off "dz".
        QCOMPARE(count(t.db(), "SELECT count(*) FROM xsglc WHERE bj='dz'"), 1);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM xsglc WHERE dh=? AND bj='dz'", {retail}), 1);
    }

    // Abandoning an edit: deleted lines come back, added lines go, a changed line keeps its
    // change. A line added and deleted in the same edit does not come back.
    void abandonEdit()
    {
        TestDb t;
        const Outcome held = document(t.db(), P, clock, {}, SaveAction::Hold); // refused: no lines
        QCOMPARE(held.message, QString("明细不可为空！"));
        const QString dh = startDocument(t.db(), P, clock).detail;
        QCOMPARE(dh, QString("CGD20261212001")); // the refused save left no number behind
        for (const char* c : {"A", "B", "C"})
            QVERIFY(addLine(t.db(), P, dh, {c, "货", "个", d("1"), d("10"), {}}).ok);
        // The editing flag is false for this first save of a new document; saveEditConfirms sets
        // it for the later save of an edit.
        DocumentDraft draft{dh, false, clock.today(), "东方", "李四", "", {}, {}, 0, {}, {}};
        QVERIFY(saveDocument(t.db(), P, draft, SaveAction::Hold, clerk(), clock).ok);

        // Reopening the held document exposes its lines for editing, which are then read with the
        // fourth argument true.
        QVERIFY(openHeld(t.db(), P, dh).ok);
        QList<DocumentLine> ls = documentLines(t.db(), P, dh, true);
        // ls[0] is A and ls[1] is B, in entry order, as the expected texts after abandoning
        // confirm.
        QVERIFY(deleteLine(t.db(), P, ls[0].id).ok);
        QVERIFY(changeLine(t.db(), P, ls[1].id, d("4"), d("2.5")).ok);
        // The detail of addLine carries the new line's id, used here to delete E and to check that
        // D was written.
        const qint64 added = addLine(t.db(), P, dh, {"D", "货", "个", d("1"), d("1"), {}}).detail.toLongLong();
        const qint64 addedThenDeleted = addLine(t.db(), P, dh, {"E", "货", "个", d("1"), d("1"), {}}).detail.toLongLong();
        QVERIFY(deleteLine(t.db(), P, addedThenDeleted).ok);
        QCOMPARE(lineTexts(documentLines(t.db(), P, dh, true)),
                 QStringList({"B 4x2.50=10.00", "C 1x10.00=10.00", "D 1x1.00=1.00"}));
        QVERIFY(added > 0);

        // Abandoning restores A, keeps B at 4 and 2.50, drops D and does not bring E back;
        // afterwards every cgglc row is marked "yz".
        QVERIFY(abandonDocument(t.db(), P, dh).ok);
        QCOMPARE(lineTexts(documentLines(t.db(), P, dh, true)),
                 QStringList({"A 1x10.00=10.00", "B 4x2.50=10.00", "C 1x10.00=10.00"}));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglc WHERE bj<>'yz'"), 0);
    }

    // Saving an edit confirms it: deleted lines go, added ones stay, totals follow the lines.
    void saveEditConfirms()
    {
        TestDb t;
        const QString dh = startDocument(t.db(), P, clock).detail;
        for (const char* c : {"A", "B"})
            QVERIFY(addLine(t.db(), P, dh, {c, "货", "个", d("1"), d("10"), {}}).ok);
        DocumentDraft draft{dh, false, clock.today(), "东方", "李四", "", {}, {}, 0, {}, {}};
        QVERIFY(saveDocument(t.db(), P, draft, SaveAction::Hold, clerk(), clock).ok);
        QVERIFY(openHeld(t.db(), P, dh).ok);
        QVERIFY(deleteLine(t.db(), P, documentLines(t.db(), P, dh, true)[0].id).ok);
        QVERIFY(addLine(t.db(), P, dh, {"C", "货", "个", d("3"), d("1"), {}}).ok);
        // The second save of the same draft goes through with editing true.
        draft.editing = true;
        QVERIFY(saveDocument(t.db(), P, draft, SaveAction::Hold, clerk(), clock).ok);
        // A is gone and C stays after the confirmed edit.
        QCOMPARE(lineTexts(allLines(t.db(), P, dh)), QStringList({"B 1x10.00=10.00", "C 3x1.00=3.00"}));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglc WHERE bj<>'yz'"), 0);
        // Header totals follow the confirmed lines: hjsl 4 is 1 of B plus 3 of C, and hjje 13 is
        // 10 plus 3.
        const auto h = readHeader(t.db(), P, dh);
        QCOMPARE(h->hjsl.toPlain(), QString("4"));
        QCOMPARE(h->hjje.toPlain(), QString("13"));
    }

    // A new number never shares lines staged under it elsewhere: another copy of the program
    // entering a document, or a run that ended without closing its window. Those lines stay.
    void numberWithStagedLinesSkipped()
    {
        TestDb t;
        const QString other = startDocument(t.db(), P, clock).detail;
        QVERIFY(addLine(t.db(), P, other, {"X", "旧", "个", d("1"), d("1"), {}}).ok);
        // Number 001 has a staged line, so the next start moves on to 002 rather than handing that
        // line to a new document.
        const QString dh = startDocument(t.db(), P, clock).detail;
        QCOMPARE(other, QString("CGD20261212001"));
        QCOMPARE(dh, QString("CGD20261212002"));
        QCOMPARE(documentLines(t.db(), P, dh, false).size(), 0);
        QCOMPARE(documentLines(t.db(), P, other, false).size(), 1);
        // Abandoned, the first number is free again.
        QVERIFY(abandonDocument(t.db(), P, other).ok);
        QCOMPARE(startDocument(t.db(), P, clock).detail, QString("CGD20261212001"));
    }

    // A finished document's lines stay as posted: adding, changing or deleting one is refused
    // and writes nothing.
    void finishedDocumentKeepsItsLines_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("purchase") << "purchase";
        QTest::newRow("retail") << "retail";
        QTest::newRow("movement") << "movement";
    }
    void finishedDocumentKeepsItsLines()
    {
        QFETCH(QString, kind);
        TestDb t;
        const DocumentKind& k = *DocumentKind::byCode(kind);
        addGoods(t.db(), {"G1", "钢管", "根", "10", "100", "10", "10", "10", "10"});
        // document() here yields a finished document of one line, G1 with sl 2 and no price given,
        // and returns its number in r.detail.
        const Outcome r = document(t.db(), k, clock, {{"G1", "2", nullptr}});
        QVERIFY2(r.ok, qPrintable(r.message));
        const QList<DocumentLine> before = allLines(t.db(), k, r.detail);
        QCOMPARE(before.size(), 1);
        const QString finished("本单据已经审核，不可修改！");
        QCOMPARE(addLine(t.db(), k, r.detail, {"G1", "钢管", "根", d("1"), d("10"), d("10")}).message, finished);
        QCOMPARE(changeLine(t.db(), k, before[0].id, d("5"), d("1")).message, finished);
        QCOMPARE(deleteLine(t.db(), k, before[0].id).message, finished);
        // All three refusals leave the line's text as it was and its mark at "yz".
        QCOMPARE(lineTexts(allLines(t.db(), k, r.detail)), lineTexts(before));
        QCOMPARE(allLines(t.db(), k, r.detail)[0].bj, QString("yz"));
    }

    // The line editor on sales lines keeps the cost price and recomputes cost and profit;
    // movement lines keep their price.
    void lineEditor()
    {
        TestDb t;
        const QString dh = startDocument(t.db(), R, clock).detail;
        // A retail line of 1 at 10, with cost price 6.
        const qint64 id = addLine(t.db(), R, dh, {"A", "水泥", "包", d("1"), d("10"), d("6")}).detail.toLongLong();
        // jg 9.999 is kept at two places as 10.00, so je = -2 x 10 = -20.00. With the cost price
        // kept, cbje = -2 x 6 = -12.00, and maoli = je - cbje = -8.00.
        QVERIFY(changeLine(t.db(), R, id, d("-2"), d("9.999")).ok);
        const DocumentLine l = documentLines(t.db(), R, dh, false).first();
        QCOMPARE(QString("%1 %2 %3 %4 %5").arg(l.sl.toPlain(), exact2(l.jg), exact2(l.je), exact2(l.cbje),
                                               exact2(l.maoli)),
                 QString("-2 10.00 -20.00 -12.00 -8.00"));
        // changeLine applies the same zero refusal as addLine.
        QCOMPARE(changeLine(t.db(), R, id, d("0"), d("1")).message, QString("数量不可为零！"));

        const DocumentKind& M = DocumentKind::movement();
        const QString m = startDocument(t.db(), M, clock).detail;
        const qint64 mid = addLine(t.db(), M, m, {"A", "水泥", "包", d("1"), d("8"), {}}).detail.toLongLong();
        // On a movement line the new price 100 is not taken: 3 at the kept 8 gives 24.00.
        QVERIFY(changeLine(t.db(), M, mid, d("3"), d("100")).ok);
        QCOMPARE(lineTexts(documentLines(t.db(), M, m, false)), QStringList{"A 3x8.00=24.00"});
    }
};

// QTEST_GUILESS_MAIN builds only a core application, which is enough because these tests create no
// widget.
QTEST_GUILESS_MAIN(TestStaging)
#include "tst_staging.moc"
