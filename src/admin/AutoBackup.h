#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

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

} // namespace AutoBackup
