/*
 * Drives the admin command line through kit::cli against a fresh TestDb in each slot, then queries
 * the database directly to confirm what each command changed. The assertions treat exit code 0 as
 * success, 1 as a refusal that reports a message in lastError, and 2 as a usage error.
 * initTestCase requires the command-line tool before any slot runs.
 */
#include "../documents/DocTestKit.h"
#include "TestDb.h"
#include "XlsxKit.h"
#include "admin/Backup.h"
#include "core/Operators.h"

#include <QDir>
#include <QtTest>

using kit::cli;

namespace {
// The argument is a table name plus an optional WHERE clause, so "quanxian WHERE yh = '系统管理员'"
// becomes SELECT COUNT(*) FROM quanxian WHERE yh = '系统管理员'.
qint64 count(const Db& db, const QString& from) { return kit::count(db, "SELECT COUNT(*) FROM " + from); }
} // namespace

class TestAdminCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { REQUIRE_CLI(); }

    void operatorsAndRights()
    {
        TestDb t;
        // The name is given with spaces around it, and the output shows it trimmed.
        kit::Run r = cli(t, {"add", "yhsz", "yhmc= 收银员 ", "yhmm=888"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("收银员"));
        // The duplicate check compares the trimmed name, so this add is refused even with a
        // different password.
        QCOMPARE(cli(t, {"add", "yhsz", "yhmc=收银员", "yhmm=1"}).lastError, QString("用户名称不可重复！"));
        QCOMPARE(cli(t, {"grant", "收银员", "零售开单", "显示库存价格"}).code, 0);
        // The fourth argument runs the command as that user, and login prints its rights one per
        // line.
        r = cli(t, {"login"}, {}, "收银员");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("零售开单\n显示库存价格"));
        // Without 系统设置: refused; the administrator's rights: refused; an unknown right: usage.
        QCOMPARE(cli(t, {"grant", "收银员"}, {}, "收银员").code, 1);
        QCOMPARE(cli(t, {"add", "yhsz", "yhmc=甲"}, {}, "收银员").code, 1);
        r = cli(t, {"grant", "系统管理员"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("不可更改系统管理员权限！"));
        // The refused grant leaves all 12 of the administrator's rows in place.
        QCOMPARE(count(t.db(), "quanxian WHERE yh = '系统管理员'"), 12);
        QCOMPARE(cli(t, {"grant", "收银员", "飞行"}).code, 2);
        // The unknown right exits with 2 and leaves the two rights granted earlier.
        QCOMPARE(count(t.db(), "quanxian WHERE yh = '收银员'"), 2);
    }

    void backupRestoreCompact()
    {
        TestDb t;
        t.db().exec("INSERT INTO ghs (mc) VALUES ('备份前')");
        kit::Run r = cli(t, {"backup"});
        QCOMPARE(r.code, 0);
        const QString daily = QDir(t.dir()).filePath("数据备份库/ZRQ20261212.bak");
        QCOMPARE(r.out, daily);
        t.db().exec("INSERT INTO ghs (mc) VALUES ('备份后')");
        // A text file is refused with the window's message and changes nothing.
        const QString note = QDir(t.dir()).filePath("note.bak");
        QFile f(note);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello\n");
        f.close();
        r = cli(t, {"restore", note});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("数据库恢复失败！"));
        // Both rows remain, so the refused restore changed nothing.
        QCOMPARE(count(t.db(), "ghs"), 2);
        r = cli(t, {"restore", daily});
        QCOMPARE(r.code, 0);
        // A successful restore prints the path of a file ending 恢复前.bak, and that file must exist.
        QVERIFY2(r.out.endsWith("恢复前.bak"), qPrintable(r.out));
        QVERIFY(QFileInfo::exists(r.out));
        // Only the row from before the backup is left, because the row added after it is gone.
        QCOMPARE(count(t.db(), "ghs"), 1); // this process sees the restored data on its next query
        QCOMPARE(cli(t, {"compact"}).code, 0);
        QCOMPARE(count(t.db(), "ghs"), 1);
        // The target cannot be written: on a server it is a missing directory, and locally it is
        // the database file itself.
        r = cli(t, {"backup", t.onServer() ? QDir(t.dir()).filePath("无此目录/x.bak") : t.path()});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("数据库备份失败！"));
    }

    void importAndTemplates()
    {
        TestDb t;
        kit::Run r = cli(t, {"import", "templates"});
        QCOMPARE(r.code, 0);
        QCOMPARE(QDir(r.out).entryList(QDir::Files).size(), 4);
        const QString file = QDir(t.dir()).filePath("kh.xlsx");
        QVERIFY(XlsxKit::write(file, {{QString("名称"), QString("联系人"), QString("联系电话"), QString("传真号码"),
                                       QString("联系地址"), QString("邮政编码"), QString("开户银行"),
                                       QString("银行帐号"), QString("备注")},
                                      {QString("客户甲")}}));
        QCOMPARE(cli(t, {"import", "kh", file}).out, QString("1"));
        // Importing the same row again adds 0.
        QCOMPARE(cli(t, {"import", "kh", file}).out, QString("0"));
        // A sheet named 客户 with only the 名称 column is refused as a whole, so kh keeps its single
        // row.
        QVERIFY(XlsxKit::write(file, {{QString("名称")}, {QString("客户乙")}}, "客户"));
        r = cli(t, {"import", "kh", file});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("批量导入失败!"));
        QCOMPARE(count(t.db(), "kh"), 1);
        QCOMPARE(cli(t, {"import", "lb", file}).code, 2);
    }

    void clearGroups()
    {
        TestDb t;
        Operators::addOperator(t.db(), "店员", "888");
        Operators::setRights(t.db(), "店员", {"零售开单"});
        t.db().exec("INSERT INTO sp (ppgg, kcsl, kcjg, kcje) VALUES ('水泥', 10000, 20000, 20000)");
        // 店员 holds only 零售开单, so the clear is refused.
        QCOMPARE(cli(t, {"clear", "stock"}, {}, "店员").code, 1);
        QCOMPARE(cli(t, {"clear", "stock", "lots"}).code, 2);
        QCOMPARE(count(t.db(), "sp WHERE kcsl = 10000"), 1);
        QCOMPARE(cli(t, {"clear", "stock"}).code, 0);
        // Clearing stock zeroes kcsl and kcje but keeps kcjg.
        QCOMPARE(count(t.db(), "sp WHERE kcsl = 0 AND kcje = 0 AND kcjg = 20000"), 1);
        QCOMPARE(cli(t, {"clear", "base"}).code, 0);
        QCOMPARE(count(t.db(), "yhsz"), 1);
        QCOMPARE(count(t.db(), "sp"), 0);
    }
};

QTEST_GUILESS_MAIN(TestAdminCli)
#include "tst_admin_cli.moc"
