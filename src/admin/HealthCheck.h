#pragma once

#include "admin/AutoBackup.h"
#include "core/FileCheck.h"
#include "core/Outcome.h"

#include <QDateTime>
#include <QString>

// The health of the shop's database, checked before anyone logs in, and the way back from
// damage: the newest automatic copy that passes the backup check takes the damaged file's
// place, and the damaged file is kept beside it.
namespace HealthCheck {

namespace Msg {
inline const QString Damaged = QStringLiteral("数据库文件已损坏！");
inline const QString DamagedNoCopy =
    QStringLiteral("数据库文件已损坏，也没有完好的自动备份可以恢复，软件无法运行！");
inline const QString InUse =
    QStringLiteral("数据库文件正被另一个运行中的本软件使用，请先退出它再恢复！");
} // namespace Msg

using State = FileCheck::State;
using Verdict = FileCheck::Verdict;

// Checks the database at `location` without changing it. The file: PRAGMA quick_check on a
// read-only connection (every page of every table and index walked, no cross-check of an index
// against its table). A file whose header is gone is ours when it still carries every table's
// definition. The server has no quick_check: the connection, its shop tables and version as
// opening checks them, then every row of every shop table read through whole on the server
// (each row turned to text, so every column, stored aside or not, is read); a page the server
// cannot read fails that statement.
Verdict check(const QString& location);

// The newest automatic copy in `folder` that Backup::checkShopFile accepts; taken is invalid
// when none does.
AutoBackup::Copy newestGoodCopy(const QString& folder);

// How many documents (purchases, sales, movements) the database at `location` holds that the
// shop file `copy` does not: what restoring the copy would lose. -1 when the database cannot be
// read that far.
int documentsMissingFrom(const QString& location, const QString& copy);

// Where the damaged file at `dbPath` is kept when it is replaced at `at`: beside it, with the
// time and "损坏" in its name (made unique).
QString keptPath(const QString& dbPath, const QDateTime& at);

// Replaces the damaged database file at `dbPath` by a checked copy of the shop file `copy`;
// the damaged file and its journals are renamed to keptPath(). Refused, with nothing changed,
// when another running copy of the program has the file open, or the copy fails the check, or
// a rename fails. On success the detail is the kept file.
Outcome restoreFile(const QString& dbPath, const QString& copy, const QDateTime& at);

} // namespace HealthCheck
