#pragma once

#include "masterdata/MasterData.h"

#include <QStringList>

// The shop's employees (table yg), named as handlers in documents and payments.
namespace Employees {

namespace Msg {
inline const QString EmptyName = QStringLiteral("姓名不可为空！");
inline const QString EmptySex = QStringLiteral("性别不可为空！");
inline const QString Duplicate = QStringLiteral("员工姓名不可重复！");
inline const QString BadIdentity = QStringLiteral("身份证号只能是数字，最后一位可以是X！");
inline const QString NothingToEdit = QStringLiteral("没有员工可修改！");
// The picker's refusal; also what a handler who is no employee gets.
inline const QString NothingToChoose = QStringLiteral("没有员工可选择！");
inline const QString NothingToDelete = QStringLiteral("没有员工可删除！");
inline const QString DeleteQuestion = QStringLiteral("确定要删除此员工么？");
} // namespace Msg

inline const QString ListCaption = QStringLiteral("员工资料");
inline const QString AddCaption = QStringLiteral("新增员工资料");
inline const QString EditCaption = QStringLiteral("修改员工资料");
inline const QString ImportCaption = QStringLiteral("导入员工资料");
inline const QString ImportFile = QStringLiteral("数据导入模版/员工资料.xls");
inline const QString PrintSuffix = QStringLiteral("员工资料表");

// The sex box's items; the first is its preset.
const QStringList& sexes();
// The nine fields in dialog and grid order (the schema's form of the table).
const QStringList& fields();

// An identity number is digits, the last of which may be "X" (a check digit of ten).
bool isIdentityNumber(const QString& text);

// Adds an employee: texts trimmed, salary rounded as typed to two decimals, name and sex
// required, name unique. detail = the new id.
Outcome add(Db& db, const MasterData::Texts& values);
// Changes the fields given; no duplicate check.
Outcome update(Db& db, qint64 id, const MasterData::Texts& values);
Outcome remove(Db& db, qint64 id);

struct Filter
{
    QString xm;
    QString xb; // "全部", "男" or "女"
    QString bm;
    QString dh;
};
// The query dialog's sex list.
const QStringList& filterSexes();
MasterData::SqlFilter where(const Filter& filter);
QString listSql(const MasterData::SqlFilter& filter);

} // namespace Employees
