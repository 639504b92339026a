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
// The database beside the program lies in a folder, or is a file, this user cannot write.
inline const QString DatabaseFolderReadOnly =
    QStringLiteral("数据库文件所在的文件夹不能写入，软件无法运行，请检查该文件夹的权限！");
inline const QString DatabaseFileReadOnly =
    QStringLiteral("数据库文件不能写入，软件无法运行，请检查该文件的权限！");
// The settings name a database server that cannot be reached (down, wrong address or port,
// refused user or password, no such database).
inline const QString ServerUnreachable =
    QStringLiteral("无法连接数据库服务器，请检查服务器是否开启，以及汇栈.ini中的地址、端口、数据库名、用户和密码！");
// Connected, but the server's database holds no shop of this program.
inline const QString ServerForeign =
    QStringLiteral("服务器上的数据库不是本软件的数据库，软件无法运行，请检查汇栈.ini中的数据库名！");
// init and copy write only into an empty server database.
inline const QString ServerNotEmpty = QStringLiteral("目标数据库不是空的，未作任何改动！");
// The settings file beside the program cannot be used as it stands.
inline const QString SettingsInvalid = QStringLiteral("汇栈.ini 中的数据库设置有误，软件无法运行：");
// Another copy of the program kept the database locked longer than a statement waits.
inline const QString DatabaseBusy = QStringLiteral("数据库正忙，其他用户正在保存数据，请稍后再试！");
// A statement failed for another reason; nothing of the command was kept.
inline const QString DatabaseFailed = QStringLiteral("数据库操作失败，未保存！");
// A list command (print, export, import) while the list holds no query.
inline const QString ListNotOpen = QStringLiteral("数据表未打开，请先查询！");
} // namespace CommonMsg
