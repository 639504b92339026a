#pragma once

#include "core/Db.h"

#include <QString>

// Messages that several windows and the command-line tool show alike.
namespace CommonMsg {
// The database beside the program is missing or is not one of ours.
inline const QString DatabaseMissing =
    QStringLiteral("数据库文件丢失，软件无法运行，请重新复制本软件！");
inline const QString DatabaseTooNew =
    QStringLiteral("数据库文件的版本比本软件新，请使用新版本的软件打开！");
inline const QString DatabaseUpgradeFailed =
    QStringLiteral("数据库文件升级失败，文件未作任何改动，请稍后再试！");
// Why a database that did not open cannot be used.
inline QString openRefusal(Db::OpenResult r)
{
    switch (r) {
    case Db::OpenResult::TooNew:
        return DatabaseTooNew;
    case Db::OpenResult::UpgradeFailed:
        return DatabaseUpgradeFailed;
    case Db::OpenResult::Ok:
    case Db::OpenResult::Missing:
    case Db::OpenResult::Foreign:
        break;
    }
    return DatabaseMissing;
}
// A list command (print, export, import) while the list holds no query.
inline const QString ListNotOpen = QStringLiteral("数据表未打开，请先查询！");
} // namespace CommonMsg
