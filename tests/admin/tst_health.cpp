/*
 * Tests HealthCheck, which sorts a database file into sound, damaged or not checked, both in the
 * program and through the command-line tool that cliCheck runs. It also tests finding the newest
 * copy in a backup folder that passes the check, counting what a copy lacks, and restoring a copy
 * in place of a damaged file. Every test builds its files in its own temporary directory with the
 * kit helpers: makeShop, makeCopy, damage, write and snapshot. initTestCase calls REQUIRE_CLI
 * before any test runs.
 */
#include "HealthKit.h"
#include "TestDb.h"
#include "admin/HealthCheck.h"
#include "core/Messages.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace health;
using HealthCheck::State;

class TestHealth : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { REQUIRE_CLI(); }

    // A file of each kind, checked in the program and by huizhan-cli; neither changes it.
    void checksAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("cliLast"); // empty: "ok" on standard output
        const QString damaged = HealthCheck::Msg::Damaged;
        // For each row, an empty cliLast expects exit code 0 and "ok". Otherwise it expects exit
        // code 1 and a last error line that starts with cliLast. Damaged files name the damage,
        // while files that are not shop databases (foreign, text, missing) come back NotChecked
        // with DatabaseMissing.
        QTest::newRow("whole") << "whole" << int(State::Sound) << QString();
        QTest::newRow("a page of rows overwritten") << "middle" << int(State::Damaged) << damaged;
        QTest::newRow("the last page overwritten") << "last" << int(State::Damaged) << damaged;
        QTest::newRow("the first page overwritten") << "first" << int(State::Damaged) << damaged;
        QTest::newRow("cut short") << "truncated" << int(State::Damaged) << damaged;
        QTest::newRow("another program's SQLite") << "foreign" << int(State::NotChecked) << CommonMsg::DatabaseMissing;
        QTest::newRow("a text file") << "text" << int(State::NotChecked) << CommonMsg::DatabaseMissing;
        QTest::newRow("no file") << "missing" << int(State::NotChecked) << CommonMsg::DatabaseMissing;
    }
    void checksAFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, state);
        QFETCH(QString, cliLast);
        QTemporaryDir dir;
        const QString path = dir.filePath("ZRQData1.mdb");
        // A valid SQLite file that lacks the shop's tables, so it counts as not checked rather
        // than damaged.
        if (kind == "foreign") {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec("CREATE TABLE ghs (mc TEXT)"));
            other.close();
            // The handle is dropped before removeDatabase, because Qt warns when a connection is
            // removed while a QSqlDatabase still refers to it.
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase("foreign");
        } else if (kind == "text") {
            write(path, QByteArray("供应商名单\n").repeated(5000));
        } else if (kind != "missing") {
            makeShop(path, {"XSD1"});
            const qint64 size = QFileInfo(path).size();
            // Damage is placed at damage's default offset, at size - Page for the last page, or at
            // 0 for the header. A truncated file keeps its first half, so a 40960-byte file
            // becomes 20480 bytes.
            if (kind == "middle")
                damage(path);
            else if (kind == "last")
                damage(path, size - Page);
            else if (kind == "first")
                damage(path, 0);
            else if (kind == "truncated")
                write(path, bytes(path).left(size / 2));
        }
        // Taken before both checks, so the comparison at the end proves that neither the
        // in-process check nor the CLI wrote, changed or left any file.
        const auto before = snapshot(dir.path());

        const HealthCheck::Verdict v = HealthCheck::check(path);
        QCOMPARE(int(v.state), state);
        // Only a damaged verdict carries detail, and it must stay on one line.
        QCOMPARE(v.detail.isEmpty(), state != int(State::Damaged));
        QVERIFY(!v.detail.contains(u'\n'));
        const Run r = cliCheck(path);
        QCOMPARE(r.code, cliLast.isEmpty() ? 0 : 1);
        if (cliLast.isEmpty()) {
            QCOMPARE(r.out, QString("ok"));
        } else {
            QVERIFY2(r.lastError.startsWith(cliLast), qPrintable(r.lastError));
            QCOMPARE(r.out, QString());
        }
        if (state == int(State::Damaged))
            QCOMPARE(r.lastError, HealthCheck::Msg::Damaged + u' ' + v.detail);
        QCOMPARE(snapshot(dir.path()), before);
    }

    // The database of this run (the file, or on the server its own database) passes; on the
    // server, a database that is not there is refused as opening refuses it.
    void checksTheDatabaseOfThisRun()
    {
        TestDb t;
        fill(t.db(), {"XSD1", "XSD3"});
        // TestDb can be a file or a server database, so t.path() may be a URL.
        QCOMPARE(int(HealthCheck::check(t.path()).state), int(State::Sound));
        const QString copy = makeCopy(QDir(t.dir()).filePath("自动备份"), QDateTime(QDate(2026, 12, 11), QTime(18, 30)),
                                      {"XSD1", "XSD2"});
        // Counts the documents in the live database that the copy lacks. Live has XSD1 and XSD3,
        // the copy has XSD1 and XSD2, so only XSD3 is lost and the count is 1.
        QCOMPARE(HealthCheck::documentsMissingFrom(t.path(), copy), 1);
        const Run r = cliCheck(t.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("ok"));
        if (t.onServer()) {
            QString url = t.path();
            // Swaps the test's own database name for one that does not exist on the same server.
            url.replace(QRegularExpression("/t_[0-9_]+"), "/t_no_such_database");
            QCOMPARE(int(HealthCheck::check(url).state), int(State::NotChecked));
            const Run gone = cliCheck(url);
            QCOMPARE(gone.code, 1);
            QCOMPARE(gone.lastError, CommonMsg::ServerUnreachable);
        }
    }

    // The newest copy that passes the check is the one offered; what it lacks is counted.
    void newestGoodCopyAndWhatItLacks()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("自动备份");
        const QString older = makeCopy(folder, QDateTime(QDate(2026, 12, 10), QTime(18, 0)), {"XSD1", "XSD5"});
        const QString newer = makeCopy(folder, QDateTime(QDate(2026, 12, 11), QTime(18, 30)), {"XSD1", "XSD2"});
        // Named as the newest copy but unreadable, so newestGoodCopy must skip it.
        write(QDir(folder).filePath("ZRQ20261212-080000.bak"), "not a copy at all"); // newest, bad
        const QString live = dir.filePath("ZRQData1.mdb");
        makeShop(live, {"XSD1", "XSD3", "XSD4"});
        damage(live);

        QCOMPARE(HealthCheck::newestGoodCopy(folder).path, newer);
        QCOMPARE(HealthCheck::newestGoodCopy(folder).taken, QDateTime(QDate(2026, 12, 11), QTime(18, 30)));
        // Live has XSD1, XSD3 and XSD4. Newer lacks XSD3 and XSD4, giving 2, and older (XSD1,
        // XSD5) lacks the same two, also 2. The damage from damage(live) at its default offset
        // still leaves the file countable.
        QCOMPARE(HealthCheck::documentsMissingFrom(live, newer), 2);
        QCOMPARE(HealthCheck::documentsMissingFrom(live, older), 2);
        damage(newer);
        QCOMPARE(HealthCheck::newestGoodCopy(folder).path, older);
        damage(older);
        // With no copy passing, the result carries an invalid time.
        QVERIFY(!HealthCheck::newestGoodCopy(folder).taken.isValid());
        // A file whose header is gone cannot be read: the loss cannot be counted.
        damage(live, 0);
        QCOMPARE(HealthCheck::documentsMissingFrom(live, newer), -1);
        // A folder that does not exist also yields no copy.
        QVERIFY(!HealthCheck::newestGoodCopy(dir.filePath("无此目录")).taken.isValid());
    }

    // The copy takes the damaged file's place; the damaged file and its journal are kept beside
    // it under one name; a copy that fails the check changes nothing.
    void restoreKeepsTheDamagedFile()
    {
        QTemporaryDir dir;
        const QString copy = makeCopy(dir.filePath("自动备份"), QDateTime(QDate(2026, 12, 11), QTime(18, 30)), {"XSD2"});
        const QString live = dir.filePath("ZRQData1.mdb");
        makeShop(live, {"XSD3"});
        damage(live);
        write(live + "-wal", "the damaged file's journal");
        const QByteArray damaged = bytes(live);
        const QDateTime at(QDate(2026, 12, 12), QTime(9, 0, 5));

        const QString bad = dir.filePath("bad.bak");
        // Only the first three pages of a good copy, so the copy fails the check and the restore
        // must leave the directory untouched.
        write(bad, bytes(copy).left(3 * Page));
        const auto before = snapshot(dir.path());
        Outcome r = HealthCheck::restoreFile(live, bad, at);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, Backup::Msg::RestoreFailed);
        QCOMPARE(snapshot(dir.path()), before);

        r = HealthCheck::restoreFile(live, copy, at);
        QVERIFY2(r.ok, qPrintable(r.detail));
        // The kept name is the base name, the restore time to the second, 损坏, and the original
        // extension. Its -wal journal moves with it.
        QCOMPARE(r.detail, dir.filePath("ZRQData1-20261212-090005损坏.mdb"));
        QCOMPARE(bytes(r.detail), damaged);
        QCOMPARE(bytes(r.detail + "-wal"), QByteArray("the damaged file's journal"));
        QVERIFY(!QFileInfo::exists(live + "-wal"));
        QCOMPARE(int(HealthCheck::check(live).state), int(State::Sound));
        Db db;
        QCOMPARE(db.open(live), Db::OpenResult::Ok);
        QCOMPARE(scalar(db, "SELECT dh FROM xsglz").toString(), QString("XSD2"));
        db.close();
        // The same second again: the earlier kept file stays, the next gets a name of its own.
        damage(live);
        // A second keep in the same second adds "(2)" instead of overwriting the first kept file.
        QCOMPARE(HealthCheck::keptPath(live, at), dir.filePath("ZRQData1-20261212-090005损坏(2).mdb"));
        QVERIFY(HealthCheck::restoreFile(live, copy, at).ok);
        // r.detail still names the first kept file, which must still hold the original damaged
        // bytes.
        QCOMPARE(bytes(r.detail), damaged);
    }
};

QTEST_GUILESS_MAIN(TestHealth)
#include "tst_health.moc"
