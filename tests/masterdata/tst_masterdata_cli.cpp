/*
 * Drives the command-line program named by the HUIZHAN_CLI environment variable as a separate
 * process against a TestDb file, and checks its exit code, standard output and last error line.
 * cli puts the database path and login before each command and returns the result in a Run; column
 * reads one field out of the tab-separated table that list prints. The tests use 0 for success, 1
 * for refused data or a missing right, and 2 for usage errors such as an unknown table, a list
 * filter on an unknown field or an argument without =. Each test makes its own TestDb, so the
 * commands within one test share a database.
 */
#include "TestDb.h"
#include "core/Operators.h"
#include "masterdata/Employees.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// code stays -1 when the process does not finish in time.
struct Run
{
    int code = -1;
    QString out;
    QString lastError; // last line of standard error
};

// The default login is the one the tests use with full rights; rights tests pass another operator
// instead.
Run cli(const TestDb& t, const QStringList& args, const QString& user = "系统管理员",
        const QString& password = "888")
{
    QProcess p;
    p.start(qEnvironmentVariable("HUIZHAN_CLI"),
            QStringList{"--db", t.path(), "--user", user, "--password", password} + args);
    Run r;
    // After 60 seconds without exit the Run comes back with code -1 and empty output, so a hang
    // fails the comparisons instead of blocking.
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    // Empty lines are skipped, so a trailing newline does not hide the message; lastError is empty
    // when nothing was written to stderr.
    const QStringList err =
        QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    r.lastError = err.isEmpty() ? QString() : err.last();
    return r;
}

// One column of a "list" output, by its header name.
QStringList column(const QString& out, const QString& field)
{
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {};
    // indexOf gives -1 for an unknown header, and value(-1) then yields an empty string for each
    // row, as it does for a row with too few cells.
    const int i = int(lines.first().split(u'\t').indexOf(field));
    QStringList values;
    for (qsizetype n = 1; n < lines.size(); ++n)
        values << lines.at(n).split(u'\t').value(i);
    return values;
}

} // namespace

class TestMasterDataCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { REQUIRE_CLI(); }

    void addAndListGoods()
    {
        TestDb t;
        const QStringList base{"add", "sp", "lb=管材", "ppgg=PVC管 20mm", "dw=根"};
        Run r = cli(t, base + QStringList{"txm=PVCG 20MM", "jj=12.3456", "xjpf=12.3", "kcsl=3",
                                          "kcjg=2.5"});
        // On success add prints the new row's id.
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.trimmed(), QString("1"));
        r = cli(t, {"list", "sp"});
        QCOMPARE(r.code, 0);
        // The header lists every sp column in a fixed order, including those the add never set.
        QCOMPARE(r.out.section(u'\n', 0, 0),
                 QString("id\tlb\ttxm\tppgg\tdw\tjj\txjpf\txjls\tkcsl\tkcjg\tkcje\tslt\tjet\tms\tbz"));
        // jj 12.3456 rounds to 12.35, kcje is 3 × 2.5 = 7.5, and xjls, never given, lists as 0.
        QCOMPARE(column(r.out, "jj"), QStringList{"12.35"});
        QCOMPARE(column(r.out, "xjpf"), QStringList{"12.3"});
        QCOMPARE(column(r.out, "kcje"), QStringList{"7.5"});
        QCOMPARE(column(r.out, "xjls"), QStringList{"0"});

        r = cli(t, base + QStringList{"txm=PVCG 20MM"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("商品不可重复！"));
        QCOMPARE(cli(t, {"add", "sp", "ppgg=x", "txm=x", "dw=个"}).lastError,
                 QString("类别不可为空！"));
        // Another unit is another article; list filters by equality.
        QCOMPARE(cli(t, {"add", "sp", "lb=管材", "ppgg=PVC管 20mm", "txm=PVCG 20MM", "dw=米"}).code,
                 0);
        QCOMPARE(column(cli(t, {"list", "sp", "dw=米"}).out, "id"), QStringList{"2"});
        // list filters compare against the stored value, so jj=12.35 matches the rounded number.
        QCOMPARE(column(cli(t, {"list", "sp", "jj=12.35"}).out, "id"), QStringList{"1"});
        // An unknown filter field or table is a usage error (2), while an unknown field in add is
        // refused data (1).
        QCOMPARE(cli(t, {"list", "sp", "nosuch=1"}).code, 2);
        QCOMPARE(cli(t, {"list", "nosuch"}).code, 2);
        QCOMPARE(cli(t, {"add", "sp", "lb=a", "ppgg=b", "txm=c", "dw=d", "colour=red"}).code, 1);
    }

    // The goods dialog's rules: the code follows the name unless one is given, and its number
    // boxes take neither a minus nor anything but digits and one point.
    void addGoodsAsTheDialog()
    {
        TestDb t;
        Run r = cli(t, {"add", "sp", "lb=管材", "ppgg=PVC管 20mm", "dw=根"});
        QCOMPARE(r.code, 0);
        // With no txm given, the code is built from ppgg, as Goods::add does.
        QCOMPARE(column(cli(t, {"list", "sp"}).out, "txm"), QStringList{"PVCG 20MM"});
        r = cli(t, {"add", "sp", "lb=管材", "ppgg=钢管", "dw=根", "jj=-1"});
        QCOMPARE(r.lastError, QString("采购单价不可为负数！"));
        QCOMPARE(r.code, 1);
        r = cli(t, {"add", "sp", "lb=管材", "ppgg=钢管", "dw=根", "kcsl=+5"});
        QCOMPARE(r.lastError, QString("库存数量必须是数字！"));
        QCOMPARE(cli(t, {"add", "yg", "xm=赵六", "jbgz=-100"}).lastError, QString("基本工资不可为负数！"));
        // None of the refused adds left a row behind: only id 1 is listed.
        QCOMPARE(column(cli(t, {"list", "sp"}).out, "id"), QStringList{"1"});
        // A name of control characters only is empty.
        r = cli(t, {"add", "yg", "xm=\t\x01\x7f"});
        QCOMPARE(r.lastError, QString("姓名不可为空！"));
        r = cli(t, {"add", "ghs", "mc=\x1b"});
        QCOMPARE(r.lastError, QString("名称不可为空！"));
        QCOMPARE(cli(t, {"add", "yg", "xm=王五\x07"}).code, 0);
        QCOMPARE(column(cli(t, {"list", "yg"}).out, "xm"), QStringList{"王五"});
    }

    void quotesAndPercentSurvive()
    {
        TestDb t;
        // The same name may exist once in kh and once in ghs; a padded copy in kh is still
        // refused.
        QCOMPARE(cli(t, {"add", "kh", "mc=Lee's 100% 建材", "yb=430000"}).code, 0);
        QCOMPARE(cli(t, {"add", "ghs", "mc=Lee's 100% 建材"}).code, 0);
        const Run dup = cli(t, {"add", "kh", "mc= Lee's 100% 建材 "});
        QCOMPARE(dup.code, 1);
        QCOMPARE(dup.lastError, QString("客户名称不可重复！"));
        // The list filter matches the quote and percent literally.
        QCOMPARE(column(cli(t, {"list", "kh", "mc=Lee's 100% 建材"}).out, "yb"),
                 QStringList{"430000"});
        QCOMPARE(cli(t, {"add", "ghs", "mc=X", "yb=1234567"}).lastError,
                 QString("邮政编码最多6个字符！"));
    }

    void namesAndEmployees()
    {
        TestDb t;
        QCOMPARE(cli(t, {"add", "lb", "lb= 水泥 "}).code, 0);
        // The first add stored the trimmed 水泥, so the unpadded one is a duplicate.
        QCOMPARE(cli(t, {"add", "lb", "lb=水泥"}).lastError, QString("商品类别不可重复！"));
        QCOMPARE(cli(t, {"add", "dw", "dw="}).lastError, QString("计量单位不可为空！"));
        QCOMPARE(column(cli(t, {"list", "lb"}).out, "lb"), QStringList{"水泥"});
        QCOMPARE(cli(t, {"add", "yg", "xm=张三", "jbgz=3000.5678"}).code, 0);
        const Run yg = cli(t, {"list", "yg"});
        QCOMPARE(column(yg.out, "xb"), QStringList{"男"}); // the dialog's preset
        QCOMPARE(column(yg.out, "jbgz"), QStringList{"3000.57"});
        QCOMPARE(cli(t, {"add", "yg", "xm=李四", "sfz=12a"}).lastError,
                 Employees::Msg::BadIdentity);
    }

    void rightsAndUsage()
    {
        TestDb t;
        // The new operator is refused both the lb add and the sp list, and the error names the
        // missing right.
        Operators::addOperator(t.db(), "小王", "1");
        const Run r = cli(t, {"add", "lb", "lb=水泥"}, "小王", "1");
        QCOMPARE(r.code, 1);
        QVERIFY(r.lastError.contains("基本资料"));
        QCOMPARE(cli(t, {"list", "sp"}, "小王", "1").code, 1);
        QCOMPARE(cli(t, {"list", "zu"}, "小王", "1").code, 0); // recipes need no right
        QCOMPARE(cli(t, {"add"}).code, 2);
        QCOMPARE(cli(t, {"add", "nosuch", "a=b"}).code, 2);
        QCOMPARE(cli(t, {"add", "lb", "notpair"}).code, 2);
        // Passwords never leave the database.
        QCOMPARE(column(cli(t, {"list", "yhsz"}).out, "yhmm"), (QStringList{"******", "******"}));
    }

    void printAndExportLists()
    {
        TestDb t;
        QCOMPARE(cli(t, {"add", "ghs", "mc=东方建材", "lxr=王明"}).code, 0);
        QCOMPARE(cli(t, {"add", "sp", "lb=管材", "ppgg=PVC管", "txm=PVCG", "dw=根"}).code, 0);
        for (const char* table : {"sp", "ghs", "kh", "yg"}) {
            const QString pdf = t.dir() + "/" + table + ".pdf";
            const QString xlsx = t.dir() + "/" + table + ".xlsx";
            QCOMPARE(cli(t, {"print", "list", table, "--pdf", pdf}).code, 0);
            QCOMPARE(cli(t, {"export", table, "--xlsx", xlsx}).code, 0);
            QFile p(pdf), x(xlsx);
            // Each file is checked by its leading bytes: %PDF for the PDF and PK for the zip
            // container that xlsx uses.
            QVERIFY(p.open(QIODevice::ReadOnly) && p.read(4) == "%PDF");
            QVERIFY(x.open(QIODevice::ReadOnly) && x.read(2) == "PK");
        }
        QCOMPARE(cli(t, {"print", "list", "nosuch", "--pdf", t.dir() + "/x.pdf"}).code, 2);
        Operators::addOperator(t.db(), "小王", "1");
        const Run r = cli(t, {"export", "sp", "--xlsx", t.dir() + "/y.xlsx"}, "小王", "1");
        QCOMPARE(r.code, 1);
        QVERIFY(r.lastError.contains("基本资料"));
        // A refused export writes no file at all.
        QVERIFY(!QFile::exists(t.dir() + "/y.xlsx"));
    }

    void demo()
    {
        TestDb t;
        Run r = cli(t, {"--today", "2026-12-12", "demo", "--goods", "50", "--days", "2", "--seed",
                        "9"});
        QCOMPARE(r.code, 0);
        // --goods 50 must produce exactly 50 sp rows.
        QCOMPARE(column(cli(t, {"list", "sp"}).out, "id").size(), 50);
        // demo refuses a database that already holds data; a non-numeric or negative --goods is a
        // usage error.
        r = cli(t, {"demo"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("数据库中已有资料，示例数据只能填入空数据库！"));
        QCOMPARE(cli(t, {"demo", "--goods", "many"}).code, 2);
        QCOMPARE(cli(t, {"demo", "--goods", "-1"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestMasterDataCli)
#include "tst_masterdata_cli.moc"
