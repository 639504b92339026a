#include "admin/Backup.h"

#include "core/DbCopy.h"
#include "core/Schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Backup {

namespace {

QAtomicInt s_serial;

// A name for a scratch file beside `path` that no one else uses.
QString scratchBeside(const QString& path, const char* what)
{
    for (;;) {
        const QString p = QStringLiteral("%1.%2-%3-%4.tmp")
                              .arg(path, QLatin1String(what))
                              .arg(QCoreApplication::applicationPid())
                              .arg(s_serial.fetchAndAddRelaxed(1));
        if (!QFileInfo::exists(p))
            return p;
    }
}

void removeWithJournals(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
}

// The path as the file system resolves it, also for a file that does not exist yet.
QString resolved(const QString& path)
{
    const QFileInfo fi(path);
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return (dir.isEmpty() ? fi.absolutePath() : dir) + u'/' + fi.fileName();
}

Outcome failed(const QString& message, const QString& why)
{
    Outcome r = Outcome::refused(message);
    r.detail = why;
    return r;
}

// A connection of its own to the database `db` works on.
void openSecond(const Db& db, Db& side)
{
    const Db::OpenResult r = side.open(db.location());
    if (r != Db::OpenResult::Ok)
        throw DbError(Db::openRefusal(r).toStdString(), r == Db::OpenResult::Busy ? DbError::Busy : DbError::Failed);
}

// The embedded file: a snapshot is VACUUM INTO on a connection of its own (the program's own
// connection may hold unfinished reads of the lists, which VACUUM refuses to run beside);
// restore copies the checked file's rows into the live file in one write transaction, so every
// copy of the program that holds the file open sees the change through the engine's own locking
// and nobody's open file is renamed or overwritten behind its back.
class FileStore final : public Store
{
public:
    FileStore(Db& db, QString home) : m_db(db), m_home(std::move(home)) {}

    void snapshotTo(const QString& fresh) override
    {
        Db side;
        openSide(side);
        Query q(side, QStringLiteral("VACUUM INTO ?"));
        q.add(fresh).exec();
    }

    void replaceFrom(const QString& checkedFile) override
    {
        Db side;
        openSide(side);
        Query attach(side, QStringLiteral("ATTACH DATABASE ? AS restored"));
        attach.add(checkedFile).exec();
        try {
            WriteTransaction tx(side);
            for (const Schema::Table& t : Schema::tables()) {
                const QString fields = t.fieldNames().join(QStringLiteral(", "));
                side.exec(QStringLiteral("DELETE FROM main.%1").arg(t.name));
                side.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM restored.%1")
                              .arg(t.name, fields));
            }
            tx.commit();
        } catch (const DbError&) {
            side.exec(QStringLiteral("DETACH DATABASE restored"));
            throw;
        }
        side.exec(QStringLiteral("DETACH DATABASE restored"));
    }

    void compact() override
    {
        // VACUUM builds the compacted file aside and commits it through the journal: it lands
        // whole or not at all, and other copies of the program keep a valid file throughout.
        Db side;
        openSide(side);
        side.exec(QStringLiteral("VACUUM"));
        side.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }

    QStringList protectedPaths() const override
    {
        const QString live = resolved(m_db.path());
        return {live, live + QStringLiteral("-wal"), live + QStringLiteral("-shm"),
                live + QStringLiteral("-journal")};
    }

    QString homeDir() const override { return m_home.isEmpty() ? QFileInfo(m_db.path()).absolutePath() : m_home; }

private:
    void openSide(Db& side) const { openSecond(m_db, side); }

    Db& m_db;
    QString m_home;
};

// The server: a snapshot is the copy to a new shop file inside one repeatable-read transaction
// of the server; restore replaces every table's rows from the checked file in one transaction
// that first locks the tables against writers (readers go on and see the old data until the
// commit); compaction is the server's VACUUM, which runs beside the other tills.
class ServerStore final : public Store
{
public:
    ServerStore(Db& db, QString home) : m_db(db), m_home(std::move(home)) {}

    void snapshotTo(const QString& fresh) override
    {
        const Outcome r = DbCopy::copy(m_db.location(), fresh);
        if (!r.ok)
            throw DbError(r.message.toStdString());
    }

