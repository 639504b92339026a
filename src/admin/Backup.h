#pragma once

#include "core/Clock.h"
#include "core/Db.h"
#include "core/Outcome.h"

#include <QDate>
#include <QString>
#include <memory>

// Backup, restore and compaction of the shop's database. Every operation keeps the shop's data
// whole: a backup is a consistent snapshot even while other windows or copies of the program
// write, a restore checks the file before it touches anything and keeps the data it replaces,
// and a failure leaves the database as it was.
namespace Backup {

namespace Msg {
inline const QString PathEmpty = QStringLiteral("数据库备份文件不可为空！");
inline const QString BackupDone = QStringLiteral("数据库备份成功！");
inline const QString BackupFailed = QStringLiteral("数据库备份失败！");
inline const QString RestoreQuestion = QStringLiteral("真的要恢复数据库吗？");
inline const QString RestoreDone = QStringLiteral("数据库恢复成功！");
inline const QString RestoreFailed = QStringLiteral("数据库恢复失败！");
inline const QString CompactQuestion = QStringLiteral("确定要压缩当前数据库吗？");
inline const QString CompactDone = QStringLiteral("数据库压缩成功！");
inline const QString CompactFailed = QStringLiteral("数据库压缩失败！");
} // namespace Msg

// The folder that holds the folder of backups: the database file's own folder, or for a
// database on a server the program's folder (`programDir`).
QString homeDir(const Db& db, const QString& programDir);
// The folder backups go to by default: "数据备份库" in `dir` (the program's directory).
QString folder(const QString& dir);
// "ZRQ" + yyyyMMdd: the suggested name of the day's backup, without its suffix.
QString defaultBaseName(QDate day);
// folder(dir) + "ZRQ" + yyyyMMdd + ".bak".
QString defaultPath(const QString& dir, QDate day);
// The name a backup file dialog puts into the box: unchanged when it holds ".bak" anywhere
// (letter case as typed), else with ".bak" appended.
QString withBakSuffix(const QString& chosen);

// Flushes a file, or a folder's entries (a rename is only on disk once its folder is), to the
// disk; false when it cannot be opened or flushed.
bool syncToDisk(const QString& path);

// Whether the file at `path` is a complete database of this program that this version can open:
// ours by its header, every table present, not made by a later version, intact page by page.
// Reads a private copy, so the file itself is never changed. The refusal's detail says why.
Outcome checkShopFile(const QString& path);

// Writes a checked, consistent copy of the database to `target`, replacing a file of that name
// (the copy is made beside it and renamed over it at the end). The default backup folder is
// created when missing. Refuses the database's own file and its journal files. On success the
// detail is the target; on failure the message is Msg::BackupFailed and the detail says why.
// `home`: see homeDir (empty: the database's folder, or the program's folder for a server).
Outcome writeBackup(Db& db, const QString& target, const QString& home = {});

// Replaces the shop's data by the data of the backup file `source` after checking it
// (checkShopFile) and keeping the current data as a backup in the backup folder beside the
// database. Nothing changes when the check or the keeping fails. The connection is reopened,
// so every list shows the restored data when it next queries. On success the detail is the
// path of the kept file.
Outcome restore(Db& db, const QString& source, const Clock& clock, const QString& home = {});

// Rewrites the database compacted, in one step that either lands whole or not at all.
Outcome compact(Db& db);

// Where the three operations meet a kind of store. The embedded file is one; a database server
// is another (backup writes a shop file from the server's tables, restore replaces them from a
// checked shop file in one transaction, compaction runs the server's own vacuum).
class Store
{
public:
    virtual ~Store() = default;
    // Writes a consistent snapshot of every table as a shop file at `fresh` (not existing yet).
    virtual void snapshotTo(const QString& fresh) = 0; // throws DbError
    // Replaces every table's rows by those of the checked shop file, in one transaction.
    virtual void replaceFrom(const QString& checkedFile) = 0; // throws DbError
    virtual void compact() = 0;                                // throws DbError
    // Paths that a backup must never be written to (the live file and its journals).
    virtual QStringList protectedPaths() const = 0;
    // The folder beside the store that holds its backups.
    virtual QString homeDir() const = 0;
};
std::unique_ptr<Store> storeOf(Db& db, const QString& home = {});

} // namespace Backup
