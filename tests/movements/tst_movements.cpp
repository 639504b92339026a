// Movement reasons and the posting of movement documents: stock moves at the goods' own unit
// cost whatever the line's price, un-audit takes it back, and the reason is plain text.
#include "../documents/DocTestKit.h"

#include "documents/DocumentPrint.h"
#include "documents/Posting.h"
#include "masterdata/MasterData.h"
#include "movements/MovementReasons.h"

#include <QRegularExpression>
#include <QSqlRecord>

using namespace kit;

namespace {

const DocumentKind& M = DocumentKind::movement();

QStringList reasons(const Db& db) { return NameLists::names(db, MovementReasons::kind()); }

// Goods, movement tables and reasons as text, to prove that a failed command wrote nothing.
QString snapshot(const Db& db)
{
    QStringList out;
    for (const char* table : {"sp", "rkglz", "rkglc", "rkfx", "rklx"}) {
        Query q(db, QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table));
        q.exec();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.raw().record().count(); ++i)
                cells << q.value(i).toString();
            out << QString(table) + ":" + cells.join(u'|');
        }
    }
    return out.join(u'\n');
}

// A finished (or held) movement of one line of goods G1, the line priced as given.
Outcome movement(Db& db, const Clock& clock, const char* sl, const char* jg, const QString& reason = "报损",
                 SaveAction action = SaveAction::Finish, QDate rq = {})
{
    return document(db, M, clock, {{"G1", sl, jg}}, action, reason, std::nullopt, {}, rq);
}

} // namespace