    void replaceFrom(const QString& checkedFile) override
    {
        Db file;
        if (const Db::OpenResult r = file.open(checkedFile); r != Db::OpenResult::Ok)
            throw DbError(Db::openRefusal(r).toStdString());
        Db side;
        openSecond(m_db, side);
        QStringList names;
        for (const Schema::Table& t : Schema::tables())
            names << t.name;
        WriteTransaction tx(side);
        side.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(names.join(QStringLiteral(", "))));
        for (const QString& name : names)
            side.exec(QStringLiteral("DELETE FROM %1").arg(name));
        DbCopy::copyRows(file, side);
        tx.commit();
    }

    void compact() override
    {
        Db side;
        openSecond(m_db, side);
        side.exec(QStringLiteral("VACUUM (ANALYZE)"));
    }

    QStringList protectedPaths() const override { return {}; }

    QString homeDir() const override
    {
        return m_home.isEmpty() ? QCoreApplication::applicationDirPath() : m_home;
    }

private:
    Db& m_db;
    QString m_home;
};

QString firstLine(const std::exception& e)
{
    return QString::fromUtf8(e.what()).section(u'\n', 0, 0);
}

} // namespace

bool syncToDisk(const QString& path)
{
    // O_RDONLY opens a folder too; fsync of its descriptor writes its entries.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString folder(const QString& dir) { return QDir(dir).filePath(QStringLiteral("数据备份库")); }

QString defaultBaseName(QDate day) { return QStringLiteral("ZRQ") + day.toString(QStringLiteral("yyyyMMdd")); }

QString defaultPath(const QString& dir, QDate day)
{
    return QDir(folder(dir)).filePath(defaultBaseName(day) + QStringLiteral(".bak"));
}

QString withBakSuffix(const QString& chosen)
{
    return chosen.contains(QLatin1String(".bak")) ? chosen : chosen + QStringLiteral(".bak");
}

std::unique_ptr<Store> storeOf(Db& db, const QString& home)
{
    if (db.dialect() == Db::Dialect::PostgreSQL)
        return std::make_unique<ServerStore>(db, home);
    return std::make_unique<FileStore>(db, home);
}

QString homeDir(const Db& db, const QString& programDir)
{
    return db.dialect() == Db::Dialect::PostgreSQL ? programDir : QFileInfo(db.path()).absolutePath();
}

Outcome checkShopFile(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        return failed(Msg::RestoreFailed, QStringLiteral("文件不存在：%1").arg(path));
    // The header first: a text file or another program's database is refused without a copy.
    if (!Db::isOurDatabase(path))
        return failed(Msg::RestoreFailed, QStringLiteral("不是本软件的数据库文件：%1").arg(path));
    // Opening a file may write to it (an older version is upgraded, the journal mode set):
    // check a private copy.
    const QString copy = scratchBeside(QDir(QDir::tempPath()).filePath(fi.fileName()), "check");
    if (!QFile::copy(path, copy))
        return failed(Msg::RestoreFailed, QStringLiteral("无法读取文件：%1").arg(path));
    QString why;
    {
        Db probe;
        const Db::OpenResult r = probe.open(copy);
        if (r != Db::OpenResult::Ok) {
            why = r == Db::OpenResult::Foreign ? QStringLiteral("不是本软件的完整数据库文件")
                                               : Db::openRefusal(r);
        } else {
            try {
                Query q(probe, QStringLiteral("PRAGMA quick_check"));
                q.exec();
                const QString verdict = q.next() ? q.value(0).toString() : QString();
                if (verdict != QLatin1String("ok"))
                    why = QStringLiteral("文件已损坏：%1").arg(verdict);
            } catch (const DbError& e) {
                why = QStringLiteral("文件已损坏：%1").arg(firstLine(e));
            }
        }
        probe.close();
    }
    removeWithJournals(copy);
    if (!why.isEmpty())
        return failed(Msg::RestoreFailed, why);
    return Outcome::done(path);
}

Outcome writeBackup(Db& db, const QString& target, const QString& home)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return Outcome::refused(Msg::PathEmpty);
    const std::unique_ptr<Store> store = storeOf(db, home);
    const QFileInfo fi(trimmed);
    const QString dir = fi.absolutePath();
    // The default folder is made when missing; a folder the operator typed must exist.
    if (!QFileInfo::exists(dir) && resolved(dir) == resolved(folder(store->homeDir())))
        QDir().mkpath(dir);
    if (!QFileInfo(dir).isDir())
        return failed(Msg::BackupFailed, QStringLiteral("文件夹不存在：%1").arg(dir));
    if (store->protectedPaths().contains(resolved(fi.absoluteFilePath())))
        return failed(Msg::BackupFailed, QStringLiteral("不能备份到数据库文件本身"));
    if (fi.isDir())
        return failed(Msg::BackupFailed, QStringLiteral("这是一个文件夹：%1").arg(trimmed));

    const QString fresh = scratchBeside(fi.absoluteFilePath(), "backup");
    try {
        store->snapshotTo(fresh);
    } catch (const DbError& e) {
        removeWithJournals(fresh);
        return failed(Msg::BackupFailed, firstLine(e));
    }
    // A backup is only as good as its check: it must open as a shop file.
    if (const Outcome checked = checkShopFile(fresh); !checked.ok) {
        removeWithJournals(fresh);
        return failed(Msg::BackupFailed, checked.detail);
    }
    if (!syncToDisk(fresh) || std::rename(QFile::encodeName(fresh).constData(),
                                        QFile::encodeName(fi.absoluteFilePath()).constData()) != 0) {
        removeWithJournals(fresh);
        return failed(Msg::BackupFailed, QStringLiteral("无法写入文件：%1").arg(fi.absoluteFilePath()));
    }
    return Outcome::done(fi.absoluteFilePath());
}

