/*
 * Runs the report command of the command-line program against a seeded test database and reads its
 * tab-separated output. The first case checks the header, the rows, the totals line and which
 * columns an operator with limited rights gets. The data-driven case checks exit codes: 1 for a
 * missing right, with its message, and 2 for usage errors, where only the code is compared.
 */
#include "DocTestKit.h"

#include "core/Operators.h"

using namespace kit;

// `huizhan-cli report` over the document reports: header, rows, the totals line, rights and usage.
class TestReportCli : public QObject
{
    Q_OBJECT

    static void addOperator(Db& db, const QString& name, const QStringList& rights)
    {
        // Each operator gets the password "888" stored as its hash, and one quanxian row per
        // right.
        Query(db, "INSERT INTO yhsz (yhmc, yhmm) VALUES (?, ?)").add(name).add(Operators::hashPassword("888")).exec();
        for (const QString& r : rights)
            Query(db, "INSERT INTO quanxian (yh, qx) VALUES (?, ?)").add(name).add(r).exec();
    }

private slots:
    void reportsPrintRowsAndTotals()
    {
        REQUIRE_CLI();
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "水泥", "包", "0", "0", "0", "20"});
        Query(t.db(), "INSERT INTO yg (xm) VALUES ('李四')").exec();
        // A sale of 10 at 20 and then a return of 4 at 20 leave a net zsl of 6 and a zje of 6 × 20
        // = 120.
        QVERIFY(document(t.db(), DocumentKind::retail(), clock, {{"G1", "10", "20"}}, SaveAction::Finish, "零售客户").ok);
        QVERIFY(document(t.db(), DocumentKind::retail(), clock, {{"G1", "-4", "20"}}, SaveAction::Finish, "零售客户").ok);
        // This operator has the sales-query right but does not run as the default operator, which
        // the full-column calls use.
        addOperator(t.db(), "收银员", {"销售查询", "零售开单"});

        Run r = cli(t, {"report", "sales-summary"});
        QCOMPARE(r.code, 0);
        QStringList lines = r.out.split('\n');
        QCOMPARE(lines.first(), QString("txm\tppgg\tdw\tzsl\tzje\tzcb\tzmaoli"));
        // zmaoli is zje minus zcb: 120 − 0 = 120.
        QCOMPARE(lines.at(1), QString("G1\t水泥\t包\t6\t120\t0\t120"));
        // The totals line starts with its label in place of txm, ppgg and dw, then gives the
        // summed columns.
        QCOMPARE(lines.last(), QString("总计\t6\t120\t0\t120"));

        // Another operator never sees cost and profit.
        r = cli(t, {"report", "sales-summary", "--group", "party"}, {}, "收银员");
        QCOMPARE(r.code, 0);
        lines = r.out.split('\n');
        // Grouping adds a fenzu column; for this operator zcb and zmaoli are dropped from both the
        // header and the totals.
        QCOMPARE(lines.first(), QString("txm\tppgg\tdw\tzsl\tzje\tfenzu"));
        QCOMPARE(lines.last(), QString("总计\t6\t120"));

        r = cli(t, {"report", "sales-detail", "--type", "out"}, {}, "收银员");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.split('\n').size(), 3);
        // The detail report also leaves out profit for an operator with limited rights.
        QVERIFY(!r.out.contains("maoli"));

        r = cli(t, {"report", "sales-docs", "--shbj", "audited"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.split('\n').size(), 4);

        r = cli(t, {"report", "commission", "--handler", "李"});
        QCOMPARE(r.code, 0);
        // Only the header is compared, since the rows depend on how commission is set up.
        QCOMPARE(r.out.split('\n').first(), QString("yuangong\tsltc\tjetc\tztc"));
    }

    void refusalsAndUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // A missing right is a refusal with exit code 1 and a message; the rows after it expect
        // usage errors with code 2 and no message check.
        QTest::newRow("no right") << QStringList{"report", "purchase-detail"} << "收银员" << 1
                                  << "当前操作员没有“采购查询”权限！";
        QTest::newRow("unknown report") << QStringList{"report", "nonsense"} << "系统管理员" << 2 << "";
        QTest::newRow("bad type") << QStringList{"report", "purchase-detail", "--type", "x"} << "系统管理员" << 2 << "";
        // A from date without a matching end date is a usage error.
        QTest::newRow("half a range") << QStringList{"report", "purchase-summary", "--from", "2026-12-01"}
                                      << "系统管理员" << 2 << "";
        // movement-summary groups by reason, so asking it to group by party is a usage error.
        QTest::newRow("movement groups by reason")
            << QStringList{"report", "movement-summary", "--group", "party"} << "系统管理员" << 2 << "";
    }
    void refusalsAndUsage()
    {
        REQUIRE_CLI();
        QFETCH(QStringList, args);
        QFETCH(QString, user);
        TestDb t;
        // The cashier has only the sales-query right, so asking for the purchase reports is
        // refused.
        addOperator(t.db(), "收银员", {"销售查询"});
        const Run r = cli(t, args, {}, user);
        QTEST(r.code, "code");
        QFETCH(QString, message);
        // An empty expected message means only the exit code is checked.
        if (!message.isEmpty())
            QCOMPARE(r.lastError, message);
    }
};

QTEST_MAIN(TestReportCli)
#include "tst_report_cli.moc"
