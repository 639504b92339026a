#include "TestDb.h"
#include "core/Db.h"
#include "core/Operators.h"
#include "core/Schema.h"

#include <QFile>
#include <QSqlRecord>
#include <QtTest>

class TestDb_ : public QObject
{
    Q_OBJECT
private slots:
    void schemaHasThirtyTables()
    {
        TestDb t;
        const qint64 n = scalar(t.db(), "SELECT count(*) FROM sqlite_master WHERE type='table' "
                                        "AND name NOT LIKE 'sqlite%'")
                             .toLongLong();
        QCOMPARE(n, qint64(Schema::tables().size()));
        QCOMPARE(n, qint64(30));
        // Every described field exists in the store.
        for (const Schema::Table& table : Schema::tables()) {
            Query q(t.db(), QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table.name));
            q.exec();
            for (const Schema::Field& f : table.fields)
                QVERIFY2(q.raw().record().indexOf(f.name) >= 0,
                         qPrintable(table.name + "." + f.name));
        }
    }

    void initSeedsAdministratorAndShop()
    {
        TestDb t;
        QCOMPARE(Operators::names(t.db()), QStringList{Operators::Administrator});
        QCOMPARE(Operators::rightsOf(t.db(), Operators::Administrator).size(), 12);
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM danwei").toInt(), 1);
        QVERIFY(!scalar(t.db(), "SELECT mczc FROM danwei").toString().isEmpty());
        // The password is not stored as typed.
        QVERIFY(scalar(t.db(), "SELECT yhmm FROM yhsz").toString() != "888");
    }

    // The stored hash is compared to its last byte: a hash that differs only there fails.
    void passwordCheckComparesTheWholeHash()
    {
        const QString stored = Operators::hashPassword("888");
        QVERIFY(Operators::verifyPassword(stored, "888"));
        QVERIFY(!Operators::verifyPassword(stored, "888 "));
        QVERIFY(!Operators::verifyPassword(stored, ""));
        QStringList parts = stored.split('$');
        QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
        key[key.size() - 1] = char(key.at(key.size() - 1) ^ 1);
        parts[3] = QString::fromLatin1(key.toBase64());
        QVERIFY(!Operators::verifyPassword(parts.join('$'), "888"));
        key.chop(1); // a shorter hash is no prefix match either
        parts[3] = QString::fromLatin1(key.toBase64());
        QVERIFY(!Operators::verifyPassword(parts.join('$'), "888"));
    }

    // Setting rights replaces them: a shorter list leaves exactly that list.
    void setRightsReplacesTheList()
    {
        TestDb t;
        Operators::addOperator(t.db(), "小王", "pw");
        Operators::setRights(t.db(), "小王", {"零售开单", "批发开单", "财务管理"});
        Operators::setRights(t.db(), "小王", {"批发开单"});
        QCOMPARE(Operators::rightsOf(t.db(), "小王"), QSet<QString>{"批发开单"});
        Operators::setRights(t.db(), "小王", {});
        QVERIFY(Operators::rightsOf(t.db(), "小王").isEmpty());
        QCOMPARE(Operators::rightsOf(t.db(), Operators::Administrator).size(), 12); // others untouched
    }

    void openRefusesMissingAndForeignFiles()
    {
        TestDb t;
        Db db;
        QCOMPARE(db.open(t.dir() + "/nothing.mdb"), Db::OpenResult::Missing);
        QVERIFY(!QFile::exists(t.dir() + "/nothing.mdb")); // opening never creates

        const QString text = t.dir() + "/text.mdb";
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, just some words that fill more than a hundred bytes of "
                "the file so the header check reads a full header");
        f.close();
        QCOMPARE(db.open(text), Db::OpenResult::Foreign);

        // Another program's SQLite file.
        const QString other = t.dir() + "/other.sqlite";
        {
            QSqlDatabase s = QSqlDatabase::addDatabase("QSQLITE", "other");
            s.setDatabaseName(other);
            QVERIFY(s.open());
            QSqlQuery(s).exec("CREATE TABLE yhsz (yhmc TEXT, yhmm TEXT)");
            s.close();
        }
        QSqlDatabase::removeDatabase("other");
        QCOMPARE(db.open(other), Db::OpenResult::Foreign);
        QCOMPARE(db.open(t.path()), Db::OpenResult::Ok);
    }

    void createRefusesExistingPath()
    {
        TestDb t;
        QFile f(t.path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        const Outcome r = Operators::initDatabase(t.path());
        QVERIFY(!r.ok);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void transactionRollsBackUnlessCommitted()
    {
        TestDb t;
        {
            WriteTransaction tx(t.db());
            Query(t.db(), "INSERT INTO lb (lb) VALUES (?)").add("水泥").exec();
        }
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM lb").toInt(), 0);
        // An inner scope left without commit dooms the outer one.
        {
            WriteTransaction outer(t.db());
            Query(t.db(), "INSERT INTO lb (lb) VALUES (?)").add("钢材").exec();
            {
                WriteTransaction inner(t.db());
            }
            QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
        }
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM lb").toInt(), 0);
        {
            WriteTransaction tx(t.db());
            Query(t.db(), "INSERT INTO lb (lb) VALUES (?)").add("瓷砖").exec();
            tx.commit();
        }
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM lb").toInt(), 1);
    }

    void boundValuesAreStoredAndFoundAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote") << "O'Brien 五金";
        QTest::newRow("percent") << "100%纯铜";
        QTest::newRow("underscore") << "PVC_管";
        QTest::newRow("backslash") << "C:\\管";
    }
    void boundValuesAreStoredAndFoundAsTyped()
    {
        QFETCH(QString, name);
        TestDb t;
        for (const QString& n : {name, QStringLiteral("PVCX管"), QStringLiteral("100纯铜")})
            Query(t.db(), "INSERT INTO ghs (mc) VALUES (?)").add(n).exec();
        Query q(t.db(), "SELECT mc FROM ghs WHERE mc LIKE ? ESCAPE '\\'");
        q.add(Query::likePattern(name)).exec();
        QStringList found;
        while (q.next())
            found << q.text("mc");
        QCOMPARE(found, QStringList{name});
    }

    void numbersAreExactTenThousandths()
    {
        TestDb t;
        Query ins(t.db(), "INSERT INTO sp (ppgg, kcsl) VALUES (?, ?)");
        for (int i = 0; i < 10; ++i)
            Query(t.db(), "INSERT INTO sp (ppgg, kcsl) VALUES (?, ?)")
                .add("x")
                .add(*Decimal4::parse("0.1"))
                .exec();
        Query q(t.db(), "SELECT sum(kcsl) AS s FROM sp");
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.number("s"), Decimal4::fromInt(1));
        // Null text binds as an empty text, never as NULL.
        Query(t.db(), "INSERT INTO lb (lb) VALUES (?)").add(QString()).exec();
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM lb WHERE lb = ''").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDb_)
#include "tst_db.moc"