Outcome restore(Db& db, const QString& source, const Clock& clock, const QString& home)
{
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty())
        return Outcome::refused(Msg::PathEmpty);
    const std::unique_ptr<Store> store = storeOf(db, home);
    if (store->protectedPaths().contains(resolved(QFileInfo(trimmed).absoluteFilePath())))
        return failed(Msg::RestoreFailed, QStringLiteral("不能用数据库文件本身恢复"));
    if (!Db::isOurDatabase(trimmed)) {
        const bool exists = QFileInfo(trimmed).isFile();
        return failed(Msg::RestoreFailed, exists ? QStringLiteral("不是本软件的数据库文件：%1").arg(trimmed)
                                                 : QStringLiteral("文件不存在：%1").arg(trimmed));
    }
    // The file is read once, into a copy beside the database, and only that copy is checked and
    // used: a file changed meanwhile cannot slip past the check.
    const QString copy = scratchBeside(db.dialect() == Db::Dialect::PostgreSQL
                                           ? QDir(QDir::tempPath()).filePath(QStringLiteral("restore"))
                                           : db.path(),
                                       "restore");
    if (!QFile::copy(trimmed, copy))
        return failed(Msg::RestoreFailed, QStringLiteral("无法读取文件：%1").arg(trimmed));
    Outcome checked = checkShopFile(copy);
    if (!checked.ok) {
        removeWithJournals(copy);
        return checked;
    }
    // Bring an older file up to this version before its rows are copied.
    {
        Db upgrade;
        const Db::OpenResult r = upgrade.open(copy);
        upgrade.close();
        if (r != Db::OpenResult::Ok) {
            removeWithJournals(copy);
            return failed(Msg::RestoreFailed, Db::openRefusal(r));
        }
    }
    const QString kept = QDir(folder(store->homeDir()))
                             .filePath(QStringLiteral("ZRQ%1恢复前.bak")
                                           .arg(clock.now().toString(QStringLiteral("yyyyMMdd-hhmmss"))));
    if (const Outcome k = writeBackup(db, kept, store->homeDir()); !k.ok) {
        removeWithJournals(copy);
        return failed(Msg::RestoreFailed, QStringLiteral("无法保留当前数据：%1").arg(k.detail));
    }
    Outcome result = Outcome::done(kept);
    try {
        store->replaceFrom(copy);
    } catch (const DbError& e) {
        result = failed(Msg::RestoreFailed, firstLine(e));
    }
    removeWithJournals(copy);
    // A fresh connection: nothing read before the restore lingers in it.
    const QString path = db.location();
    db.close();
    if (const Db::OpenResult r = db.open(path); r != Db::OpenResult::Ok && result.ok)
        result = failed(Msg::RestoreFailed, Db::openRefusal(r));
    return result;
}

Outcome compact(Db& db)
{
    const std::unique_ptr<Store> store = storeOf(db);
    const QString path = db.location();
    // The program's own unfinished reads would keep the old pages in use.
    db.close();
    Outcome result = Outcome::done();
    try {
        store->compact();
    } catch (const DbError& e) {
        result = failed(Msg::CompactFailed, firstLine(e));
    }
    if (const Db::OpenResult r = db.open(path); r != Db::OpenResult::Ok && result.ok)
        result = failed(Msg::CompactFailed, Db::openRefusal(r));
    return result;
}

} // namespace Backup
