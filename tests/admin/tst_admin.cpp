/*
 * Qt Test cases for the shop's administration functions: operators and rights, the shop
 * information row, clearing groups of tables, backup, restore, compaction, and workbook import.
 * Each case builds a fresh TestDb, calls the admin functions directly, and checks the results with
 * SQL row counts and the modules' own readers. Several cases open a second Db on the same file to
 * hold a transaction, a lock or an open query while the function under test runs. Some branch on
 * onServer() where a server database behaves differently from a local file. The import cases read
 * workbooks written by XlsxKit and XlsKit.
 */
#include "TestDb.h"
#include "XlsKit.h"
#include "XlsxKit.h"
#include "admin/Backup.h"
#include "admin/Clearing.h"
#include "admin/Import.h"
#include "admin/OperatorAdmin.h"
#include "admin/ShopInfo.h"
#include "core/Messages.h"
#include "core/Operators.h"
#include "core/Record.h"
#include "core/Schema.h"
#include "core/ShopCaption.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Counts the rows of table, with an optional WHERE clause whose placeholders are bound from args.
// The table and where texts are pasted into the SQL, so callers pass only fixed names.
qint64 count(const Db& db, const QString& table, const QString& where = {}, const QVariantList& args = {})
{
    return scalar(db, "SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where), args)
        .toLongLong();
}

// True only when Operators::checkLogin accepts the name and password exactly as passed; nothing is
// trimmed here.
bool canLogin(Db& db, const QString& name, const QString& password)
{
    return Operators::checkLogin(db, name, password).ok;
}

// One row in every table, each field at its default, plus a goods row with stock.
void fillEveryTable(Db& db)
{
    // Every table except yhsz, quanxian and danwei gets one all-default row. The first two get 张三
    // and his one right below, so the clearing tests can check that only the administrator's rows
    // survive.
    for (const Schema::Table& t : Schema::tables())
        if (t.name != "yhsz" && t.name != "quanxian" && t.name != "danwei")
            db.exec("INSERT INTO " + t.name + " DEFAULT VALUES");
    Operators::addOperator(db, "张三", "1");
    Operators::setRights(db, "张三", {Rights::RetailEntry});
    // sp ends up with two rows, the default one and SN1. Its kcje of 306 is 12 × 25.5, so
    // quantity, unit price and amount agree.
    Query q(db, "INSERT INTO sp (txm, ppgg, dw, kcsl, kcjg, kcje) VALUES ('SN1', '水泥', '包', ?, ?, ?)");
    q.add(Decimal4::of("12")).add(Decimal4::of("25.5")).add(Decimal4::of("306")).exec();
}

QStringList shopRow(const Db& db) { return ShopInfo::read(db); }

// A marker the tests look for after a restore.
void addSupplier(Db& db, const QString& name)
{
    Query q(db, "INSERT INTO ghs (mc) VALUES (?)");
    q.add(name).exec();
}

QStringList suppliers(const Db& db)
{
    Query q(db, "SELECT mc FROM ghs ORDER BY id");
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text("mc");
    return out;
}

// The fourteen headings of the goods import in their natural order. Tests reverse the list or drop
// one heading from it.
QVariantList goodsHeader()
{
    return {QString("类别"), QString("编码"), QString("商品名称"), QString("单位"), QString("采购单价"),
            QString("批发单价"), QString("零售单价"), QString("库存数量"), QString("库存单价"),
            QString("库存金额"), QString("数量提成"), QString("金额提成"), QString("商品描述"), QString("备注")};
}

} // namespace

class TestAdmin : public QObject
{
    Q_OBJECT
private slots:
    // ---- operators and rights ----

