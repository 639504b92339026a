#include "../documents/DocTestKit.h"
#include "TestDb.h"
#include "admin/AutoBackup.h"
#include "core/Operators.h"
#include "documents/DocStatus.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace kit;

namespace {

constexpr int GoodsCount = 5;

QString code(int i) { return QStringLiteral("G%1").arg(i); }

QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd hh:mm"); }

QStringList names(const QList<AutoBackup::Copy>& copies)
{
    QStringList out;
    for (const AutoBackup::Copy& c : copies)
        out << QFileInfo(c.path).fileName();
    return out;
}

// The copies of these moments, as the folder would list them.
QList<AutoBackup::Copy> listed(const QStringList& moments)
{
    QList<AutoBackup::Copy> out;
    for (const QString& m : moments) {
        const QDateTime t = QDateTime::fromString(m, "yyyy-MM-dd hh:mm");
        out.push_back({"/f/" + AutoBackup::fileName(t), t});
    }
    return out;
}

AutoBackup::Settings settingsIn(const QString& folder, int daily = 14, int monthly = 12)
{
    AutoBackup::Settings s;
    s.folder = folder;
    s.daily = daily;
    s.monthly = monthly;
    return s;
}

void addSupplier(Db& db, const QString& name)
{
    Query q(db, "INSERT INTO ghs (mc) VALUES (?)");
    q.add(name).exec();
}

// Opens a copy as the program opens its database and returns its suppliers, in order; a
// private duplicate is opened so that the copy itself stays as written.
QStringList suppliersIn(const QString& copy, QString* why)
{
    const QString probe = copy + ".probe";
    QFile::remove(probe);
    if (!QFile::copy(copy, probe)) {
        *why = "cannot read " + copy;
        return {};
    }
    QStringList out;
    {
        Db db;
        if (const Db::OpenResult r = db.open(probe); r != Db::OpenResult::Ok) {
            *why = copy + ": " + Db::openRefusal(r);
        } else {
            Query q(db, "SELECT mc FROM ghs ORDER BY id");
            q.exec();
            while (q.next())
                out << q.value(0).toString();
        }
    }
    for (const char* tail : {"", "-wal", "-shm", "-journal"})
        QFile::remove(probe + tail);
    return out;
}

// retail sales over three goods each, one CLI run after another, until `stop` exists.
QString tillScript()
{
    QStringList lines;
    for (int j = 0; j < 3; ++j)
        lines << QStringLiteral(R"({"txm":"G%1","sl":"%2"})").arg(j + 1).arg(j + 1);
    const QString json = QStringLiteral(R"({"jsr":"李四","kh":"甲公司","lines":[%1]})").arg(lines.join(','));
    return QStringLiteral(R"(n=0; while [ ! -e "$STOP" ] && [ $n -lt 400 ]; do
  printf '%s' '%1' | "$CLI" --db "$DB" --user 系统管理员 --password 888 doc finish retail - >/dev/null 2>>"$ERRS" || echo failed
  n=$((n+1))
done)")
        .arg(json);
}

} // namespace

