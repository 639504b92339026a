/*
 * Runs the command-line program named by HUIZHAN_CLI as a child process, as a script would, and
 * judges it by exit code, standard output and the last line of standard error. Many tests also
 * compare a SHA-256 of the database file before and after, to show a refused command left it
 * untouched. start strips the credential variables from the environment, so only the command-line
 * options log in. It can also launch another program (setpriv) that runs the program as a
 * different user. Other tests hold a write transaction from this process to see how a child waits
 * for a busy database.
 */
#include "TestDb.h"
#include "core/Operators.h"
#include "core/Schema.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// huizhan-cli init and login as a script would run them.
class TstCliCore : public QObject
{
    Q_OBJECT

    struct Run
    {
        // -1 with "timeout" as lastErr marks a child that did not finish within 30 seconds.
        int code;
        QString out;
        QString lastErr;
    };
    static void start(QProcess& p, const QStringList& args, const QString& program = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An operator left in the environment would change which login rows pass or fail.
        env.remove("HUIZHAN_USER");
        env.remove("HUIZHAN_PASSWORD");
        p.setProcessEnvironment(env);
        if (program.isEmpty())
            p.start(qEnvironmentVariable("HUIZHAN_CLI"), args);
        else
            p.start(program, args);
    }
    static Run finish(QProcess& p)
    {
        if (!p.waitForFinished(30000))
            return {-1, {}, "timeout"};
        // Only the last non-empty line of standard error is kept; the refusal sentences are
        // expected there.
        const QStringList err =
            QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                err.isEmpty() ? QString() : err.last()};
    }
    static Run cli(const QStringList& args)
    {
        QProcess p;
        start(p, args);
        return finish(p);
    }
    static QStringList admin(const QString& db)
    {
        // The administrator's options plus a fixed --today, so commands that stamp a date behave
        // the same on every run.
        return {"--db", db, "--user", Operators::Administrator, "--password", "888", "--today", "2026-12-12"};
    }
    // An empty result for an unreadable file still compares unequal to a real digest.
    static QByteArray digest(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

private slots:
    void initTestCase() { REQUIRE_CLI(); }

    void initCreatesThenRefusesAnExistingFile()
    {
        QTemporaryDir dir;
        // The folder name has a space and Chinese characters, so init must accept such paths.
        const QString path = dir.filePath("汇栈 数据/ZRQData1.mdb");
        QDir().mkpath(QFileInfo(path).path());
        const Run first = cli({"--db", path, "init"});
        QCOMPARE(first.code, 0);
        QVERIFY(Db::isOurDatabase(path));

        const Run admin = cli({"--db", path, "--user", "系统管理员", "--password", "888", "login"});
        QCOMPARE(admin.code, 0);
        // The administrator's login prints every right, one per line, in Rights::all() order.
        QCOMPARE(admin.out.split('\n', Qt::SkipEmptyParts), Rights::all());

        const QByteArray before = digest(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        const Run again = cli({"--db", path, "init"});
        QCOMPARE(again.code, 1);
        QVERIFY(!again.lastErr.isEmpty());
        QCOMPARE(digest(path), before);
        // A second init fails with code 1 and a message, and changes neither the content nor the
        // modification time.
        QCOMPARE(QFileInfo(path).lastModified(), modified);

        // Any existing file is kept, whatever it holds.
        const QString other = dir.filePath("notes.mdb");
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("my notes");
        f.close();
        QCOMPARE(cli({"--db", other, "init"}).code, 1);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("my notes"));
    }

    void login_data()
    {
        QTest::addColumn<QStringList>("who");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message"); // last line of standard error
        QTest::newRow("no operator") << QStringList{} << 1 << "请选择用户名称！";
        // A name of only spaces is treated like no name at all.
        QTest::newRow("blank name") << QStringList{"--user", "  ", "--password", "888"} << 1
                                    << "请选择用户名称！";
        QTest::newRow("unknown") << QStringList{"--user", "李四", "--password", "888"} << 1 << "该用户不存在！";
        QTest::newRow("quote in name") << QStringList{"--user", "O'Neil", "--password", "Pw"} << 0 << "";
        // Passwords are compared exactly: a different letter case or a trailing space fails. A
        // trailing space in the name finds no such operator, while a quote in the name works.
        QTest::newRow("case differs") << QStringList{"--user", "O'Neil", "--password", "pw"} << 1
                                      << "用户密码不正确！";
        QTest::newRow("trailing space") << QStringList{"--user", "O'Neil", "--password", "Pw "} << 1
                                        << "用户密码不正确！";
        QTest::newRow("name with trailing space") << QStringList{"--user", "O'Neil ", "--password", "Pw"}
                                                  << 1 << "该用户不存在！";
    }
    void login()
    {
        QFETCH(QStringList, who);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestDb t;
        Operators::addOperator(t.db(), "O'Neil", "Pw");
        Operators::setRights(t.db(), "O'Neil", {Rights::RetailEntry, Rights::ShowStockPrices});
        const Run r = cli(QStringList{"--db", t.path()} + who + QStringList{"login"});
        QCOMPARE(r.code, code);
        if (code == 0)
            QCOMPARE(r.out, QStringLiteral("零售开单\n显示库存价格\n"));
        else
            QCOMPARE(r.lastErr, message);
    }

    // Another copy holding the database: a command waits for it, up to the busy timeout, and is
    // then refused with a Chinese sentence as the last line (not the statement that failed).
    void busyDatabaseIsWaitedForThenRefused()
    {
        TestDb t;
        {
            WriteTransaction hold(t.db());
            Query(t.db(), "INSERT INTO lb (lb) VALUES ('占用')").exec();
            QProcess p;
            // The child starts while this process holds the write transaction, and it must wait,
            // not fail.
            start(p, admin(t.path()) + QStringList{"add", "lb", "lb=水泥"});
            QThread::msleep(1000);
            // The hold is released after a second, well inside the busy timeout, so the waiting
            // child then succeeds with nothing on standard error.
            hold.commit();
            const Run r = finish(p);
            QCOMPARE(r.lastErr, QString());
            QCOMPARE(r.code, 0);
        }
        {
            WriteTransaction hold(t.db());
            QElapsedTimer waited;
            waited.start();
            QProcess p;
            // This hold lasts until the child finishes, so the child gives up after about
            // BusyTimeoutMs; the check allows 500 ms of slack.
            start(p, admin(t.path()) + QStringList{"add", "lb", "lb=砂石"});
            const Run r = finish(p);
            QCOMPARE(r.lastErr, QStringLiteral("数据库正忙，其他用户正在保存数据，请稍后再试！"));
            QCOMPARE(r.code, 1);
            QVERIFY2(waited.elapsed() >= Db::BusyTimeoutMs - 500, qPrintable(QString::number(waited.elapsed())));
        }
        // Only 占用, committed in the first block, and 水泥 are stored; 砂石 was refused.
        QCOMPARE(scalar(t.db(), "SELECT group_concat(lb) FROM lb").toString(), QStringLiteral("占用,水泥"));
    }

    // Thirty-two copies finishing documents at once: each document is saved whole under its own
    // number, or (on a machine too loaded to serve them all within the busy timeout) refused
    // with the sentence and nothing of it written.
    void parallelCommandsEachLandOrSaySo()
    {
        TestDb t;
        Query(t.db(), "INSERT INTO yg (xm, xb) VALUES ('李四', '男')").exec();
        Query(t.db(), "INSERT INTO ghs (mc) VALUES ('东方建材')").exec();
        // The product SN that the document buys. The document has one line buying 2 of it from the
        // seeded supplier, entered by the seeded employee.
        Query(t.db(), "INSERT INTO sp (lb, txm, ppgg, dw, jj) VALUES ('水泥', 'SN', '水泥', '包', 100000)").exec();
        const QString json = t.dir() + "/doc.json";
        QFile f(json);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"jsr":"李四","ghs":"东方建材","lines":[{"txm":"SN","sl":"2"}]})");
        f.close();
        constexpr int copies = 32;
        std::vector<std::unique_ptr<QProcess>> ps;
        {
            // All of them start while the database is held, so they queue for it together.
            WriteTransaction hold(t.db());
            for (int i = 0; i < copies; ++i) {
                ps.push_back(std::make_unique<QProcess>());
                start(*ps.back(), admin(t.path()) + QStringList{"doc", "finish", "purchase", json});
            }
            // The hold is released at the end of this block, half a second after the last start,
            // so all 32 queue for the lock together.
            QThread::msleep(500);
        }
        int saved = 0;
        QSet<QString> numbers;
        for (auto& p : ps) {
            const Run r = finish(*p);
            if (r.code == 0) {
                ++saved;
                numbers.insert(r.out.trimmed());
            } else {
                // Any child that did not save must have failed with the busy sentence and code 1,
                // not some other error.
                QCOMPARE(r.lastErr, QStringLiteral("数据库正忙，其他用户正在保存数据，请稍后再试！"));
                QCOMPARE(r.code, 1);
            }
        }
        if (saved < copies)
            qInfo("%d of %d refused as busy", copies - saved, copies);
        // Each saved document printed a number, and no two saved documents share one.
        QCOMPARE(numbers.size(), saved);
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM cgglz WHERE shbj = '已审核'").toInt(), saved);
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM cgglc").toInt(), saved);
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM cgglc WHERE bj <> 'yz'").toInt(), 0);
        // Each saved document adds one audited header and one line and raises stock by 2, stored
        // scaled by 10000; e.g. 32 saved gives 32 × 2 × 10000 = 640000.
        QCOMPARE(scalar(t.db(), "SELECT kcsl FROM sp").toLongLong(), qint64(saved) * 2 * 10000);
    }

    // A file that carries our mark but not our tables is refused like any foreign file, and
    // left exactly as it was.
    void foreignFileWithOurMarkIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ZRQData1.mdb");
        {
            // A throwaway connection named "mark" writes only the application id, so the file
            // carries the mark but none of the tables.
            QSqlDatabase s = QSqlDatabase::addDatabase("QSQLITE", "mark");
            s.setDatabaseName(path);
            QVERIFY(s.open());
            QSqlQuery(s).exec(QStringLiteral("PRAGMA application_id=%1").arg(Db::ApplicationId));
            s.close();
        }
        // The braces end s before removeDatabase, since Qt warns when a connection is removed
        // while a handle to it still exists.
        QSqlDatabase::removeDatabase("mark");
        const QByteArray before = digest(path);
        const Run r = cli(admin(path) + QStringList{"login"});
        QCOMPARE(r.lastErr, QStringLiteral("数据库文件丢失，软件无法运行，请重新复制本软件！"));
        QCOMPARE(r.code, 1);
        QCOMPARE(digest(path), before);
        // No -wal file appears, so the refused file was not opened for writing.
        QVERIFY(!QFile::exists(path + "-wal"));
    }

    // A database the user may read but not write: the folder (where SQLite keeps its journal
    // files) or the file itself. The tests run as root, whom permissions do not stop, so the
    // command then runs as the unprivileged user "nobody".
    void databaseThatCannotBeWritten_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder") << 0555 << 0644 << "数据库文件所在的文件夹不能写入，软件无法运行，请检查该文件夹的权限！";
        // The first row blocks the folder and leaves the file writable; the second leaves the
        // folder open and makes the file read-only. Each must be reported with its own sentence.
        QTest::newRow("file") << 0777 << 0444 << "数据库文件不能写入，软件无法运行，请检查该文件的权限！";
    }
    void databaseThatCannotBeWritten()
    {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QFETCH(QString, message);
        QString runAs;
        QStringList prefix;
        // As root, setpriv becomes the program started, and it runs the program as uid and gid
        // 65534 with no supplementary groups.
        if (::geteuid() == 0) {
            runAs = QStandardPaths::findExecutable("setpriv");
            if (runAs.isEmpty())
                QSKIP("running as root without setpriv: no user whom permissions stop");
            prefix = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", qEnvironmentVariable("HUIZHAN_CLI")};
        }
        QTemporaryDir dir;
        const QString folder = dir.filePath("共享");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/ZRQData1.mdb";
        QCOMPARE(cli({"--db", path, "init"}).code, 0);
        const QByteArray before = digest(path);
        auto mode = [](const QString& p, int m) { return ::chmod(QFile::encodeName(p).constData(), mode_t(m)) == 0; };
        // The temporary parent is opened to 0755 so the unprivileged user can reach the folder at
        // all.
        QVERIFY(mode(dir.path(), 0755) && mode(path, fileMode) && mode(folder, folderMode));
        QProcess p;
        start(p, prefix + admin(path) + QStringList{"login"}, runAs);
        const Run r = finish(p);
        // Modes are put back before any comparison, so a failing QCOMPARE cannot leave a read-only
        // folder that QTemporaryDir cannot delete.
        QVERIFY(mode(folder, 0755) && mode(path, 0644));
        QCOMPARE(r.lastErr, message);
        QCOMPARE(r.code, 1);
        QCOMPARE(digest(path), before);
        // The decision the desktop program takes too.
        if (::geteuid() != 0) {
            QVERIFY(mode(path, fileMode) && mode(folder, folderMode));
            QCOMPARE(Db::openRefusal(Db::writeAccess(path)), message);
            QVERIFY(mode(folder, 0755) && mode(path, 0644));
        }
    }

    void loginWithoutDatabase()
    {
        QTemporaryDir dir;
        const Run r = cli({"--db", dir.filePath("ZRQData1.mdb"), "--user", "系统管理员", "--password",
                           "888", "login"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastErr, QStringLiteral("数据库文件丢失，软件无法运行，请重新复制本软件！"));
        // A login on a missing database is refused and does not create the file.
        QVERIFY(!QFile::exists(dir.filePath("ZRQData1.mdb")));
    }

    void databaseOfALaterVersionIsRefused()
    {
        TestDb t;
        // user_version is set one past Schema::version(), and the connection is closed so the file
        // on disk is final before the digest.
        t.db().exec(QStringLiteral("PRAGMA user_version=%1").arg(Schema::version() + 1));
        t.db().close();
        const QByteArray before = digest(t.path());
        const Run r = cli({"--db", t.path(), "--user", "系统管理员", "--password", "888", "login"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastErr, QStringLiteral("数据库文件的版本比本软件新，请使用新版本的软件打开！"));
        QCOMPARE(digest(t.path()), before);
    }
};

QTEST_MAIN(TstCliCore)
#include "tst_cli_core.moc"
