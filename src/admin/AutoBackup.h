#pragma once

#include "core/Outcome.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Automatic backups: a checked copy of the shop's data on the first start of each day, kept in
// a folder of their own and thinned to the last days and the first copy of each recent month.
// The settings live in 汇栈.ini beside the program, group [autobackup]:
//   enabled = true | false   (default true)
//   folder  = where the copies go (default 数据备份库/自动备份 beside the program; a relative
//             path is taken from the program's folder; a second disk or a network share is best)
//   daily   = how many days keep their copy (default 14)
//   monthly = how many months keep their first copy (default 12)
namespace AutoBackup {

struct Settings
{
    bool enabled = true;
    QString folder;
    int daily = 14;
    int monthly = 12;
    QString error; // non-empty: a value in the settings cannot be used (a Chinese sentence)
    // The folder was named in the settings: it must exist (an unmounted share is not quietly
    // replaced by a local folder). The default folder is made when missing.
    bool ownFolder = false;
};

Settings read(const QString& programDir);

// The name of a copy taken at `at`: "ZRQ" + yyyyMMdd-hhmmss + ".bak".
QString fileName(const QDateTime& at);

struct Copy
{
    QString path;
    QDateTime taken; // from the file's name
};

// The copies in the folder, newest first. Files whose names are not copy names are ignored.
QList<Copy> copies(const QString& folder);

namespace Msg {
inline const QString Running = QStringLiteral("正在自动备份数据……");
inline const QString RunningAtExit = QStringLiteral("正在自动备份数据，完成后退出……");
inline const QString Done = QStringLiteral("自动备份完成：%1");
// The message of a failed run: the reason, then what the operator can do.
inline const QString Failed =
    QStringLiteral("自动备份失败：%1。请检查备份文件夹，或用“备份数据库”手动备份。");
inline const QString SettingsInvalid = QStringLiteral("自动备份设置有误：%1，旧副本一个也没有删除。");
inline const QString FolderMissing = QStringLiteral("备份文件夹不存在：%1");
inline const QString FolderUnusable = QStringLiteral("无法建立备份文件夹：%1");
inline const QString CheckFailed = QStringLiteral("副本检查未通过（%1）");
inline const QString RemoveFailed = QStringLiteral("自动备份已完成，但无法删除旧副本：%1");
} // namespace Msg

// Whether the folder holds no copy taken on `day` (a missing folder holds none).
bool dueOn(const QString& folder, QDate day);

// The copies the rotation deletes, oldest last. Kept: the newest copy of each of the last
// `daily` days (today included), the first copy of each of the last `monthly` months (this
// month included), and any copy dated after today (a clock set wrong once is not ours to judge).
QList<Copy> expired(const QList<Copy>& copies, QDate today, int daily, int monthly);

// Whether the file is a sound database of this program: ours by its header and application id,
// every table present, not from a later version, and PRAGMA integrity_check says ok. Reads only:
// nothing is written to the file or beside it. The refusal's detail says why.
Outcome verify(const QString& path);

struct Result
{
    bool skipped = false; // the day had its copy already
    QString copy;         // the copy written and checked
    QStringList removed;  // older copies deleted
    QString problem;      // what the operator must hear (Chinese sentences), empty when all went well
    bool ok() const { return problem.isEmpty(); }
};

enum class When { FirstStartOfDay, Now };

// One automatic backup of the database at `location` (a file path or a server URL): a copy named
// fileName(now) written beside the others under a temporary name, checked (verify), only then
// given its name, and only then the older copies thinned (expired). Runs on the calling thread
// with connections of its own, so it may run on a thread of its own beside the program's work.
// FirstStartOfDay writes nothing when the day has its copy. With settings that hold an error the
// copy is still written but nothing is deleted. `writing` is called (on the calling thread) once
// it is decided that a copy is written.
Result run(const QString& location, const Settings& settings, const QDateTime& now, When when = When::Now,
           const std::function<void()>& writing = {});

// The day a failure was last shown to the operator, remembered beside the program so that it
// is shown once a day, not at every start and exit.
QDate failureShownOn(const QString& programDir);
void rememberFailureShown(const QString& programDir, QDate day);

} // namespace AutoBackup