class TestAutoBackup : public QObject
{
    Q_OBJECT

private slots:
    // Which copies the rotation deletes, for 14 days and 12 months unless the case says.
    void rotation_data()
    {
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QString>("today");
        QTest::addColumn<int>("daily");
        QTest::addColumn<int>("monthly");
        QTest::addColumn<QStringList>("deleted");

        QStringList fortnight{"2026-11-01 09:00"};
        for (int d = 5; d <= 19; ++d)
            fortnight << QStringLiteral("2026-11-%1 09:00").arg(d, 2, 10, QLatin1Char('0'));
        QTest::newRow("fifteenth day: first daily copy gone, month's first kept")
            << fortnight << "2026-11-19" << 14 << 12 << QStringList{"ZRQ20261105-090000.bak"};
        QTest::newRow("a day keeps its newest copy, the month its first")
            << QStringList{"2026-11-01 09:00", "2026-11-01 18:00", "2026-11-02 09:00", "2026-11-02 12:00",
                           "2026-11-02 18:00"}
            << "2026-11-02" << 14 << 12
            << QStringList{"ZRQ20261102-120000.bak", "ZRQ20261102-090000.bak"};
        QTest::newRow("twelve months, the thirteenth goes")
            << QStringList{"2025-11-03 09:00", "2025-12-01 09:00", "2025-12-20 09:00", "2026-01-02 09:00",
                           "2026-11-30 09:00"}
            << "2026-11-30" << 14 << 12 << QStringList{"ZRQ20251220-090000.bak", "ZRQ20251103-090000.bak"};
        QTest::newRow("days counted on the calendar, not by copies")
            << QStringList{"2026-10-01 09:00", "2026-10-02 09:00", "2026-10-20 09:00"} << "2026-10-20" << 3 << 0
            << QStringList{"ZRQ20261002-090000.bak", "ZRQ20261001-090000.bak"};
        QTest::newRow("a copy dated after today stays")
            << QStringList{"2026-10-01 09:00", "2027-05-01 09:00"} << "2026-10-20" << 1 << 0
            << QStringList{"ZRQ20261001-090000.bak"};
        QTest::newRow("nothing kept by counts of zero")
            << QStringList{"2026-10-01 09:00", "2026-10-20 08:00"} << "2026-10-20" << 0 << 0
            << QStringList{"ZRQ20261020-080000.bak", "ZRQ20261001-090000.bak"};
    }

    void rotation()
    {
        QFETCH(QStringList, copies);
        QFETCH(QString, today);
        QFETCH(int, daily);
        QFETCH(int, monthly);
        QFETCH(QStringList, deleted);
        const QDate day = QDate::fromString(today, Qt::ISODate);
        QCOMPARE(names(AutoBackup::expired(listed(copies), day, daily, monthly)), deleted);
    }

    // The program started on three days writes three copies (a second start on a day writes
    // none); started every day up to the fifteenth, the first daily copy is gone and the month's
    // first stays; each copy opens in the program and holds that day's data.
    void firstStartOfEachDay()
    {
        TestDb t;
        const QString folder = QDir(t.dir()).filePath("自动备份");
        const AutoBackup::Settings s = settingsIn(folder);
        QVERIFY(QDir().mkpath(folder));
        // The month's first copy, from an earlier start.
        addSupplier(t.db(), "第1日");
        QVERIFY(AutoBackup::run(t.path(), s, at("2026-11-01 08:30"), AutoBackup::When::FirstStartOfDay).ok());

        const QDate first(2026, 11, 5);
        for (int d = 0; d < 15; ++d) {
            const QDate day = first.addDays(d);
            addSupplier(t.db(), day.toString("M月d日"));
            const AutoBackup::Result r =
                AutoBackup::run(t.path(), s, QDateTime(day, QTime(9, 0, 7)), AutoBackup::When::FirstStartOfDay);
            QVERIFY2(r.ok(), qPrintable(r.problem));
            QCOMPARE(QFileInfo(r.copy).fileName(), AutoBackup::fileName(QDateTime(day, QTime(9, 0, 7))));
            const AutoBackup::Result again =
                AutoBackup::run(t.path(), s, QDateTime(day, QTime(11, 0)), AutoBackup::When::FirstStartOfDay);
            QVERIFY(again.ok() && again.skipped && again.copy.isEmpty());
            if (d == 2)
                QCOMPARE(names(AutoBackup::copies(folder)),
                         (QStringList{"ZRQ20261107-090007.bak", "ZRQ20261106-090007.bak", "ZRQ20261105-090007.bak",
                                      "ZRQ20261101-083000.bak"}));
            if (d < 14)
                QVERIFY(r.removed.isEmpty());
            else
                QCOMPARE(r.removed, QStringList{QDir(folder).filePath("ZRQ20261105-090007.bak")});
        }
        const QStringList left = names(AutoBackup::copies(folder));
        QCOMPARE(left.size(), 15);
        QVERIFY(left.contains("ZRQ20261101-083000.bak"));
        QVERIFY(!left.contains("ZRQ20261105-090007.bak"));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 15); // nothing else left behind

