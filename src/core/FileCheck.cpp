#include "core/FileCheck.h"

#include "core/Db.h"
#include "core/NameOrder.h"
#include "core/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

namespace FileCheck {

namespace {

QString oneLine(QString text)
{
    text.replace(u'\n', u' ');
    return text.simplified();
}

int compareNames(void*, int n1, const void* s1, int n2, const void* s2)
{
    return NameOrder::compareUtf8(static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2);
}

// Whether another process holds a lock on `len` bytes from `start` of the file: a connection of
// a running copy of the program. Locks of this process are not seen (and this process has no
// connection to the file when it asks).
bool lockedByAnother(const QString& path, off_t start, off_t len)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    const bool held = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// Every connection to a file in WAL mode holds a read lock on this byte of the shared-memory
// file while it is open (SQLite's "dead man switch").
constexpr off_t ShmOpenMark = 128;

// A connection that can only read: checking a damaged file never writes to it, and closing
// it never checkpoints a journal into it. The journal and shared-memory files such a
// connection makes for a file in WAL mode are removed again when nobody else has come to use
// them meanwhile, as SQLite does when its last connection closes.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString& path)
        : m_path(path), m_hadWal(QFileInfo::exists(path + QStringLiteral("-wal"))),
          m_hadShm(QFileInfo::exists(path + QStringLiteral("-shm")))
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_h, SQLITE_OPEN_READONLY, nullptr);
        if (m_rc == SQLITE_OK) {
            sqlite3_busy_timeout(m_h, Db::BusyTimeoutMs);
            // The schema names the collation of the goods' name index.
            sqlite3_create_collation_v2(m_h, "hanzi", SQLITE_UTF8, nullptr, compareNames, nullptr);
        }
    }
    ~ReadOnlyFile()
    {
        sqlite3_close_v2(m_h);
        if (m_hadShm || m_hadWal)
            return;
        const QString wal = m_path + QStringLiteral("-wal");
        const QString shm = m_path + QStringLiteral("-shm");
        const int fd = ::open(QFile::encodeName(shm).constData(), O_RDWR);
        if (fd < 0)
            return;
        struct flock fl = {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = ShmOpenMark;
        fl.l_len = 1;
        if (::fcntl(fd, F_SETLK, &fl) == 0 && QFileInfo(wal).size() == 0) {
            QFile::remove(wal);
            QFile::remove(shm);
        }
        ::close(fd); // drops the lock
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int openResult() const { return m_rc; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_h)); }
    // Runs sql and hands each row's first column to `row`; the engine's result code.
    int each(const char* sql, const std::function<void(const QString&)>& row)
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(m_h, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                row(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

private:
    QString m_path;
    bool m_hadWal;
    bool m_hadShm;
    sqlite3* m_h = nullptr;
    int m_rc = SQLITE_ERROR;
};

// Refusals that say nothing about the file's pages: someone else holds it, we may not read it,
// or it needs a write first (a journal left by a crash, which opening rolls back).
bool notAboutThePages(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_PERM || primary == SQLITE_AUTH || primary == SQLITE_NOMEM ||
           primary == SQLITE_READONLY;
}

bool startsAsSqlite(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// A file whose first page is gone (its header with it) still holds the definitions of its
// tables on the pages of the schema's list once that list has outgrown the first page, as ours
// has. Every table of ours defined there: it was ours. Another program's file never is.
bool carriesOurSchema(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> wanted;
    for (const Schema::Table& t : Schema::tables())
        wanted << QStringLiteral("CREATE TABLE %1 (").arg(t.name).toUtf8();
    constexpr qint64 Chunk = 4 << 20;
    constexpr qint64 Overlap = 64; // a definition's start cut by a chunk's end is found in the next
    QByteArray tail;
    while (!wanted.isEmpty() && !f.atEnd()) {
        const QByteArray block = tail + f.read(Chunk);
        for (qsizetype i = wanted.size() - 1; i >= 0; --i)
            if (block.contains(wanted.at(i)))
                wanted.removeAt(i);
        tail = block.right(Overlap);
    }
    return wanted.isEmpty();
}

} // namespace

Verdict quickCheck(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        return {};
    if (!Db::isOurDatabase(path)) {
        // Another program's SQLite file has a whole header of its own: refused as foreign.
        if (!startsAsSqlite(path) && carriesOurSchema(path))
            return {State::Damaged, QStringLiteral("file header overwritten")};
        return {};
    }
    ReadOnlyFile file(fi.absoluteFilePath());
    if (file.openResult() != SQLITE_OK)
        return notAboutThePages(file.openResult()) ? Verdict{} : Verdict{State::Damaged, oneLine(file.error())};
    QStringList found;
    const int rc = file.each("PRAGMA quick_check(5)", [&found](const QString& line) { found << oneLine(line); });
    if (rc != SQLITE_OK)
        return notAboutThePages(rc) ? Verdict{} : Verdict{State::Damaged, oneLine(file.error())};
    if (found != QStringList{QStringLiteral("ok")})
        return {State::Damaged, found.join(QStringLiteral("; "))};
    // Whole, but without a table of ours: not a shop's database, and opening refuses it so.
    QSet<QString> present;
    if (file.each("SELECT name FROM sqlite_master WHERE type = 'table'",
                  [&present](const QString& name) { present.insert(name); }) != SQLITE_OK)
        return {};
    for (const Schema::Table& t : Schema::tables())
        if (!present.contains(t.name))
            return {};
    return {State::Sound, {}};
}

std::optional<QStringList> readColumn(const QString& path, const QString& sql)
{
    if (!Db::isOurDatabase(path))
        return std::nullopt;
    ReadOnlyFile file(path);
    QStringList out;
    if (file.openResult() != SQLITE_OK ||
        file.each(sql.toUtf8().constData(), [&out](const QString& v) { out << v; }) != SQLITE_OK)
        return std::nullopt;
    return out;
}

bool openElsewhere(const QString& dbPath)
{
    // The main file's lock bytes sit at 1 GiB.
    const QString shm = dbPath + QStringLiteral("-shm");
    return (QFileInfo::exists(shm) && lockedByAnother(shm, ShmOpenMark, 1)) ||
           lockedByAnother(dbPath, 0x40000000, 512);
}

} // namespace FileCheck
