#pragma once

#include "core/Db.h"
#include "core/Outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

// Emptying whole groups of tables for a fresh start. The shop information and the built-in
// operator "系统管理员" with its rights are always kept.
namespace Clearing {

namespace Msg {
inline const QString Question = QStringLiteral("确定要清除所选的数据吗？清除后不能恢复！");
inline const QString Done = QStringLiteral("数据清除完毕！");
} // namespace Msg

enum class Group { Base, Purchase, Sales, Stock, Finance };

struct GroupInfo
{
    Group group;
    QString box;     // CB1 … CB5
    QString caption; // the check box's text
    QString word;    // the command-line name: base, purchase, sales, stock, finance
    QStringList statements;
};

// The five groups, in the order they are processed.
const QList<GroupInfo>& groups();
const GroupInfo* byWord(const QString& word);

// Empties the given groups in the order of groups(), each in one transaction. Stops at the first
// group that fails (the groups before it stay cleared) with the engine's message; on success the
// message is Msg::Done.
Outcome clear(Db& db, QList<Group> chosen);

} // namespace Clearing
