#include "TestDb.h"
#include "core/Operators.h"
#include "core/Schema.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// huizhan-cli init and login as a script would run them.
class TstCliCore : public QObject
{
    Q_OBJECT

    struct Run
    {
        int code;
        QString out;
        QString lastErr;
    };
    static Run cli(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("HUIZHAN_USER");
        env.remove("HUIZHAN_PASSWORD");
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("HUIZHAN_CLI"), args);
        if (!p.waitForFinished(30000))
            return {-1, {}, "timeout"};
        const QStringList err =
            QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                err.isEmpty() ? QString() : err.last()};
    }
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
        const QString path = dir.filePath("汇栈 数据/ZRQData1.mdb");
        QDir().mkpath(QFileInfo(path).path());
        const Run first = cli({"--db", path, "init"});
        QCOMPARE(first.code, 0);
        QVERIFY(Db::isOurDatabase(path));

        const Run admin = cli({"--db", path, "--user", "系统管理员", "--password", "888", "login"});
        QCOMPARE(admin.code, 0);
        QCOMPARE(admin.out.split('\n', Qt::SkipEmptyParts), Rights::all());

        const QByteArray before = digest(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        const Run again = cli({"--db", path, "init"});
        QCOMPARE(again.code, 1);
        QVERIFY(!again.lastErr.isEmpty());
        QCOMPARE(digest(path), before);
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
        QTest::newRow("blank name") << QStringList{"--user", "  ", "--password", "888"} << 1
                                    << "请选择用户名称！";
        QTest::newRow("unknown") << QStringList{"--user", "李四", "--password", "888"} << 1 << "该用户不存在！";
        QTest::newRow("quote in name") << QStringList{"--user", "O'Neil", "--password", "Pw"} << 0 << "";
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

    void loginWithoutDatabase()
    {
        QTemporaryDir dir;
        const Run r = cli({"--db", dir.filePath("ZRQData1.mdb"), "--user", "系统管理员", "--password",
                           "888", "login"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastErr, QStringLiteral("数据库文件丢失，软件无法运行，请重新复制本软件！"));
        QVERIFY(!QFile::exists(dir.filePath("ZRQData1.mdb")));
    }

    void databaseOfALaterVersionIsRefused()
    {
        TestDb t;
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
