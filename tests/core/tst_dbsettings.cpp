#include "TestDb.h"

#include "core/DbSettings.h"
#include "core/Messages.h"
#include "core/Operators.h"
#include "core/Schema.h"

#include <QFile>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

class TestDbSettings : public QObject
{
    Q_OBJECT

private slots:
    // 汇栈.ini beside the program names the database; no file (or driver=sqlite) is the file
    // beside the program as always.
    void settingsFile_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no settings file
        QTest::addColumn<QString>("location"); // %1: the program folder
        QTest::addColumn<QString>("error");
        QTest::newRow("no file") << QByteArray() << "%1/ZRQData1.mdb" << "";
        QTest::newRow("sqlite") << QByteArray("[database]\ndriver=sqlite\n") << "%1/ZRQData1.mdb" << "";
        QTest::newRow("server") << QByteArray("[database]\ndriver=PostgreSQL\nhost=192.168.1.10\nport=5433\nname=shop\nuser=till\npassword=p@ss w\n")
                                << "postgresql://till:p%40ss%20w@192.168.1.10:5433/shop" << "";
        QTest::newRow("socket and passfile") << QByteArray("[database]\ndriver=postgresql\nhost=/run/postgresql\nname=shop\nuser=till\npassfile=pg.pass\n")
                                             << "postgresql://till@:5432/shop?host=/run/postgresql&passfile=%1/pg.pass" << "";
        QTest::newRow("no name") << QByteArray("[database]\ndriver=postgresql\nuser=till\n") << "" << "name";
        QTest::newRow("bad port") << QByteArray("[database]\ndriver=postgresql\nname=a\nuser=b\nport=abc\n") << "" << "port";
        QTest::newRow("other driver") << QByteArray("[database]\ndriver=mysql\n") << "" << "mysql";
    }
    void settingsFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, location);
        QFETCH(QString, error);
        QTemporaryDir dir;
        if (!ini.isEmpty()) {
            QFile f(dir.filePath(DbSettings::FileName));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        const DbSettings::Location l = DbSettings::read(dir.path(), "ZRQData1.mdb");
        if (error.isEmpty()) {
            QCOMPARE(l.error, QString());
            const QString expected = QString(location).replace(QStringLiteral("%1"), dir.path());
            if (expected.startsWith(u"postgresql:"))
                QCOMPARE(QUrl(l.location), QUrl(expected));
            else
                QCOMPARE(l.location, expected);
        } else {
            QVERIFY2(l.error.contains(error), qPrintable(l.error));
            QVERIFY(l.location.isEmpty());
        }
    }

    // A server that cannot be reached says so in a sentence, never with the driver's text alone.
    void unreachableServer()
    {
        Db db;
        QCOMPARE(db.open("postgresql://nobody@/shop?host=/nonexistent-socket-dir"), Db::OpenResult::ServerUnreachable);
        QVERIFY(!db.isOpen());
        QVERIFY(!db.lastDetail().isEmpty());
        QCOMPARE(Db::openRefusal(Db::OpenResult::ServerUnreachable), CommonMsg::ServerUnreachable);
        QVERIFY(!Operators::initDatabase("postgresql://nobody@/shop?host=/nonexistent-socket-dir").ok);
    }

    // On a server: a database without our tables is refused as not ours and left empty; init
    // then creates the shop there; a second init is refused.
    void serverDatabaseNotOurs()
    {
        if (TestDb::serverBase().isEmpty())
            QSKIP("no PostgreSQL server named (HUIZHAN_TEST_PG): this case runs in the _pg entry");
        QString name;
        const QString url = TestDb::newServerDatabase(&name);
        {
            Db db;
            QCOMPARE(db.open(url), Db::OpenResult::ServerForeign);
            QCOMPARE(Db::openRefusal(Db::OpenResult::ServerForeign), CommonMsg::ServerForeign);
            QVERIFY(Operators::initDatabase(url).ok);
            QCOMPARE(db.open(url), Db::OpenResult::Ok);
            QCOMPARE(db.userVersion(), Schema::version());
            QVERIFY(!Operators::initDatabase(url).ok);
            // Names in pinyin order on the server as on the file.
            for (const char* n : {"张三", "阿明", "李四"})
                Query(db, "INSERT INTO yg (xm) VALUES (?)").add(QString::fromUtf8(n)).exec();
            Query q(db, "SELECT xm FROM yg ORDER BY " + db.nameOrder("xm"));
            q.exec();
            QStringList names;
            while (q.next())
                names << q.text("xm");
            QCOMPARE(names, (QStringList{"阿明", "李四", "张三"}));
        }
        TestDb::dropServerDatabase(name);
    }
};

QTEST_GUILESS_MAIN(TestDbSettings)
#include "tst_dbsettings.moc"
