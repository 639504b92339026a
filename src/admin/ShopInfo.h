#pragma once

#include "core/Db.h"
#include "core/Outcome.h"

#include <QStringList>

// The one record of the shop's information (danwei): its name heads the main window's caption,
// its print name every printed report, its two footer lines the sales slips.
namespace ShopInfo {

inline const QString Saved = QStringLiteral("店铺信息保存成功！");

// The ten fields in the order of the window's boxes Edit1 … Edit10.
const QStringList& fields();
// The ten values as text, in fields() order; empty texts when there is no record.
QStringList read(const Db& db);
// Writes the ten values (trimmed) into the record, creating it when the table is empty.
Outcome save(Db& db, const QStringList& values);

} // namespace ShopInfo
