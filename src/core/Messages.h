#pragma once

#include <QString>

// Messages that several windows and the command-line tool show alike.
namespace CommonMsg {
// The database beside the program is missing or is not one of ours.
inline const QString DatabaseMissing =
    QStringLiteral("数据库文件丢失，软件无法运行，请重新复制本软件！");
// A list command (print, export, import) while the list holds no query.
inline const QString ListNotOpen = QStringLiteral("数据表未打开，请先查询！");
} // namespace CommonMsg
