#pragma once

#include <QString>

// The finance windows' messages, one place for the windows and the command-line tool.
namespace FinMsg {
// Payments and receipts.
inline const QString NoDocument = QStringLiteral("帐单不可为空！");
inline const QString NoDebt = QStringLiteral("欠款为零，无须支付！");
inline const QString NoHandler = QStringLiteral("经办人不可为空！");
inline const QString NothingToChoose = QStringLiteral("没有帐单可选择！");
inline const QString AuditedNoEdit = QStringLiteral("审核数据不可修改，请先反审核！");
inline const QString AlreadyUnaudited = QStringLiteral("数据已经反审！");
inline const QString NothingToUnaudit = QStringLiteral("没有数据可反审，请先查询！");
inline const QString UnauditQuestion = QStringLiteral("确定要反审么？");
inline const QString DeleteQuestion = QStringLiteral("确定要删除此记录么？");
inline const QString NothingToDelete = QStringLiteral("没有数据可删除！");
inline const QString NothingToEdit = QStringLiteral("没有数据可修改！");
inline const QString NothingToBrowse = QStringLiteral("没有数据可浏览！");
inline const QString ListNotOpen = QStringLiteral("数据表未打开，请先查询！");
// An amount that is no number (only the command line can type one).
inline const QString BadAmount = QStringLiteral("金额格式不正确！");
inline const QString BadDate = QStringLiteral("日期格式不正确！");

// Income and expense.
inline const QString LedgerNotOpen = QStringLiteral("收支表未打开，请先查询！");
inline const QString LedgerNothingToEdit = QStringLiteral("没有收支可修改！");
inline const QString LedgerNothingToDelete = QStringLiteral("没有收支可删除！");
inline const QString LedgerDeleteQuestion = QStringLiteral("确定要删除此收支么？");
inline const QString NoCategory = QStringLiteral("类别不可为空！");
inline const QString NoItem = QStringLiteral("项目不可为空！");
inline const QString ZeroAmount = QStringLiteral("金额不可为零！");
// Entries are never negative; only the command line can type a minus sign.
inline const QString NegativeAmount = QStringLiteral("金额不可为负！");
inline const QString DuplicateItem = QStringLiteral("项目不可重复！");
inline const QString NoItemToChoose = QStringLiteral("没有项目可选择！");
inline const QString NoItemToDelete = QStringLiteral("没有项目可删除！");
inline const QString ItemDeleteQuestion = QStringLiteral("确定要删除此项目么？");

// Payables and receivables.
inline const QString NoPayableToOpen = QStringLiteral("没有单据可查阅！");
inline const QString NoReceivableToOpen = QStringLiteral("没有明细可查阅！");

// Overall statistics.
inline const QString StatsDone = QStringLiteral("统计完毕！");

inline QString failed(const QString& why) { return QStringLiteral("操作失败，没有写入任何数据：%1").arg(why); }
} // namespace FinMsg
