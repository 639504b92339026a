#pragma once

#include "core/Db.h"
#include "core/Outcome.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Keeping the operators and their rights: the operator list, the operator dialog in its three
// modes and the rights dialog. Passwords are stored hashed and never shown.
namespace OperatorAdmin {

namespace Msg {
inline const QString NothingToEdit = QStringLiteral("没有操作员可修改！");
inline const QString NothingToDelete = QStringLiteral("没有操作员可删除！");
inline const QString AdminUndeletable = QStringLiteral("不可删除系统管理员！");
inline const QString DeleteQuestion = QStringLiteral("确实要删除此操作员吗？");
inline const QString NameEmpty = QStringLiteral("用户名称不可为空！");
inline const QString PasswordsDiffer = QStringLiteral("密码前后不一致！");
inline const QString NameTaken = QStringLiteral("用户名称不可重复！");
inline const QString WrongOldPassword = QStringLiteral("原密码录入错误！");
inline const QString Changed = QStringLiteral("修改成功！");
inline const QString OwnChanged = QStringLiteral("密码更改成功！");
inline const QString NoSuchUser = QStringLiteral("该用户不存在！");
inline const QString OperatorEmpty = QStringLiteral("操作员不可为空！");
inline const QString AdminRightsFixed = QStringLiteral("不可更改系统管理员权限！");
inline const QString RightsSaved = QStringLiteral("权限设置成功！");
} // namespace Msg

// What the list shows in place of a password.
inline const QString MaskedPassword = QStringLiteral("******");

// Names in table order.
QStringList names(const Db& db);
bool exists(const Db& db, const QString& name);

// "新增操作员": name and both passwords trimmed; a name already taken is refused (a warning).
// Rights rows left under the name by an earlier operator of that name are removed. The refusal's
// field names the box to focus: Edit1 (name) or Edit3 (confirmation).
Outcome add(Db& db, const QString& name, const QString& password, const QString& confirmation);

// "修改操作员" (someone holding "系统设置" sets another's password; the old one is not asked) and
// "更改我的密码" (`oldPassword` must match). The new password is stored exactly as typed; it must
// be typed the same twice. Refusals name the box: Edit2 (old), Edit4/Edit3 (confirmation).
Outcome setPassword(Db& db, const QString& name, const QString& password, const QString& confirmation);
Outcome changeOwnPassword(Db& db, const QString& name, const QString& oldPassword,
                          const QString& password, const QString& confirmation);

// Deletes the operator with its rights rows; "系统管理员" is refused (a warning).
Outcome remove(Db& db, const QString& name);

// The rights the dialog ticks for a chosen or typed name: none for a name that is no operator.
QSet<QString> rightsShown(const Db& db, const QString& typed);
// "授权": the operator's rights become exactly `rights` (in the order given). Refuses an empty
// name and "系统管理员" (a warning).
Outcome grant(Db& db, const QString& typed, const QStringList& rights);

// Whether a refusal is shown as a warning (caption "警告") rather than a notice.
bool isWarning(const QString& message);

} // namespace OperatorAdmin

namespace OperatorAdmin {
inline const QString WrongUnlockPassword = QStringLiteral("密码错误，不可解锁！");
// The lock screen's check: the operator's password exactly (case and spaces count).
Outcome unlock(const Db& db, const QString& name, const QString& password);
} // namespace OperatorAdmin