        for (const AutoBackup::Copy& c : AutoBackup::copies(folder)) {
            QString why;
            const QStringList suppliers = suppliersIn(c.path, &why);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            QVERIFY(AutoBackup::verify(c.path).ok);
            // Each copy holds what had been entered by its own day, and nothing later.
            const QString last = c.taken.date() == QDate(2026, 11, 1) ? "第1日" : c.taken.date().toString("M月d日");
            QCOMPARE(suppliers.last(), last);
        }
    }

    // A failed run says why and deletes nothing; settings in doubt still give a copy but delete
    // nothing either.
    void failuresDeleteNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("problem");
        QTest::newRow("folder named in the settings is missing")
            << "missing folder" << false << "自动备份失败：备份文件夹不存在：";
        QTest::newRow("database gone") << "missing database" << false << "自动备份失败：数据库文件丢失";
        QTest::newRow("settings in doubt") << "settings" << true
                                           << "自动备份设置有误：汇栈.ini 的 daily“3O”不是 0 到 10000 之间的整数";
    }

    void failuresDeleteNothing()
    {
        QFETCH(QString, failure);
        QFETCH(bool, copied);
        QFETCH(QString, problem);
        TestDb t;
        if (failure == "missing database" && t.onServer())
            QSKIP("a file's absence; the server's own refusals are the start-up's business");
        const QString folder = QDir(t.dir()).filePath("copies");
        QVERIFY(QDir().mkpath(folder));
        const AutoBackup::Settings s = settingsIn(folder, 1, 0);
        QVERIFY(AutoBackup::run(t.path(), s, at("2026-01-01 09:00")).ok());
        AutoBackup::Settings bad = s;
        QString location = t.path();
        if (failure == "missing folder")
            bad.folder = QDir(t.dir()).filePath("share/not mounted");
        if (failure == "missing database")
            location = QDir(t.dir()).filePath("gone.mdb");
        if (failure == "settings")
            bad.error = "汇栈.ini 的 daily“3O”不是 0 到 10000 之间的整数";
        bad.ownFolder = true;
        const AutoBackup::Result r = AutoBackup::run(location, bad, at("2026-03-01 09:00"));
        QVERIFY(!r.ok());
        QVERIFY2(r.problem.startsWith(problem), qPrintable(r.problem));
        QCOMPARE(!r.copy.isEmpty(), copied);
        QVERIFY(r.removed.isEmpty());
        QVERIFY(QFileInfo::exists(QDir(folder).filePath("ZRQ20260101-090000.bak")));
        QVERIFY(!QFileInfo::exists(QDir(t.dir()).filePath("share")));
        // Nothing half-written is left beside the copies.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), copied ? 2 : 1);
    }

    // A copy whose pages were overwritten, or another file, is refused by the check.
    void checkRefusesDamage_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("page overwritten") << "page";
        QTest::newRow("not a database") << "text";
    }

    void checkRefusesDamage()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const QString file = dir.filePath("shop.mdb");
        QVERIFY(Operators::initDatabase(file).ok);
        {
            Db db;
            QCOMPARE(db.open(file), Db::OpenResult::Ok);
            WriteTransaction tx(db);
            for (int i = 0; i < 3000; ++i)
                addSupplier(db, QStringLiteral("供应商%1").arg(i));
            tx.commit();
        }
        const QString copy = dir.filePath(AutoBackup::fileName(at("2026-01-01 09:00")));
        {
            Db db;
            QCOMPARE(db.open(file), Db::OpenResult::Ok);
            Query(db, "VACUUM INTO ?").add(copy).exec();
        }
        QVERIFY(AutoBackup::verify(copy).ok);
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (damage == "page") {
            // Every page after the schema's: garbage where the rows were.
            const qint64 size = f.size();
            for (qint64 pos = 4096 * 3; pos + 4096 <= size; pos += 4096 * 2) {
                f.seek(pos);
                f.write(QByteArray(4096, '\x5a'));
            }
        } else {
            f.resize(0);
            f.write("ZRQ copy\n");
        }
        f.close();
        const Outcome v = AutoBackup::verify(copy);
        QVERIFY(!v.ok);
        QVERIFY2(v.message.startsWith("副本检查未通过"), qPrintable(v.message));
    }

    // A copy taken while another copy of the program finishes sales holds each sale whole or
    // not at all.
    void salesFinishedDuringTheBackup()
    {
        REQUIRE_CLI();
        TestDb t;
        for (int i = 1; i <= GoodsCount; ++i)
            addGoods(t.db(), {code(i), QStringLiteral("商品%1").arg(i), "件", "100000", "500000", "5", "5", "8", "7"});
        Query(t.db(), "INSERT INTO yg (xm, xb) VALUES ('李四', '男')").exec();
        Query(t.db(), "INSERT INTO kh (mc) VALUES ('甲公司')").exec();
        // A large table makes each copy take long enough to overlap several sales.
        {
            WriteTransaction tx(t.db());
            for (int i = 0; i < 20000; ++i)
                addSupplier(t.db(), QStringLiteral("供应商%1").arg(i));
            tx.commit();
        }

        const QString folder = QDir(t.dir()).filePath("copies");
        QVERIFY(QDir().mkpath(folder));
        const QString stop = QDir(t.dir()).filePath("stop");
        QProcess till;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CLI", qEnvironmentVariable("HUIZHAN_CLI"));
        env.insert("DB", t.path());
        env.insert("STOP", stop);
        env.insert("ERRS", QDir(t.dir()).filePath("errors.txt"));
        till.setProcessEnvironment(env);
        till.start("bash", {"-c", tillScript()});
        QVERIFY(till.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(count(t.db(), "SELECT count(*) FROM xsglz") > 0, 60000);

        const AutoBackup::Settings s = settingsIn(folder, 100000, 0);
        QList<qint64> sales;
        QDateTime now = at("2026-01-01 09:00");
        for (int k = 0; k < 6; ++k, now = now.addDays(1)) {
            // Each copy after another sale or more has landed, as this process's own connection
            // sees it: a backup must not cut the program off from the other copies' work.
            const qint64 before = count(t.db(), "SELECT count(*) FROM xsglz");
            QTRY_VERIFY_WITH_TIMEOUT(count(t.db(), "SELECT count(*) FROM xsglz") > before, 60000);
            const AutoBackup::Result r = AutoBackup::run(t.path(), s, now);
            QVERIFY2(r.ok(), qPrintable(r.problem));
            Db copy;
            QCOMPARE(copy.open(r.copy), Db::OpenResult::Ok);
            const qint64 docs = count(copy, "SELECT count(*) FROM xsglz");
            QCOMPARE(count(copy, "SELECT count(*) FROM xsglz WHERE shbj=?", {DocStatus::Finished}), docs);
            QCOMPARE(count(copy, "SELECT count(*) FROM xsglc"), 3 * docs);
            QCOMPARE(count(copy, "SELECT count(*) FROM xsfx"), 3 * docs);
            for (int j = 1; j <= 3; ++j)
                QCOMPARE(stock(copy, code(j)).section(' ', 0, 0), QString::number(100000 - j * docs));
            sales << docs;
        }
        QFile(stop).open(QIODevice::WriteOnly);
        QVERIFY(till.waitForFinished(120000));
        QVERIFY(!till.readAllStandardOutput().contains("failed"));
        // The copies were taken while sales went on: they do not all hold the same sales.
        const qint64 finalCount = count(t.db(), "SELECT count(*) FROM xsglz");
        QVERIFY2(sales.first() < finalCount && sales.first() != sales.last(),
                 qPrintable(QStringLiteral("copies %1, at the end %2").arg(QString::number(sales.first()),
                                                                           QString::number(finalCount))));
    }

    // huizhan-cli backup --auto: the same run for a timer; a failure ends non-zero with one
    // Chinese line. The default folder holds copies of 11-02 (November's first) and 11-20 (past
    // the fortnight on 12-12).
    void commandLine_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("folderGiven");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("lastError");
        QTest::addColumn<QStringList>("left"); // in the folder the copy goes to, besides the new one
        QTest::newRow("default folder") << "" << false << 0 << "" << QStringList{"ZRQ20261102-090000.bak"};
        QTest::newRow("folder given") << "" << true << 0 << "" << QStringList{};
        QTest::newRow("settings folder missing")
            << "[autobackup]\nfolder=/nonexistent/share\n" << false << 1
            << "自动备份失败：备份文件夹不存在：/nonexistent/share。请检查备份文件夹，或用“备份数据库”手动备份。"
            << QStringList{"ZRQ20261120-090000.bak", "ZRQ20261102-090000.bak"};
        QTest::newRow("settings in doubt")
            << "[autobackup]\nmonthly=many\n" << false << 1
            << "自动备份设置有误：汇栈.ini 的 monthly“many”不是 0 到 10000 之间的整数，旧副本一个也没有删除。"
            << QStringList{"ZRQ20261120-090000.bak", "ZRQ20261102-090000.bak"};
    }

    void commandLine()
    {
        REQUIRE_CLI();
        QFETCH(QString, ini);
        QFETCH(bool, folderGiven);
        QFETCH(int, exitCode);
        QFETCH(QString, lastError);
        QFETCH(QStringList, left);
        TestDb t;
        // Beside the database file; for a server the folder the command runs in (the kit runs
        // it in the test's folder).
        const QString home = t.dir();
        if (!ini.isEmpty()) {
            QFile f(QDir(home).filePath("汇栈.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini.toUtf8());
        }
        const QString defaultFolder = QDir(home).filePath("数据备份库/自动备份");
        QVERIFY(QDir().mkpath(defaultFolder));
        for (const char* day : {"2026-11-02 09:00", "2026-11-20 09:00"}) {
            QFile f(QDir(defaultFolder).filePath(AutoBackup::fileName(at(day))));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString folder = folderGiven ? QDir(t.dir()).filePath("given") : defaultFolder;
        if (folderGiven)
            QVERIFY(QDir().mkpath(folder));
        const QStringList given = folderGiven ? QStringList{folder} : QStringList{};

        const Run r = cli(t, QStringList{"backup", "--auto"} + given);
        QCOMPARE(r.code, exitCode);
        if (!lastError.isEmpty())
            QCOMPARE(r.lastError, lastError);
        QStringList after = names(AutoBackup::copies(folder));
        if (exitCode == 0 || ini.contains("monthly")) {
            // The new copy is today's (--today 2026-12-12), checked, its path the first line out.
            QVERIFY2(!after.isEmpty() && after.first().startsWith("ZRQ20261212-"), qPrintable(after.join(' ')));
            const QString copy = QDir(folder).filePath(after.takeFirst());
            QCOMPARE(r.out.split('\n').first(), copy);
            QVERIFY(AutoBackup::verify(copy).ok);
        }
        QCOMPARE(after, left);
        if (exitCode == 0 && !folderGiven)
            QCOMPARE(r.out.split('\n').mid(1), QStringList{"已删除\t" + QDir(folder).filePath("ZRQ20261120-090000.bak")});
    }
};

QTEST_MAIN(TestAutoBackup)
#include "tst_autobackup.moc"
