/*
 * Each text is an inline constant, so every file that includes this header shares one definition
 * of it. The three functions below build texts by filling the %1 and %2 placeholders with
 * QString::arg.
 */
#pragma once

#include <QString>

// The operator's texts of the document mechanism, each in one place.
namespace DocMsg {
// The limit in this text is written into the message itself; nothing in this header checks it.
inline const QString TooManyToday = QStringLiteral("每天录入不可超过999单！");
inline const QString GoodsMissing = QStringLiteral("商品不可为空！");
inline const QString QuantityZero = QStringLiteral("数量不可为零！");
inline const QString HandlerMissing = QStringLiteral("经办人不可为空！");
inline const QString LinesMissing = QStringLiteral("明细不可为空！");
inline const QString NoLineToDelete = QStringLiteral("没有明细可删除！");
inline const QString NoLineToChange = QStringLiteral("没有明细可修改！");
inline const QString ConfirmDeleteLine = QStringLiteral("确定要删除此明细么？");
inline const QString NothingToChoose = QStringLiteral("没有单据可选择！");
inline const QString NothingToUnaudit = QStringLiteral("没有单据可反审，请先查询！");
inline const QString AlreadyUnaudited = QStringLiteral("本单据已经反审！");
inline const QString ConfirmUnaudit = QStringLiteral("确定要反审此单据么？");
inline const QString NothingToDelete = QStringLiteral("没有单据可删除！");

// Sound additions where the program must refuse something the windows cannot produce.
inline const QString PriceNegative = QStringLiteral("单价不可为负数！");
inline const QString NotHeld = QStringLiteral("本单据已经审核，不可修改！");
inline const QString DocumentGone = QStringLiteral("本单据已不存在！");
inline const QString WrongNumber = QStringLiteral("单号不正确！");
// The two-argument arg() fills %1 with from and %2 with to in a single pass. A from value that
// itself contains "%2" is therefore not substituted a second time.
inline QString numberMoved(const QString& from, const QString& to)
{
    return QStringLiteral("单号%1已被占用，本单已改存为%2。").arg(from, to);
}
// The reason goes after the colon, so the operator reads the fixed assurance first and the cause
// last.
inline QString saveFailed(const QString& why)
{
    return QStringLiteral("单据保存失败，没有写入任何数据：%1").arg(why);
}
inline QString operationFailed(const QString& why)
{
    return QStringLiteral("操作失败，没有写入任何数据：%1").arg(why);
}
} // namespace DocMsg
