#include "TestDb.h"
#include "core/Schema.h"

#include <QSqlRecord>
#include <QtTest>

// This test plays version 2 of the program: it links its own list of upgrade steps in place of
// the program's (core/SchemaSteps.cpp), so Db::create writes version 2 and Db::open upgrades an
// older file the way a later release will.
namespace {

int s_runs = 0;
bool s_failAfterWork = false;

void toVersion2(Db& db)
{
    ++s_runs;
    db.exec("ALTER TABLE lb ADD COLUMN note TEXT NOT NULL DEFAULT ''");
    db.exec("UPDATE lb SET note = lb || '（旧）'");
    if (s_failAfterWork)
        throw DbError("step 2 refused");
}

} // namespace

namespace Schema {
const QList<UpgradeStep>& upgradeSteps()
{
    static const QList<UpgradeStep> steps{{2, toVersion2}};
    return steps;
}
} // namespace Schema

namespace {

// What the file holds, read past the program: its version, whether step 2's column is there,
// and the categories.
struct FileState
{
    int version = -1;
    bool hasNote = false;
    QStringList categories;
};

FileState inspect(const QString& path)
{
    FileState s;
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "inspect");
        raw.setDatabaseName(path);
        if (raw.open()) {
            QSqlQuery q(raw);
            if (q.exec("PRAGMA user_version") && q.next())
                s.version = q.value(0).toInt();
            if (q.exec("SELECT * FROM lb ORDER BY id")) {
                s.hasNote = q.record().indexOf("note") >= 0;
                while (q.next())
                    s.categories << q.value("lb").toString();
            }
        }
    }
    QSqlDatabase::removeDatabase("inspect");
    return s;
}

// A file as version 1 of the program left it: its schema and version, two categories.
void makeVersion1(TestDb& t)
{
    t.db().exec("PRAGMA user_version=1");
    Query(t.db(), "INSERT INTO lb (lb) VALUES ('水泥'), ('钢材')").exec();
    t.db().close();
}

const QStringList Categories{QStringLiteral("水泥"), QStringLiteral("钢材")};

} // namespace

class TstSchemaUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        s_runs = 0;
        s_failAfterWork = false;
    }

    void newFileIsAtTheProgramsVersion()
    {
        QCOMPARE(Schema::version(), 2);
        TestDb t;
        QCOMPARE(s_runs, 0);
        QCOMPARE(scalar(t.db(), "PRAGMA user_version").toInt(), 2);
    }

    void version1FileIsUpgradedOnceKeepingItsData()
    {
        TestDb t;
        makeVersion1(t);
        {
            Db db;
            QCOMPARE(db.open(t.path()), Db::OpenResult::Ok);
            QCOMPARE(s_runs, 1);
            Query q(db, "SELECT lb, note FROM lb ORDER BY id");
            q.exec();
            QStringList rows;
            while (q.next())
                rows << q.text("lb") + "/" + q.text("note");
            QCOMPARE(rows, (QStringList{"水泥/水泥（旧）", "钢材/钢材（旧）"}));
        }
        const FileState after = inspect(t.path());
        QCOMPARE(after.version, 2);
        QVERIFY(after.hasNote);
        QCOMPARE(after.categories, Categories);
        // Opening it again finds nothing to do.
        Db again;
        QCOMPARE(again.open(t.path()), Db::OpenResult::Ok);
        QCOMPARE(s_runs, 1);
    }

    void failedStepLeavesTheFileAsItWas()
    {
        TestDb t;
        makeVersion1(t);
        s_failAfterWork = true;
        QTest::ignoreMessage(QtWarningMsg, "database upgrade failed: step 2 refused");
        Db db;
        QCOMPARE(db.open(t.path()), Db::OpenResult::UpgradeFailed);
        QVERIFY(!db.isOpen());
        FileState s = inspect(t.path());
        QCOMPARE(s.version, 1);
        QVERIFY(!s.hasNote); // the step's own work is rolled back with it
        QCOMPARE(s.categories, Categories);
        // Once the cause is gone the same file upgrades.
        s_failAfterWork = false;
        QCOMPARE(db.open(t.path()), Db::OpenResult::Ok);
        QCOMPARE(s_runs, 2);
        db.close();
        QCOMPARE(inspect(t.path()).version, 2);
    }

    void fileNewerThanTheProgramIsRefused()
    {
        TestDb t;
        Query(t.db(), "INSERT INTO lb (lb) VALUES ('水泥'), ('钢材')").exec();
        t.db().exec("PRAGMA user_version=3");
        t.db().close();
        Db db;
        QCOMPARE(db.open(t.path()), Db::OpenResult::TooNew);
        QVERIFY(!db.isOpen());
        QCOMPARE(s_runs, 0);
        const FileState s = inspect(t.path());
        QCOMPARE(s.version, 3);
        QCOMPARE(s.categories, Categories);
    }
};

QTEST_GUILESS_MAIN(TstSchemaUpgrade)
#include "tst_schema_upgrade.moc"
