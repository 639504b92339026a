// huizhan-cli for movements: add rklx, doc hold|finish movement, doc unaudit, print document,
// and the sample shop's movement documents.
#include "../documents/DocTestKit.h"

#include "core/Operators.h"

#include <QProcess>

using namespace kit;

namespace {

// Runs pdftotext with "-" so that the text goes to standard output; an empty string comes back if
// the process does not finish within 30 seconds.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The CLI takes a handler only from the employee register, as the window's picker does.
static void addHandler(Db& db)
{
    // Inserts the employee straight into the table, so the handler 李四 in the JSON is accepted.
    Query(db, "INSERT INTO yg (xm, xb) VALUES ('李四', '男')").exec();
}

class TestMovementsCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every test runs the CLI binary named by this variable, so all of them are skipped when
        // it is unset.
        if (qEnvironmentVariable("HUIZHAN_CLI").isEmpty())
            QSKIP("HUIZHAN_CLI not set");
    }

    void addReason()
    {
        TestDb t;
        // The reason is stored trimmed, and the output is the new row's id.
        Run r = cli(t, {"add", "rklx", "lx= 报损 "});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("1"));
        r = cli(t, {"add", "rklx", "lx=报损"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("异动原因不可重复！"));
        r = cli(t, {"add", "rklx", "lx=  "});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("异动原因不可为空！"));
        // An unknown field gives exit code 2, apart from the code 1 that a refused value gives.
        QCOMPARE(cli(t, {"add", "rklx", "mc=赠送"}).code, 2);
        QCOMPARE(cli(t, {"list", "rklx"}).out, QString("id\tlx\n1\t报损"));
        // The reasons belong to the movement entry window, not to the master data.
        Operators::addOperator(t.db(), "仓管", "888");
        // The master-data right does not cover reasons; only the movement-entry right lets this
        // operator add one.
        Operators::setRights(t.db(), "仓管", {Rights::MasterData});
        r = cli(t, {"add", "rklx", "lx=赠送"}, {}, "仓管");
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("当前操作员没有“异动开单”权限！"));
        Operators::setRights(t.db(), "仓管", {Rights::MovementEntry});
        QCOMPARE(cli(t, {"add", "rklx", "lx=赠送"}, {}, "仓管").code, 0);
    }

    // Hold, finish the held document, print it, un-audit it: stock 10 at 8.00 goes to 7 at
    // 8.00 whatever the line's price, and back.
    void holdFinishPrintUnaudit()
    {
        TestDb t;
        addGoods(t.db(), {"G1", "钢管", "根", "10", "80", "8", "12"});
        addHandler(t.db());
        // "-" makes the CLI read the JSON from standard input; the line price 9.5 differs from the
        // stock cost 8 on purpose.
        Run r = cli(t, {"doc", "hold", "movement", "-"},
                    R"({"jsr":"李四","lx":" 报损 ","bz":"运输破损","lines":[{"txm":"G1","sl":"-3","jg":"9.5"}]})");
        QCOMPARE(r.code, 0);
        const QString dh = r.out;
        QCOMPARE(dh, QString("YDD20261212001"));
        // A held document leaves the stock untouched.
        QCOMPARE(stock(t.db(), "G1"), QString("10 80.00 8.00"));
        const QString again = QString(R"({"dh":"%1","jsr":"李四","lx":"报损","bz":"运输破损"})").arg(dh);
        // Finishing by dh takes up the held document, so the lines are not sent again.
        r = cli(t, {"doc", "finish", "movement", "-"}, again.toUtf8());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, dh);
        QCOMPARE(stock(t.db(), "G1"), QString("7 56.00 8.00"));
        // Amounts are stored multiplied by 10000: quantity −3 is −30000, and −3 × 9.5 = −28.50 is
        // −285000, so the header keeps the line's price while the stock moved at 8.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkglz WHERE shbj='已审核' AND lx='报损' AND bz='运输破损' "
                               "AND hjsl=-30000 AND hjje=-285000"),
                 1);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx WHERE lx='报损' AND jg=95000 AND je=-285000"), 1);

        const QString pdf = t.dir() + "/ydd.pdf";
        r = cli(t, {"print", "document", dh, "--pdf", pdf});
        QCOMPARE(r.code, 0);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("库存异动单"), qPrintable(text));
        // The capitals spell the −28.50 total, with "(出)" because the total is negative.
        QVERIFY2(text.contains(QString("(大写)贰拾捌圆伍角整(出)")), qPrintable(text));
        QVERIFY(text.contains("报损"));

        r = cli(t, {"doc", "unaudit", dh});
        QCOMPARE(r.code, 0);
        QCOMPARE(stock(t.db(), "G1"), QString("10 80.00 8.00"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx"), 0);
        // A second un-audit of the same document is refused.
        r = cli(t, {"doc", "unaudit", dh});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("本单据已经反审！"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        const QStringList finish{"doc", "finish", "movement", "-"};
        const QStringList hold{"doc", "hold", "movement", "-"};
        QTest::newRow("no reason") << finish << QByteArray(R"({"jsr":"李四","lines":[{"txm":"G1","sl":"-1"}]})")
                                   << "异动原因不可为空！";
        QTest::newRow("blank reason on hold")
            << hold << QByteArray(R"({"jsr":"李四","lx":"  ","lines":[{"txm":"G1","sl":"1"}]})")
            << "异动原因不可为空！";
        QTest::newRow("no handler") << finish << QByteArray(R"({"lx":"报损","lines":[{"txm":"G1","sl":"-1"}]})")
                                    << "经办人不可为空！";
        QTest::newRow("no lines") << finish << QByteArray(R"({"jsr":"李四","lx":"报损"})") << "明细不可为空！";
        QTest::newRow("zero quantity")
            << finish << QByteArray(R"({"jsr":"李四","lx":"报损","lines":[{"txm":"G1","sl":"0"}]})")
            << "数量不可为零！";
        // Printing a number that does not exist is refused with exit code 1 like the other cases.
        QTest::newRow("print unknown") << QStringList{"print", "document", "YDD20261212009", "--pdf", "x.pdf"}
                                       << QByteArray() << "没有单据可查阅！";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        TestDb t;
        addGoods(t.db(), {"G1", "钢管", "根", "10", "80", "8"});
        addHandler(t.db());
        const Run r = cli(t, args, json);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, message);
        // Every refusal leaves all three movement tables empty and the stock as it was.
        for (const char* table : {"rkglz", "rkglc", "rkfx"})
            QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(table)), 0);
        QCOMPARE(stock(t.db(), "G1"), QString("10 80.00 8.00"));
    }

    // The sample shop posts movement documents over its days: each finished one has its lines in
    // rkfx under its reason, and the reasons are in the list.
    void demoPostsMovements()
    {
        TestDb t;
        const Run r = cli(t, {"demo", "--goods", "40", "--days", "12", "--seed", "3"});
        QCOMPARE(r.code, 0);
        QVERIFY(count(t.db(), "SELECT count(*) FROM rklx") >= 3);
        QVERIFY(count(t.db(), "SELECT count(*) FROM rkglz WHERE shbj='已审核'") >= 2);
        // Every reason used on a header is also in the reason list.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkglz WHERE lx NOT IN (SELECT lx FROM rklx)"), 0);
        // The posted lines match, one for one, the lines of the audited documents, so held ones
        // post nothing.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx"),
                 count(t.db(), "SELECT count(*) FROM rkglc WHERE dh IN (SELECT dh FROM rkglz WHERE shbj='已审核')"));
        // Each posted line carries its header's reason and date.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx f JOIN rkglz h ON h.dh=f.dh "
                               "WHERE f.lx<>h.lx OR f.rq<>h.rq"),
                 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkglc WHERE bj<>'yz'"), 0);
        // The days end today.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkglz WHERE rq>'2026-12-12' OR rq<'2026-12-01'"), 0);
    }
};

// No QApplication is needed, since the tests only run the CLI and read the database.
QTEST_GUILESS_MAIN(TestMovementsCli)
#include "tst_movements_cli.moc"