    void addOperatorRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // The name is trimmed before the checks: "  " becomes empty, and " 系统管理员 " collides with
        // the administrator. field names the input the message points at.
        QTest::newRow("empty name") << "  " << "1" << "1" << OperatorAdmin::Msg::NameEmpty << "Edit1";
        QTest::newRow("differ") << "李四" << "12" << "13" << OperatorAdmin::Msg::PasswordsDiffer << "Edit3";
        QTest::newRow("taken") << " 系统管理员 " << "1" << "1" << OperatorAdmin::Msg::NameTaken << "Edit1";
        // After trimming, " pw" and "pw " are both "pw", so this row succeeds and expects neither
        // a message nor a field.
        QTest::newRow("spaces only differ") << " O'Neil " << " pw" << "pw " << QString() << QString();
    }
    void addOperatorRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestDb t;
        const Outcome r = OperatorAdmin::add(t.db(), name, password, confirmation);
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, field);
        QCOMPARE(r.ok, message.isEmpty());
        // A fresh file holds one operator, so a success adds exactly one yhsz row and a refusal
        // adds none.
        QCOMPARE(count(t.db(), "yhsz"), r.ok ? 2 : 1);
        if (r.ok) { // trimmed name and password, stored hashed
            QVERIFY(canLogin(t.db(), "O'Neil", "pw"));
            QVERIFY(!canLogin(t.db(), "O'Neil", " pw"));
            // Login works with the trimmed password and not with the typed one. No row stores the
            // plain text.
            QCOMPARE(count(t.db(), "yhsz", "yhmm = 'pw'"), 0);
        }
    }

    void newOperatorStartsWithoutLeftoverRights()
    {
        TestDb t;
        // Rights rows can exist for a name before it becomes an operator; adding the operator must
        // start it with none.
        Operators::setRights(t.db(), "王五", {Rights::Finance}); // rights saved for a typed name
        QVERIFY(OperatorAdmin::add(t.db(), "王五", "1", "1").ok);
        QVERIFY(Operators::rightsOf(t.db(), "王五").isEmpty());
    }

    void passwordChanges()
    {
        TestDb t;
        QVERIFY(OperatorAdmin::add(t.db(), "张三", "old", "old").ok);
        // 修改操作员 keeps the spaces typed and needs no old password.
        QCOMPARE(OperatorAdmin::setPassword(t.db(), "张三", " new ", " new").message,
                 OperatorAdmin::Msg::PasswordsDiffer);
        QVERIFY(canLogin(t.db(), "张三", "old"));
        const Outcome set = OperatorAdmin::setPassword(t.db(), "张三", " new ", " new ");
        QCOMPARE(set.message, OperatorAdmin::Msg::Changed);
        QVERIFY(canLogin(t.db(), "张三", " new "));
        // Unlike add, setPassword stores " new " untrimmed, so the same word without its spaces is
        // refused.
        QVERIFY(!canLogin(t.db(), "张三", "new"));
        // 更改我的密码 asks the old one, exactly.
        const Outcome wrong = OperatorAdmin::changeOwnPassword(t.db(), "张三", "new", "x", "x");
        QCOMPARE(wrong.message, OperatorAdmin::Msg::WrongOldPassword);
        QCOMPARE(wrong.field, QString("Edit2"));
        QVERIFY(canLogin(t.db(), "张三", " new "));
        // The old password is right but the two new ones differ, so the message points at Edit4
        // rather than Edit2.
        QCOMPARE(OperatorAdmin::changeOwnPassword(t.db(), "张三", " new ", "x", "y").field, QString("Edit4"));
        QCOMPARE(OperatorAdmin::changeOwnPassword(t.db(), "张三", " new ", "Abc", "Abc").message,
                 OperatorAdmin::Msg::OwnChanged);
        QVERIFY(canLogin(t.db(), "张三", "Abc"));
        // Passwords are compared case-sensitively.
        QVERIFY(!canLogin(t.db(), "张三", "abc"));
        // The administrator's password may change; a deleted operator's may not.
        QVERIFY(OperatorAdmin::setPassword(t.db(), Operators::Administrator, "999", "999").ok);
        QVERIFY(canLogin(t.db(), Operators::Administrator, "999"));
        QVERIFY(OperatorAdmin::remove(t.db(), "张三").ok);
        QCOMPARE(OperatorAdmin::changeOwnPassword(t.db(), "张三", "Abc", "1", "1").message,
                 OperatorAdmin::Msg::NoSuchUser);
        QCOMPARE(OperatorAdmin::setPassword(t.db(), "张三", "1", "1").message, OperatorAdmin::Msg::NoSuchUser);
    }

    void deleteAndGrant()
    {
        TestDb t;
        QVERIFY(OperatorAdmin::add(t.db(), "张'三", "1", "1").ok);
        // 全选 + 授权: twelve rows, in any order given.
        QCOMPARE(OperatorAdmin::grant(t.db(), " 张'三 ", Rights::all()).message, OperatorAdmin::Msg::RightsSaved);
        // Twelve is the size of Rights::all(). The name is trimmed, quote included, before the
        // rights are stored.
        QCOMPARE(count(t.db(), "quanxian", "yh = ?", {"张'三"}), 12);
        QCOMPARE(OperatorAdmin::rightsShown(t.db(), "张'三").size(), 12);
        QVERIFY(OperatorAdmin::rightsShown(t.db(), "无此人").isEmpty());
        // 全否 + 授权: none.
        QVERIFY(OperatorAdmin::grant(t.db(), "张'三", {}).ok);
        QCOMPARE(count(t.db(), "quanxian", "yh = ?", {"张'三"}), 0);
        QVERIFY(OperatorAdmin::grant(t.db(), "张'三", {Rights::Finance, Rights::System}).ok);
        // The administrator's rights and row stay as they are.
        const Outcome admin = OperatorAdmin::grant(t.db(), " 系统管理员", {});
        QCOMPARE(admin.message, OperatorAdmin::Msg::AdminRightsFixed);
        QVERIFY(OperatorAdmin::isWarning(admin.message));
        QCOMPARE(OperatorAdmin::grant(t.db(), "  ", {}).message, OperatorAdmin::Msg::OperatorEmpty);
        QCOMPARE(OperatorAdmin::remove(t.db(), Operators::Administrator).message,
                 OperatorAdmin::Msg::AdminUndeletable);
        QCOMPARE(count(t.db(), "quanxian", "yh = ?", {Operators::Administrator}), 12);
        // Deleting an operator deletes its rights rows.
        QVERIFY(OperatorAdmin::remove(t.db(), "张'三").ok);
        QCOMPARE(count(t.db(), "quanxian", "yh = ?", {"张'三"}), 0);
        QCOMPARE(OperatorAdmin::names(t.db()), QStringList{Operators::Administrator});
    }

    // ---- shop information ----

    void shopInformationIsWrittenBack()
    {
        TestDb t;
        QStringList values;
        for (int i = 1; i <= 10; ++i)
            values << QString(" 值%1 ").arg(i);
        values[0] = "新店'名";
        QCOMPARE(ShopInfo::save(t.db(), values).message, ShopInfo::Saved);
        QStringList expected;
        for (const QString& v : values)
            expected << v.trimmed();
        QCOMPARE(ShopInfo::read(t.db()), expected);
        // However many times save runs, there is a single danwei row.
        QCOMPARE(count(t.db(), "danwei"), 1);
        QCOMPARE(*ShopCaption::readShopName(t.db()), QString("新店'名"));
        // A file without the record gets one.
        t.db().exec("DELETE FROM danwei");
        // With no danwei row, read returns ten empty strings instead of failing, and save then
        // inserts the row again.
        QCOMPARE(ShopInfo::read(t.db()), QStringList(QVector<QString>(10).toList()));
        QVERIFY(ShopInfo::save(t.db(), expected).ok);
        QCOMPARE(ShopInfo::read(t.db()), expected);
    }

    // ---- clearing ----

    void clearingGroups()
    {
        TestDb t;
        fillEveryTable(t.db());
        const QStringList shop = shopRow(t.db());
        // Nothing ticked: nothing changes, and it is still reported done.
        QCOMPARE(Clearing::clear(t.db(), {}).message, Clearing::Msg::Done);
        QCOMPARE(count(t.db(), "sp"), 2);
        // Sales alone keeps the stock; stock keeps the goods at zero with their unit price.
        QVERIFY(Clearing::clear(t.db(), {Clearing::Group::Sales}).ok);
        QCOMPARE(count(t.db(), "xsglz") + count(t.db(), "xsfx") + count(t.db(), "xstj3"), 0);
        // Decimal4 values are stored raw, so the comparison binds raw() to match the stored 12.
        QCOMPARE(count(t.db(), "sp", "kcsl = ?", {Decimal4::of("12").raw()}), 1);
        QVERIFY(Clearing::clear(t.db(), {Clearing::Group::Stock}).ok);
        QCOMPARE(count(t.db(), "sp"), 2);
        // Clearing stock keeps the goods rows but zeroes their quantity and amount. SN1 keeps its
        // unit price of 25.5.
        QCOMPARE(count(t.db(), "sp", "kcsl = 0 AND kcje = 0"), 2);
        QCOMPARE(count(t.db(), "sp", "kcjg = ?", {Decimal4::of("25.5").raw()}), 1);
        for (const char* table : {"kctj", "zu", "chai", "rkglz", "rkglc", "rkfx", "rkhz", "rklx"})
            QCOMPARE(count(t.db(), table), 0);
        QCOMPARE(count(t.db(), "cgglz"), 1); // purchases untouched so far
        // All five: only the administrator with its twelve rights, and the shop as it was.
        QCOMPARE(Clearing::clear(t.db(), {Clearing::Group::Finance, Clearing::Group::Base,
                                          Clearing::Group::Purchase, Clearing::Group::Sales,
                                          Clearing::Group::Stock})
                     .message,
                 Clearing::Msg::Done);
        // After all five groups, every table except the operator, rights and shop tables is empty.
        // Each table is checked on its own, so a failure names the table.
        for (const Schema::Table& table : Schema::tables()) {
            if (table.name == "yhsz" || table.name == "quanxian" || table.name == "danwei")
                continue;
            QVERIFY2(count(t.db(), table.name) == 0, qPrintable(table.name));
        }
        QCOMPARE(OperatorAdmin::names(t.db()), QStringList{Operators::Administrator});
        const QStringList all = Rights::all();
        // The administrator again holds the full set of rights, while 张三 and his right are gone.
        QCOMPARE(Operators::rightsOf(t.db(), Operators::Administrator), QSet<QString>(all.begin(), all.end()));
        QCOMPARE(count(t.db(), "quanxian"), 12);
        QCOMPARE(shopRow(t.db()), shop);
    }

    void clearingStopsAtAFailingGroupWithItsRowsKept()
    {
        TestDb t;
        fillEveryTable(t.db());
        // Another copy holds the write lock (on the server: a row of the group): the group
        // waits, then fails whole.
        Db other;
        QCOMPARE(other.open(t.path()), Db::OpenResult::Ok);
        // The other connection's open write transaction keeps the clearing from writing. On a
        // server it also locks the newest cgglz row, so the purchase group runs into a locked row.
        WriteTransaction lock(other);
        if (t.onServer())
            other.lockRows("cgglz", {scalar(other, "SELECT MAX(id) FROM cgglz").toLongLong()});
        QElapsedTimer timer;
        timer.start();
        const Outcome r = Clearing::clear(t.db(), {Clearing::Group::Purchase});
        // The failing group reports DatabaseBusy and keeps its row, because it is undone whole
        // rather than in part.
        QVERIFY(!r.ok);
        QCOMPARE(r.message, CommonMsg::DatabaseBusy);
        QCOMPARE(count(t.db(), "cgglz"), 1);
    }

    // ---- backup, restore, compaction ----

    void backupNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("box");
        // withBakSuffix adds ".bak" unless the name already contains it, matched case-sensitively:
        // mydata.BAK gains the suffix, while x.bak.old is left as chosen.
        QTest::newRow("plain") << "/x/mydata" << "/x/mydata.bak";
        QTest::newRow("upper case") << "/x/mydata.BAK" << "/x/mydata.BAK.bak";
        QTest::newRow("inside") << "/x/x.bak.old" << "/x/x.bak.old";
        QTest::newRow("suffix") << "/x/y.bak" << "/x/y.bak";
    }
    void backupNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, box);
        QCOMPARE(Backup::withBakSuffix(chosen), box);
        // The default name is ZRQ plus the date as yyyyMMdd, placed in 数据备份库 under the given
        // folder. 5 January 2013 gives ZRQ20130105.bak.
        QCOMPARE(Backup::defaultPath("/p", QDate(2013, 1, 5)), QString("/p/数据备份库/ZRQ20130105.bak"));
    }

    void backupWhileASaleIsBeingFinished()
    {
        TestDb t;
        // Another copy of the program is halfway through finishing a sale.
        Db till;
        QCOMPARE(till.open(t.path()), Db::OpenResult::Ok);
        // Held in a unique_ptr so that reset() can end the transaction before the second backup.
        auto sale = std::make_unique<WriteTransaction>(till);
        till.exec("INSERT INTO xsglz (dh, hjje, shbj) VALUES ('XS1', 100, '已审核')");
        till.exec("INSERT INTO xsglc (dh, txm, sl) VALUES ('XS1', 'A', 10000)");
        const QString during = QDir(t.dir()).filePath("during.bak");
        // Taken while till's sale is open and uncommitted: xsglz and xsglc are written, xsfx not
        // yet.
        const Outcome r = Backup::writeBackup(t.db(), during, t.dir());
        QVERIFY2(r.ok, qPrintable(r.detail));
        till.exec("INSERT INTO xsfx (dh, txm, sl) VALUES ('XS1', 'A', 10000)");
        sale->commit();
        sale.reset();
        const QString after = QDir(t.dir()).filePath("after.bak");
        QVERIFY(Backup::writeBackup(t.db(), after, t.dir()).ok);
        // Each backup opens in the program and holds all of the sale or none of it.
        for (const auto& [file, rows] : {std::pair{during, 0}, std::pair{after, 1}}) {
            QVERIFY(Backup::checkShopFile(file).ok);
            Db copy;
            QCOMPARE(copy.open(file), Db::OpenResult::Ok);
            QCOMPARE(count(copy, "xsglz"), rows);
            QCOMPARE(count(copy, "xsglc"), rows);
            QCOMPARE(count(copy, "xsfx"), rows);
        }
        // Restoring the earlier one takes the sale back out, whole.
        QVERIFY(Backup::restore(t.db(), during, FixedClock(), t.dir()).ok);
        QCOMPARE(count(t.db(), "xsglz") + count(t.db(), "xsglc") + count(t.db(), "xsfx"), 0);
        // The restore is visible to a second connection that was opened before it.
        QCOMPARE(count(till, "xsglz"), 0); // the other copy sees it too
    }

    void backupTargets()
    {
        TestDb t;
        const QString folder = Backup::folder(t.dir());
        // The backup folder does not exist until the first backup needs it.
        QVERIFY(!QFileInfo::exists(folder));
        // The default folder is made; a second backup of the day replaces the first.
        const QString daily = Backup::defaultPath(t.dir(), QDate(2026, 12, 12));
        QVERIFY(Backup::writeBackup(t.db(), daily, t.dir()).ok);
        addSupplier(t.db(), "第二次");
        const Outcome again = Backup::writeBackup(t.db(), daily, t.dir());
        // detail names the file written, here the same daily path again.
        QCOMPARE(again.detail, daily);
        Db copy;
        QCOMPARE(copy.open(daily), Db::OpenResult::Ok);
        QCOMPARE(suppliers(copy), QStringList{"第二次"});
        copy.close();
        // Only the day's backup is left in the folder: the second write replaced the first and
        // left no scratch file.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"ZRQ20261212.bak"}); // no scratch left
        // Refused: an empty box, a folder that does not exist, the database and its journals.
        QCOMPARE(Backup::writeBackup(t.db(), "  ", t.dir()).message, Backup::Msg::PathEmpty);
        // Each of these is refused with BackupFailed: a path in a folder that does not exist, the
        // live database, its -wal file, and the folder itself.
        QStringList bads{QDir(t.dir()).filePath("无此目录/x.bak"), t.path(), t.path() + "-wal", t.dir()};
        // Local files only: the -shm journal reached through "./" must still be recognised as the
        // database's own file.
        if (!t.onServer()) // the file's own journal, by another spelling
            bads << QDir(t.dir()).filePath("./ZRQData1.mdb-shm");
        for (const QString& bad : bads) {
            const Outcome r = Backup::writeBackup(t.db(), bad, t.dir());
            QVERIFY2(!r.ok, qPrintable(bad));
            QCOMPARE(r.message, Backup::Msg::BackupFailed);
        }
        // The refused writes changed nothing, and the database still opens.
        QCOMPARE(suppliers(t.db()), QStringList{"第二次"});
        QCOMPARE(Db().open(t.path()), Db::OpenResult::Ok);
    }

    void restoreRefusesBadFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("truncated backup") << "truncated";
        QTest::newRow("backup missing its last pages") << "tail";
        QTest::newRow("backup with a damaged page") << "damaged";
        QTest::newRow("other program's SQLite") << "foreign";
        QTest::newRow("ours without a table") << "missing table";
        QTest::newRow("later version") << "newer";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("the database itself") << "self";
    }
    void restoreRefusesBadFiles()
    {
        QFETCH(QString, kind);
        TestDb t;
        addSupplier(t.db(), "原有");
        {
            WriteTransaction tx(t.db());
            // 2000 long names spread the file over many 4096-byte pages, so cutting or damaging it
            // reaches row data.
            for (int i = 0; i < 2000; ++i) // enough pages for a truncation to cut into data
                addSupplier(t.db(), QString("厂商%1").arg(i).repeated(5));
            tx.commit();
        }
        const QString bad = QDir(t.dir()).filePath("bad.bak");
        const QString good = QDir(t.dir()).filePath("good.bak");
        QVERIFY(Backup::writeBackup(t.db(), good, t.dir()).ok);
        if (kind == "text") {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("SQLite format 3\0 is how it starts, but this is a note.\n").repeated(50));
        } else if (kind == "truncated" || kind == "tail") {
            QFile in(good);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray all = in.readAll();
            QFile out(bad);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // tail drops the last three pages (3 × 4096 bytes); truncated keeps only the first
            // half of the file.
            out.write(all.left(kind == "tail" ? all.size() - 3 * 4096 : all.size() / 2));
        } else if (kind == "damaged") {
            QFile in(good);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QByteArray all = in.readAll();
            // The page boundary nearest the middle: a file of 40 pages gives (40 / 2) × 4096, the
            // start of page 20, which lies among supplier rows.
            const qsizetype page = (all.size() / 4096 / 2) * 4096; // a page of supplier rows
            all.replace(page, 4096, QByteArray(4096, '\x5a'));
            QFile out(bad);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(all);
        } else if (kind == "foreign") {
            const QString name = "foreign-sqlite";
            {
                // Written with Qt's own SQLite driver under a separate connection name, so the
                // file is valid SQLite but not a shop file. The connection is removed only after
                // its scope has ended.
                QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name);
                other.setDatabaseName(bad);
                QVERIFY(other.open());
                QSqlQuery q(other);
                QVERIFY(q.exec("CREATE TABLE ghs (mc TEXT)"));
                QVERIFY(q.exec("INSERT INTO ghs VALUES ('别家')"));
                other.close();
            }
            QSqlDatabase::removeDatabase(name);
        } else if (kind == "missing table" || kind == "newer") {
            QVERIFY(QFile::copy(good, bad));
            Db d;
            QCOMPARE(d.open(bad), Db::OpenResult::Ok);
            // A copy of the good backup with either its user_version raised to 99 or its szfx
            // table dropped.
            d.exec(kind == "newer" ? "PRAGMA user_version=99" : "DROP TABLE szfx");
        }
        // self offers the live database itself; missing offers a file that does not exist.
        const QString source = kind == "self" ? t.path() : kind == "missing" ? QDir(t.dir()).filePath("无.bak") : bad;
        // The source's bytes before the attempt, kept to prove that restore leaves the offered
        // file unchanged.
        const QByteArray before = QFile::exists(source) ? [&] { QFile f(source); f.open(QIODevice::ReadOnly); return f.readAll(); }() : QByteArray();
        const Outcome r = Backup::restore(t.db(), source, FixedClock(), t.dir());
        QVERIFY(!r.ok);
        QCOMPARE(r.message, Backup::Msg::RestoreFailed);
        QVERIFY(!r.detail.isEmpty());
        // Nothing changed: the data, the file offered, and no data kept aside.
        QCOMPARE(suppliers(t.db()).first(), QString("原有"));
        QCOMPARE(count(t.db(), "ghs"), 2001);
        if (kind != "self" && kind != "missing") {
            QFile f(source);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        // A failed restore keeps nothing aside: no backup folder is created and no .tmp file is
        // left behind.
        QVERIFY(!QFileInfo::exists(Backup::folder(t.dir())));
        QCOMPARE(QDir(t.dir()).entryList({"*.tmp"}, QDir::Files), QStringList());
    }

    void restoreReplacesAndKeepsTheReplacedData()
    {
        TestDb t;
        addSupplier(t.db(), "备份时");
        const QString backup = QDir(t.dir()).filePath("shop.bak");
        QVERIFY(Backup::writeBackup(t.db(), backup, t.dir()).ok);
        addSupplier(t.db(), "备份后");
        QVERIFY(ShopInfo::save(t.db(), QStringList(10, "改过")).ok);
        // A list that was reading when the restore began.
        Query open(t.db(), "SELECT mc FROM ghs");
        open.exec();
        QVERIFY(open.next());
        const Outcome r = Backup::restore(t.db(), backup, FixedClock(QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5))), t.dir());
        QVERIFY2(r.ok, qPrintable(r.detail));
        // The replaced data is kept in the backup folder under the clock's time: 2026-12-12
        // 09:30:05 gives ZRQ20261212-093005恢复前.bak.
        QCOMPARE(r.detail, QDir(Backup::folder(t.dir())).filePath("ZRQ20261212-093005恢复前.bak"));
        QVERIFY(t.db().isOpen());
        QCOMPARE(suppliers(t.db()), QStringList{"备份时"});
        // The shop name and the administrator password return to the values the backup held, those
        // of a fresh TestDb.
        QCOMPARE(*ShopCaption::readShopName(t.db()), QString("汇栈建材商行"));
        QVERIFY(canLogin(t.db(), Operators::Administrator, "888"));
        // New rows go on after the restored ones.
        addSupplier(t.db(), "恢复后");
        // A row added after the restore comes after the restored one.
        QCOMPARE(suppliers(t.db()), (QStringList{"备份时", "恢复后"}));
        Db kept;
        QCOMPARE(kept.open(r.detail), Db::OpenResult::Ok);
        // The kept copy holds the data as it stood just before the restore, including the later
        // supplier and the changed shop information.
        QCOMPARE(suppliers(kept), (QStringList{"备份时", "备份后"}));
        QCOMPARE(ShopInfo::read(kept).first(), QString("改过"));
    }

    void failedServerRestoreChangesNothing()
    {
        TestDb t;
        if (!t.onServer())
            QSKIP("the server's counters: this case runs in the _pg entry");
        addSupplier(t.db(), "备份时");
        const QString backup = QDir(t.dir()).filePath("shop.bak");
        QVERIFY(Backup::writeBackup(t.db(), backup, t.dir()).ok);
        {
            Db file;
            QCOMPARE(file.open(backup), Db::OpenResult::Ok);
            // The backup gets a rklx row that the server will refuse once the check constraint is
            // added below.
            file.exec("INSERT INTO rklx (lx) VALUES ('坏')");
        }
        for (int i = 0; i < 5; ++i)
            addSupplier(t.db(), QString("备份后%1").arg(i));
        // A row the server refuses fails the restore after the suppliers were already copied.
        t.db().exec("ALTER TABLE rklx ADD CONSTRAINT no_bad CHECK (lx <> '坏')");
        const Outcome r = Backup::restore(t.db(), backup, FixedClock(), t.dir());
        QVERIFY(!r.ok);
        QCOMPARE(r.message, Backup::Msg::RestoreFailed);
        // The restore was undone: the live data still has 备份时 and the five later suppliers.
        QCOMPARE(suppliers(t.db()).size(), 6);
        // The counter did not go back with the undone copy: new rows still get new ids.
        addSupplier(t.db(), "之后");
        // The insert after the failed restore succeeds and adds a seventh row, showing the id
        // counter was not moved back by the undone copy.
        QCOMPARE(suppliers(t.db()).size(), 7);
    }

    void compactionShrinksAndKeepsEverything()
    {
        TestDb t;
        {
            WriteTransaction tx(t.db());
            for (int i = 0; i < 3000; ++i)
                addSupplier(t.db(), QString("厂商%1").arg(i).repeated(20));
            tx.commit();
        }
        // A TRUNCATE checkpoint moves the write-ahead log into the main file and empties the log,
        // so the file sizes measured below reflect the data.
        if (!t.onServer())
            t.db().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        // Keeps ten of the 3000 rows, which leaves most pages free.
        t.db().exec("DELETE FROM ghs WHERE id > 10");
        if (!t.onServer())
            t.db().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const qint64 before = QFileInfo(t.path()).size();
        // A reader left open across the compaction.
        Query open(t.db(), "SELECT mc FROM ghs"); // a list reading meanwhile
        open.exec();
        QVERIFY(open.next());
        const Outcome r = Backup::compact(t.db());
        QVERIFY2(r.ok, qPrintable(r.detail));
        QCOMPARE(count(t.db(), "ghs"), 10);
        QCOMPARE(Db().open(t.path()), Db::OpenResult::Ok);
        if (t.onServer()) {
            // The server's own vacuum ran over the shop's tables and took the deleted rows' space.
            QCOMPARE(count(t.db(), "pg_stat_user_tables",
                           "relname = 'ghs' AND last_vacuum IS NOT NULL AND n_dead_tup = 0"),
                     1);
            return;
        }
        // The local file must shrink below half its earlier size. The failure message shows both
        // sizes.
        QVERIFY2(QFileInfo(t.path()).size() < before / 2,
                 qPrintable(QString("%1 -> %2").arg(before).arg(QFileInfo(t.path()).size())));
        QVERIFY(Backup::checkShopFile(t.path()).ok);
    }

    // ---- import ----

    void importSuppliersTwiceAddsThemOnce()
    {
        TestDb t;
        addSupplier(t.db(), "老厂");
        const QString file = QDir(t.dir()).filePath("厂商.xlsx");
        // Columns in another order, one missing cell, a blank row, a name twice in the file.
        QVERIFY(XlsxKit::write(file, {{QString("联系电话"), QString("名称"), QString("备注"), QString("联系人"),
                                       QString("传真号码"), QString("联系地址"), QString("邮政编码"),
                                       QString("开户银行"), QString("银行帐号"), QString("多余")},
                                      {13900001111.0, QString("东方建材"), QString(" 备 "), QString("张")},
                                      {},
                                      {QString(""), QString("老厂")},
                                      {QString("0571-1"), QString("西城'五金"), QVariant(), QString("李"),
                                       QVariant(), QVariant(), 310000, QString("工行"), 6222020200001234567.0},
                                      {QString("x"), QString("东方建材")}}));
        // The first run adds two rows, 东方建材 and 西城'五金. 老厂 is already present, and the second 东方建材
        // in the file is skipped.
        const Import::Target& target = *Import::target("ghs");
        const Outcome first = Import::importWorkbook(t.db(), target, file);
        QCOMPARE(first.message, Import::Msg::Done);
        QCOMPARE(first.detail, QString("2"));
        QCOMPARE(suppliers(t.db()), (QStringList{"老厂", "东方建材", "西城'五金"}));
        Query q(t.db(), "SELECT lxdh, lxr, bz, yb, yhmc FROM ghs WHERE mc = ?");
        q.add(QString("东方建材")).exec();
        QVERIFY(q.next());
        // 13900001111.0 in the sheet becomes "13900001111", with no decimal point or exponent.
        QCOMPARE(q.text("lxdh"), QString("13900001111")); // a number in a text column: plain digits
        QCOMPARE(q.text("bz"), QString(" 备 "));           // as the sheet holds it
        // The missing 邮政编码 cell gives an empty string.
        QCOMPARE(q.text("yb"), QString(""));
        const Outcome second = Import::importWorkbook(t.db(), target, file);
        QCOMPARE(second.message, Import::Msg::Done);
        // The second run finds every name already present and adds none, so the count stays at 3.
        QCOMPARE(second.detail, QString("0"));
        QCOMPARE(count(t.db(), "ghs"), 3);
    }

    void importGoodsTwiceDoublesThem()
    {
        TestDb t;
        const QString file = QDir(t.dir()).filePath("商品.xlsx");
        QVariantList shuffled = goodsHeader();
        std::reverse(shuffled.begin(), shuffled.end());
        // In reversed order: 备注, 商品描述, 金额提成, 数量提成, 库存金额, 库存单价, 库存数量, 零售单价,
        // 批发单价, 采购单价, 单位, 商品名称, 编码, 类别.
        QVERIFY(XlsxKit::write(file, {shuffled,
                                      {QString(""), QString("描述"), 0.5, QString("1.25"), 999, 25.12345,
                                       10, 32, 30, 24.5, QString("包"), QString("水泥"), 6.901234567891e12,
                                       QString("建材")},
                                      {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                       QVariant(), QVariant(), QVariant(), 0.30000000000000004, QString("个"),
                                       QString("螺丝"), QString("LS-01"), QString("五金")}}));
        const Import::Target& target = *Import::target("sp");
        // Goods are not matched against existing rows, so two runs of two rows give four.
        for (int run = 1; run <= 2; ++run)
            QCOMPARE(Import::importWorkbook(t.db(), target, file).message, Import::Msg::Done);
        QCOMPARE(count(t.db(), "sp"), 4);
        Query q(t.db(), "SELECT * FROM sp WHERE ppgg = '水泥' ORDER BY id");
        q.exec();
        QVERIFY(q.next());
        // The 编码 cell held the number 6.901234567891e12, which is stored as these thirteen digits.
        QCOMPARE(q.text("txm"), QString("6901234567891"));
        QCOMPARE(q.text("lb"), QString("建材"));
        QCOMPARE(q.number("jj"), Decimal4::of("24.5"));
        QCOMPARE(q.number("kcjg"), Decimal4::of("25.1234")); // four places, half to even
        QCOMPARE(q.number("kcje"), Decimal4::of("999"));     // stored as given, not recomputed
        QCOMPARE(q.number("slt"), Decimal4::of("1.25"));     // a number typed as text
        QCOMPARE(q.number("jet"), Decimal4::of("0.5"));
        QCOMPARE(q.text("ppgg"), QString("水泥"));
        // The second goods row: 0.30000000000000004 rounds to 0.3 and is stored raw as 3000, that
        // is value × 10000. Its empty cells give zero stock and an empty 备注. There are two such
        // rows because both runs added it.
        QCOMPARE(count(t.db(), "sp", "ppgg = '螺丝' AND jj = 3000 AND kcsl = 0 AND bz = ''"), 2);
    }

    void importFailuresInsertNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("sheet not named Sheet1") << "sheet";
        QTest::newRow("text in a number column") << "text";
        QTest::newRow("number out of range") << "range";
        QTest::newRow("missing column") << "column";
        QTest::newRow("not a workbook") << "notxlsx";
        QTest::newRow("no such file") << "nofile";
    }
    void importFailuresInsertNothing()
    {
        QFETCH(QString, kind);
        TestDb t;
        const QString file = QDir(t.dir()).filePath("商品.xlsx");
        QVariantList header = goodsHeader();
        QVariantList good{QString("建材"), QString("A1"), QString("好货")};
        QVariantList bad = good;
        if (kind == "column")
            header.removeAt(4);
        // Both good rows come before the bad one, so finding no rows afterwards proves the import
        // is all or nothing.
        bad << QString("包"); // 单位, then 采购单价:
        if (kind == "text")
            bad << QString("十二元");
        if (kind == "range")
            bad << 1e20;
        if (kind == "notxlsx") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("类别,编码\n");
        } else if (kind != "nofile") {
            // For the sheet case, the only sheet is named 商品, and the import fails because no
            // sheet is named Sheet1.
            QVERIFY(XlsxKit::write(file, {header, good, good, bad}, kind == "sheet" ? "商品" : "Sheet1"));
        }
        const Outcome r = Import::importWorkbook(t.db(), *Import::target("sp"), file);
        QCOMPARE(r.message, Import::Msg::Failed);
        QVERIFY(!r.detail.isEmpty());
        QCOMPARE(count(t.db(), "sp"), 0);
        // A blank path is answered with SourceEmpty.
        QCOMPARE(Import::importWorkbook(t.db(), *Import::target("sp"), "  ").message, Import::Msg::SourceEmpty);
    }

    // The templates are workbooks the import itself reads: a header row and nothing else.
    void templatesImportAsEmptyWorkbooks()
    {
        TestDb t;
        const Outcome w = Import::writeMissingTemplates(t.dir());
        QVERIFY2(w.ok, qPrintable(w.message));
        for (const Import::Target& target : Import::targets()) {
            const QString path = Import::templatePath(t.dir(), target);
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
            const Outcome r = Import::importWorkbook(t.db(), target, path);
            // Each template holds only a header row, so importing it succeeds with zero rows.
            QCOMPARE(r.message, Import::Msg::Done);
            QCOMPARE(r.detail, QString("0"));
        }
        QCOMPARE(QFileInfo(Import::templatePath(t.dir(), *Import::target("yg"))).fileName(), QString("员工资料.xlsx"));
    }

    // The legacy format reads alike: headings in any order, numbers, the sheet's name.
    void importLegacyXls()
    {
        TestDb t;
        const QString file = QDir(t.dir()).filePath("厂商.xls");
        const QList<QVariantList> rows{{QString("备注"), QString("名称"), QString("联系人"), QString("联系电话"),
                                        QString("传真号码"), QString("联系地址"), QString("邮政编码"),
                                        QString("开户银行"), QString("银行帐号")},
                                       {QString("老客户"), QString("东方建材"), QString("张"), 13900001111.0},
                                       {},
                                       {QVariant(), QString("西城五金"), QVariant(), 0.5}};
        // Written with the default sheet name Sheet1.
        QVERIFY(XlsKit::write(file, rows));
        const Outcome r = Import::importWorkbook(t.db(), *Import::target("kh"), file);
        QVERIFY2(r.ok, qPrintable(r.detail));
        QCOMPARE(r.detail, QString("2"));
        QCOMPARE(count(t.db(), "kh", "mc = '东方建材' AND bz = '老客户' AND lxr = '张' AND lxdh = '13900001111'"), 1);
        // The number 0.5 in a text column becomes the text "0.5".
        QCOMPARE(count(t.db(), "kh", "mc = '西城五金' AND lxdh = '0.5'"), 1);
        // The same rows under another sheet name fail and add nothing, so the count stays at 2.
        QVERIFY(XlsKit::write(file, rows, "客户"));
        QCOMPARE(Import::importWorkbook(t.db(), *Import::target("kh"), file).message, Import::Msg::Failed);
        QCOMPARE(count(t.db(), "kh"), 2);
    }

    void importReportsItsProgress()
    {
        TestDb t;
        QList<QVariantList> rows{{QString("名称"), QString("联系人"), QString("联系电话"), QString("传真号码"),
                                  QString("联系地址"), QString("邮政编码"), QString("开户银行"), QString("银行帐号"),
                                  QString("备注")}};
        // 2500 rows, enough for several progress steps while reading and while inserting.
        for (int i = 0; i < 2500; ++i)
            rows << QVariantList{QString("厂商%1").arg(i)};
        const QString file = QDir(t.dir()).filePath("many.xlsx");
        QVERIFY(XlsxKit::write(file, rows));
        QList<QPair<int, int>> heard;
        const Outcome r = Import::importWorkbook(t.db(), *Import::target("ghs"), file,
                                                 [&](int done, int total) { heard << qMakePair(done, total); });
        QCOMPARE(r.detail, QString("2500"));
        // While reading, the callback gets a total of 0; while inserting, it gets the row total. A
        // step at 1000 appears in both phases, and the last call reports every row done.
        QVERIFY(heard.contains(qMakePair(1000, 0)));    // reading
        QVERIFY(heard.contains(qMakePair(1000, 2500))); // inserting
        QCOMPARE(heard.last(), qMakePair(2500, 2500));
    }

    void importEmployeesSkipsKnownNames()
    {
        TestDb t;
        t.db().exec("INSERT INTO yg (xm) VALUES ('王五')");
        const QString file = QDir(t.dir()).filePath("员工.xlsx");
        QVERIFY(XlsxKit::write(file, {{QString("姓名"), QString("性别"), QString("职务"), QString("部门"),
                                       QString("联系电话"), QString("住址"), QString("基本工资"),
                                       QString("身份证编号"), QString("备注")},
                                      {QString("王五"), QString("男")},
                                      {QString("赵六"), QString("女"), QVariant(), QVariant(), QVariant(),
                                       QVariant(), 3500.5, 1.10101199001011e17}}));
        QCOMPARE(Import::importWorkbook(t.db(), *Import::target("yg"), file).detail, QString("1"));
        QCOMPARE(count(t.db(), "yg"), 2);
        // 3500.5 is stored raw as 35005000. 王五 was skipped because that name already existed, so
        // only 赵六 was added.
        QCOMPARE(count(t.db(), "yg", "xm = '赵六' AND xb = '女' AND jbgz = 35005000"), 1);
    }
};

// Runs TestAdmin under a main that creates no GUI application.
QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
