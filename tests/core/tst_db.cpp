#include "TestDb.h"
#include "core/Db.h"
#include "core/NameOrder.h"
#include "core/Operators.h"
#include "core/Schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlRecord>
#include <QtTest>

class TestDb_ : public QObject
{
    Q_OBJECT
private slots:
    void schemaHasThirtyTables()
    {
        TestDb t;
        // The shop's tables; the goods' substring index (an FTS5 table and its shadow tables)
        // is an index, not one of them.
        const qint64 n = scalar(t.db(), "SELECT count(*) FROM sqlite_master WHERE type='table' "
                                        "AND name NOT LIKE 'sqlite%' AND name NOT LIKE 'sp\\_search%' ESCAPE '\\'")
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

    // The look-ups the program relies on each have their index, with the fields in this order.
    void indexesWhereTheProgramLooksThingsUp()
    {
        TestDb t;
        QMap<QString, QStringList> found; // "table(fields)" -> "unique"/"plain"
        for (const Schema::Table& table : Schema::tables()) {
            Query list(t.db(), QStringLiteral("PRAGMA index_list(%1)").arg(table.name));
            list.exec();
            while (list.next()) {
                if (list.text("origin") != "c") // only the ones we created
                    continue;
                Query info(t.db(), QStringLiteral("PRAGMA index_info(%1)").arg(list.text("name")));
                info.exec();
                QStringList fields;
                while (info.next())
                    fields << info.text("name");
                found[table.name + "(" + fields.join(',') + ")"]
                    << (list.integer("unique") ? "unique" : "plain");
            }
        }
        QStringList wanted{"sp(txm)", "sp(ppgg,txm,dw)"};
        for (const char* h : {"cgglz", "xsglz", "rkglz"})
            for (const char* f : {"kdrq", "rq", "shbj"})
                wanted << QStringLiteral("%1(%2)").arg(h, f);
        for (const char* l : {"cgglc", "xsglc", "rkglc"})
            wanted << QStringLiteral("%1(dh,bj)").arg(l);
        for (const char* l : {"cgfx", "xsfx", "rkfx"})
            for (const char* f : {"rq", "dh", "txm,ppgg,dw"})
                wanted << QStringLiteral("%1(%2)").arg(l, f);
        for (const char* m : {"fkfx", "skfx"})
            for (const char* f : {"dh", "rq"})
                wanted << QStringLiteral("%1(%2)").arg(m, f);
        for (const QString& w : wanted)
            QVERIFY2(found.value(w) == QStringList{"plain"}, qPrintable(w));
        for (const char* h : {"cgglz", "xsglz", "rkglz"}) {
            const QString w = QStringLiteral("%1(dh)").arg(h);
            QVERIFY2(found.value(w) == QStringList{"unique"}, qPrintable(w));
        }
        // A second document with the same number is refused by the file itself.
        Query(t.db(), "INSERT INTO cgglz (dh) VALUES ('CG1')").exec();
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 Query(t.db(), "INSERT INTO cgglz (dh) VALUES ('CG1')").exec());
    }

