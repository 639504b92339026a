#pragma once

#include "core/Db.h"
#include "core/Outcome.h"
#include "core/Session.h"

#include <QSet>
#include <QStringList>

namespace Operators {

inline const QString Administrator = QStringLiteral("系统管理员");
inline const QString DefaultPassword = QStringLiteral("888");

namespace Msg {
inline const QString ChooseName = QStringLiteral("请选择用户名称！");
inline const QString NoSuchUser = QStringLiteral("该用户不存在！");
inline const QString WrongPassword = QStringLiteral("用户密码不正确！");
} // namespace Msg

// Salted PBKDF2; the stored form names its own parameters so they can change later.
QString hashPassword(const QString& password);
// Exact comparison: case, surrounding spaces and the empty password all count.
bool verifyPassword(const QString& stored, const QString& typed);

QStringList names(const Db& db); // in table order
QSet<QString> rightsOf(const Db& db, const QString& name);

// The login window's check. On success detail is the operator's name.
Outcome checkLogin(const Db& db, const QString& chosenName, const QString& password);
// Login, then the session with its rights; nullopt-like failure carried in the outcome.
Outcome login(const Db& db, const QString& name, const QString& password, Session* session);

// Adds an operator with a hashed password (no rights). Used by init, tests and the
// operator administration.
void addOperator(Db& db, const QString& name, const QString& password);
void setRights(Db& db, const QString& name, const QStringList& rights);

// Creates a new shop database: schema, the administrator with every right, one shop row.
// Refuses an existing path.
Outcome initDatabase(const QString& path);

} // namespace Operators
