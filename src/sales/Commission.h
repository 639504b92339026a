#pragma once

#include "core/RowSet.h"

#include <QDate>
#include <optional>

// What each handling employee earned on the sales they handled: per unit sold (goods' slt) and
// on the amount sold (goods' jet), at the goods' current rates. A ledger row counts only while a
// goods item with its code, name and unit exists. A query returning rows; nothing is written.
namespace Commission {

ListDescriptor report(const QString& employeeText, std::optional<QDate> from, std::optional<QDate> to);
QStringList totals(); // sltc, jetc, ztc

} // namespace Commission