    // A new file carries the program's version; a file of a later program, or one without a
    // version, is refused and left as it was.
    void versionIsCheckedOnOpen_data()
    {
        QTest::addColumn<int>("fileVersion");
        QTest::addColumn<Db::OpenResult>("result");
        QTest::newRow("this version") << Schema::version() << Db::OpenResult::Ok;
        QTest::newRow("newer") << Schema::version() + 1 << Db::OpenResult::TooNew;
        QTest::newRow("much newer") << 1000 << Db::OpenResult::TooNew;
        QTest::newRow("none") << 0 << Db::OpenResult::Foreign;
    }
    void versionIsCheckedOnOpen()
    {
        QFETCH(int, fileVersion);
        QFETCH(Db::OpenResult, result);
        TestDb t;
        QCOMPARE(scalar(t.db(), "PRAGMA user_version").toInt(), Schema::version());
        t.db().exec(QStringLiteral("PRAGMA user_version=%1").arg(fileVersion));
        Query(t.db(), "INSERT INTO lb (lb) VALUES ('水泥')").exec();
        t.db().close();
        Db db;
        QCOMPARE(db.open(t.path()), result);
        QCOMPARE(db.isOpen(), result == Db::OpenResult::Ok);
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw");
        raw.setDatabaseName(t.path());
        QVERIFY(raw.open());
        QSqlQuery q(raw);
        QVERIFY(q.exec("PRAGMA user_version") && q.next());
        QCOMPARE(q.value(0).toInt(), fileVersion);
        QVERIFY(q.exec("SELECT lb FROM lb") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("水泥"));
        q = QSqlQuery();
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase("raw");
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

    // Name order is pinyin order in SQL as in the grid's title click (which sorts by
    // NameOrder::sortKey): 安 an, 钢 gang, 李 li, 王 wang, 张 zhang, whatever their code points.
    void namesSortInPinyinOrder()
    {
        TestDb t;
        const QStringList names{"张记五金", "王牌涂料", "钢管", "安全网", "李氏瓷砖", "PVC管", "pvc弯头",
                                "长城板", "１号砂", "2号砂", "O'Brien阀", "", "瓷砖", "Ａ级板"};
        for (const QString& n : names)
            Query(t.db(), "INSERT INTO sp (ppgg) VALUES (?)").add(n).exec();
        Query q(t.db(), "SELECT ppgg FROM sp ORDER BY " + t.db().nameOrder("ppgg") + ", id");
        q.exec();
        QStringList bySql;
        while (q.next())
            bySql << q.text("ppgg");
        QStringList han;
        for (const QString& n : bySql)
            if (QStringList{"张记五金", "王牌涂料", "钢管", "安全网", "李氏瓷砖"}.contains(n))
                han << n;
        QCOMPARE(han, QStringList({"安全网", "钢管", "李氏瓷砖", "王牌涂料", "张记五金"}));
        QStringList byKey = names;
        std::stable_sort(byKey.begin(), byKey.end(), [](const QString& a, const QString& b) {
            return NameOrder::sortKey(a) < NameOrder::sortKey(b);
        });
        QCOMPARE(bySql, byKey);
        for (int i = 1; i < bySql.size(); ++i)
            QVERIFY(NameOrder::compare(bySql.at(i - 1), bySql.at(i)) <= 0);
    }

    // The list in name order reads along an index instead of sorting every row first; the
    // index belongs to the version of the order's rules it was built under, and a file opened
    // under other rules gets it rebuilt.
    void nameOrderReadsAnIndexOfItsVersion()
    {
        TestDb t;
        auto plan = [&t] {
            Query q(t.db(), "EXPLAIN QUERY PLAN SELECT * FROM sp ORDER BY " + t.db().nameOrder("ppgg"));
            q.exec();
            QString out;
            while (q.next())
                out += q.value(3).toString() + "\n";
            return out;
        };
        QVERIFY2(!plan().contains("TEMP B-TREE"), qPrintable(plan()));
        auto nameIndexes = [&t] {
            Query q(t.db(), "SELECT name FROM sqlite_master WHERE type = 'index' AND sql LIKE '%COLLATE%' ORDER BY name");
            q.exec();
            QStringList out;
            while (q.next())
                out << q.text("name");
            return out;
        };
        const QStringList current = nameIndexes();
        QCOMPARE(current.size(), 1);
        QVERIFY(current.first().endsWith(NameOrder::version()));
        // As if built under older rules.
        t.db().exec("DROP INDEX \"" + current.first() + "\"");
        t.db().exec("CREATE INDEX sp_ppgg_hanzi_1_0_0_0 ON sp (ppgg COLLATE hanzi)");
        QCOMPARE(t.db().open(t.path()), Db::OpenResult::Ok);
        QCOMPARE(nameIndexes(), current);
        QVERIFY2(!plan().contains("TEMP B-TREE"), qPrintable(plan()));
    }

    // A file with our application id but not our tables is refused before anything is written
    // to it: not even the journal mode changes, and no journal files appear beside it.
    void openLeavesAForeignFileAsItWas_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("no tables") << QStringList{};
        QTest::newRow("some tables") << QStringList{"CREATE TABLE yhsz (yhmc TEXT, yhmm TEXT)",
                                                    "CREATE TABLE sp (ppgg TEXT)"};
    }
    void openLeavesAForeignFileAsItWas()
    {
        QFETCH(QStringList, statements);
        TestDb t;
        const QString path = t.dir() + "/ours-in-name-only.mdb";
        {
            QSqlDatabase s = QSqlDatabase::addDatabase("QSQLITE", "idonly");
            s.setDatabaseName(path);
            QVERIFY(s.open());
            QSqlQuery(s).exec(QStringLiteral("PRAGMA application_id=%1").arg(Db::ApplicationId));
            for (const QString& sql : statements)
                QVERIFY(QSqlQuery(s).exec(sql));
            s.close();
        }
        QSqlDatabase::removeDatabase("idonly");
        QVERIFY(Db::isOurDatabase(path));
        auto digest = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                               : QByteArray();
        };
        const QByteArray before = digest();
        Db db;
        QCOMPARE(db.open(path), Db::OpenResult::Foreign);
        QVERIFY(!db.isOpen());
        QCOMPARE(digest(), before);
        QVERIFY(!QFile::exists(path + "-wal"));
        QVERIFY(!QFile::exists(path + "-shm"));
        QCOMPARE(Db::openRefusal(Db::OpenResult::Foreign), QStringLiteral("数据库文件丢失，软件无法运行，请重新复制本软件！"));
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

    // Another look at a file this process holds (its header read again, a second connection)
    // must not drop the locks the first connection holds: another copy of the program would then
    // take the write-ahead log away under it, and it would go on seeing old data.
    void anotherLookKeepsTheConnectionsLocks()
    {
        REQUIRE_CLI();
        TestDb t;
        auto add = [&](const QString& name) {
            QProcess p;
            p.start(qEnvironmentVariable("HUIZHAN_CLI"), {"--db", t.path(), "--user", "系统管理员", "--password",
                                                          "888", "add", "ghs", "mc=" + name});
            return p.waitForFinished(60000) && p.exitCode() == 0;
        };
        auto suppliers = [](const Db& db) { return scalar(db, "SELECT COUNT(*) FROM ghs").toLongLong(); };
        QVERIFY(add("甲"));
        QCOMPARE(suppliers(t.db()), 1);
        QVERIFY(Db::isOurDatabase(t.path()));
        {
            Db side;
            QCOMPARE(side.open(t.path()), Db::OpenResult::Ok);
        }
        qint64 seen = 1;
        for (const QString name : {"乙", "丙", "丁"}) { // a till working on while this one looks on
            QVERIFY(add(name));
            QCOMPARE(suppliers(t.db()), ++seen);
        }
        Db fresh;
        QCOMPARE(fresh.open(t.path()), Db::OpenResult::Ok);
        QCOMPARE(suppliers(fresh), 4);
    }
};

QTEST_GUILESS_MAIN(TestDb_)
#include "tst_db.moc"
