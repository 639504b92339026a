#pragma once

#include "core/RowSet.h"
#include "core/Session.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The raw rows of any table (huizhan-cli list): every field, filtered by equality, in storage
// order, guarded by the right of the window that shows the table.
namespace TableLists {

// The rights of which any one lets an operator read the table; empty when none is needed.
// Sales documents belong to either sales window: retail or wholesale entry will do.
QStringList rightsFor(const QString& table);
bool mayRead(const Session& who, const QString& table);
// The right a refusal names (the first of rightsFor).
QString namedRight(const QString& table);

// Rows of `table` whose fields equal the values (each bound as its field keeps it: a number
// field takes ten-thousandths, a counter an integer). Passwords read "******".
ListDescriptor rows(const QString& table, const QList<QPair<QString, QVariant>>& equal = {});

} // namespace TableLists