class TestMovements : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { PostingTestHook::set({}); }

    // A reason is stored trimmed and compared exactly: spaces around it make no new reason, any
    // other difference does. Quotes and wildcards are stored as typed.
    void reasonsAreTrimmedAndExact()
    {
        TestDb t;
        const NameListKind& k = MovementReasons::kind();
        QVERIFY(NameLists::add(t.db(), k, "  报损 ").ok);
        const Outcome again = NameLists::add(t.db(), k, "报损\t");
        QCOMPARE(again.message, QString("异动原因不可重复！"));
        QVERIFY(MasterData::isWarning(again));
        QCOMPARE(again.field, QString("lx"));
        for (const char* other : {"报 损", "报损2", "O'Neil 赠送", "100%_\\"})
            QVERIFY2(NameLists::add(t.db(), k, other).ok, other);
        QCOMPARE(NameLists::add(t.db(), k, "O'Neil 赠送").message, QString("异动原因不可重复！"));
        for (const char* blank : {"", "   "}) {
            const Outcome r = NameLists::add(t.db(), k, blank);
            QCOMPARE(r.message, QString("异动原因不可为空！"));
            QVERIFY(!MasterData::isWarning(r));
        }
        QCOMPARE(reasons(t.db()), (QStringList{"报损", "报 损", "报损2", "O'Neil 赠送", "100%_\\"}));
    }

    // Documents keep the reason's text: deleting the reason changes none of them, and the reason
    // can be added again afterwards.
    void deletingAReasonLeavesDocuments()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "钢管", "根", "10", "80", "8"});
        const Outcome added = NameLists::add(t.db(), MovementReasons::kind(), "报损");
        QVERIFY(added.ok);
        const Outcome finished = movement(t.db(), clock, "-1", nullptr);
        const Outcome held = movement(t.db(), clock, "-2", nullptr, "报损", SaveAction::Hold);
        QVERIFY(finished.ok && held.ok);
        const QString before = snapshot(t.db()).remove(QRegularExpression("\nrklx:[^\n]*"));
        QVERIFY(NameLists::remove(t.db(), MovementReasons::kind(), added.detail.toLongLong()).ok);
        QCOMPARE(reasons(t.db()), QStringList());
        QCOMPARE(snapshot(t.db()), before);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkglz WHERE lx='报损'"), 2);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx WHERE lx='报损'"), 1);
        QVERIFY(NameLists::add(t.db(), MovementReasons::kind(), "报损").ok);
        // The held document is finished later under its stored reason.
        DocumentDraft d{held.detail, true, clock.today(), "报损", "李四", "", {}, {}, 0, {}, {}};
        QVERIFY(openHeld(t.db(), M, held.detail).ok);
        QVERIFY(saveDocument(t.db(), M, d, SaveAction::Finish, clerk(), clock).ok);
        QCOMPARE(stock(t.db(), "G1"), QString("7 56.00 8.00"));
    }

    // Stock 10 at 8.00 (80.00) and a line of −3: 7, 56.00, 8.00 whatever the line's price;
    // un-audit gives back 10 and 80.00.
    void movesAtTheStockCost_data()
    {
        QTest::addColumn<QString>("jg");
        QTest::newRow("at the cost") << "8";
        QTest::newRow("dearer, as a picker chose before a purchase") << "9.5";
        QTest::newRow("cheaper") << "0.01";
        QTest::newRow("zero") << "0";
    }
    void movesAtTheStockCost()
    {
        QFETCH(QString, jg);
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "钢管", "根", "10", "80", "8"});
        const QByteArray price = jg.toUtf8();
        const Outcome r = movement(t.db(), clock, "-3", price.constData(), "报损", SaveAction::Finish,
                                   QDate(2026, 12, 1));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(stock(t.db(), "G1"), QString("7 56.00 8.00"));
        // The posted line is the line as entered, under the document's date, reason and handler.
        Query q(t.db(), "SELECT rq, dh, txm, ppgg, dw, sl, jg, je, lx, jsr FROM rkfx");
        q.exec();
        QVERIFY(q.next());
        const Decimal4 je = (d("-3") * *Decimal4::parse(jg)).round2();
        QCOMPARE(QStringList({q.text("rq"), q.text("dh"), q.text("txm"), q.text("ppgg"), q.text("dw"),
                              q.number("sl").toPlain(), q.number("jg").toPlain(), q.number("je").toPlain(),
                              q.text("lx"), q.text("jsr")}),
                 QStringList({"2026-12-01", r.detail, "G1", "钢管", "根", "-3", jg, je.toPlain(), "报损", "李四"}));
        QVERIFY(!q.next());
        // Nothing reaches money tables.
        for (const char* money : {"fkfx", "skfx", "szfx"})
            QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(money)), 0);

        QVERIFY(unauditDocument(t.db(), M, r.detail).ok);
        QCOMPARE(stock(t.db(), "G1"), QString("10 80.00 8.00"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx"), 0);
        QCOMPARE(readHeader(t.db(), M, r.detail)->shbj, QString("未审核"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkglc WHERE dh=?", {r.detail}), 1);
        QCOMPARE(unauditDocument(t.db(), M, r.detail).message, QString("本单据已经反审！"));
        QCOMPARE(unauditDocument(t.db(), M, "YDD20261212999").message, QString("没有单据可反审，请先查询！"));
    }

    // A goods row that no longer matches the line: posting creates a "未知" row from the line;
    // un-audit after the catalogue changed again creates one with the quantity taken out.
    void unknownGoodsRows()
    {
        TestDb t;
        FixedClock clock;
        const qint64 id = addGoods(t.db(), {"G1", "钢管", "根", "10", "80", "8"});
        const QString dh = startDocument(t.db(), M, clock).detail;
        QVERIFY(addLine(t.db(), M, dh, {"G1", "钢管", "根", d("2"), d("8"), {}}).ok);
        // The goods item is renamed while the line waits.
        Query rename(t.db(), "UPDATE sp SET ppgg='钢管6米' WHERE id=?");
        rename.add(id).exec();
        DocumentDraft draft{dh, false, clock.today(), "盘盈", "李四", "", {}, {}, 0, {}, {}};
        QVERIFY(saveDocument(t.db(), M, draft, SaveAction::Finish, clerk(), clock).ok);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM sp WHERE lb='未知' AND ppgg='钢管' AND kcsl=20000 "
                               "AND kcjg=80000 AND kcje=160000 AND jj=0"),
                 1);
        // The "未知" row renamed in turn: the un-audit finds no row either and makes another,
        // holding the quantity taken out at the line's price.
        Query back(t.db(), "UPDATE sp SET ppgg=ppgg||'（旧）' WHERE lb='未知'");
        back.exec();
        QVERIFY(unauditDocument(t.db(), M, dh).ok);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM sp WHERE lb='未知' AND ppgg='钢管' AND kcsl=-20000 "
                               "AND kcjg=80000 AND kcje=-160000 AND jj=80000"),
                 1);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM sp"), 3);
    }

    // Saving checks: handler, then reason, then lines; nothing is written on a refusal.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("jsr");
        QTest::addColumn<QString>("lx");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("no handler") << "" << "报损" << true << "经办人不可为空！" << "jsr";
        QTest::newRow("no reason") << "李四" << "" << true << "异动原因不可为空！" << "lx";
        QTest::newRow("blank reason") << "李四" << "   " << true << "异动原因不可为空！" << "lx";
        QTest::newRow("no line") << "李四" << "报损" << false << "明细不可为空！" << "";
    }
    void saveChecks()
    {
        QFETCH(QString, jsr);
        QFETCH(QString, lx);
        QFETCH(bool, withLine);
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "钢管", "根", "10", "80", "8"});
        const QString dh = startDocument(t.db(), M, clock).detail;
        if (withLine)
            QVERIFY(addLine(t.db(), M, dh, {"G1", "钢管", "根", d("-3"), d("8"), {}}).ok);
        const QString before = snapshot(t.db());
        for (SaveAction action : {SaveAction::Hold, SaveAction::Finish}) {
            DocumentDraft draft{dh, false, clock.today(), lx, jsr, "", {}, {}, 0, {}, {}};
            const Outcome r = saveDocument(t.db(), M, draft, action, clerk(), clock);
            QTEST(r.message, "message");
            QTEST(r.field, "field");
            QCOMPARE(snapshot(t.db()), before);
        }
    }

    // A failure half way through an un-audit leaves stock, ledger and header as they were.
    void failedUnauditLeavesNothing_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("second stock row") << "stock";
        QTest::newRow("ledger") << "ledger";
        QTest::newRow("header") << "header";
    }
    void failedUnauditLeavesNothing()
    {
        QFETCH(QString, step);
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "钢管", "根", "10", "80", "8"});
        addGoods(t.db(), {"G2", "砂子", "吨", "4", "200", "50"});
        const Outcome r = document(t.db(), M, clock, {{"G1", "-3", nullptr}, {"G2", "1", nullptr}}, SaveAction::Finish,
                                   "盘点");
        QVERIFY(r.ok);
        const QString before = snapshot(t.db());
        int seen = 0;
        PostingTestHook::set([&](const QString& s) {
            if (s == step && ++seen == (step == "stock" ? 2 : 1))
                throw DbError("injected failure");
        });
        const Outcome u = unauditDocument(t.db(), M, r.detail);
        QVERIFY(!u.ok);
        QVERIFY(u.message.contains("injected failure"));
        QCOMPARE(snapshot(t.db()), before);
    }

    // The print form: title, reason, the amount in capitals with "(出)" for a negative total.
    void printout_data()
    {
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("hjje");
        QTest::addColumn<QString>("hjdx");
        QTest::newRow("out") << "-3" << "￥-24" << "(大写)贰拾肆圆整(出)";
        QTest::newRow("in") << "2" << "￥16" << "(大写)壹拾陆圆整";
    }
    void printout()
    {
        QFETCH(QString, sl);
        TestDb t;
        FixedClock clock;
        Query shop(t.db(), "UPDATE danwei SET mcdy='宏达建材'");
        shop.exec();
        addGoods(t.db(), {"G1", "钢管", "根", "10", "80", "8"});
        const QByteArray qty = sl.toUtf8();
        const Outcome r = movement(t.db(), clock, qty.constData(), nullptr);
        QVERIFY(r.ok);
        const auto h = readHeader(t.db(), M, r.detail);
        const DocumentPrintout p = documentPrintout(t.db(), M, *h, allLines(t.db(), M, r.detail), "张会计");
        QCOMPARE(p.form.name, QString("TFdyrkd1"));
        QCOMPARE(p.slotValues.value("title"), QString("宏达建材库存异动单"));
        QCOMPARE(p.slotValues.value("lx"), QString("报损"));
        QCOMPARE(p.slotValues.value("jsr"), QString("李四"));
        QCOMPARE(p.slotValues.value("zhidan"), QString("张会计"));
        QTEST(p.slotValues.value("hjje"), "hjje");
        QTEST(p.slotValues.value("hjdx"), "hjdx");
        QCOMPARE(p.rows.count(), 1);
        QCOMPARE(p.rows.text(0, "jg"), QString("8.00"));
    }
};

QTEST_GUILESS_MAIN(TestMovements)
#include "tst_movements.moc"
