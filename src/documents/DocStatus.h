#pragma once

#include <QString>

// Values stored in the tables, kept apart from the operator's messages: renaming a message must
// never change what is written to a file.
namespace DocStatus {
// shbj of a header, payment or receipt.
inline const QString Held = QStringLiteral("未审核");
inline const QString Finished = QStringLiteral("已审核");
} // namespace DocStatus

// The goods category (lb) posting gives a row it makes for a line that matches no goods.
inline const QString UnknownGoodsCategory = QStringLiteral("未知");
