#pragma once

#include "core/Db.h"
#include "core/RowSet.h"

#include <QList>
#include <QStringList>
#include <functional>

// What the finance lists (payments, payables, the income/expense book) share: rows described
// once for the grid, the print and the domain reads alike, and their sums under the same
// condition.
namespace Finance {

struct ListQuery
{
    ListDescriptor list; // the rows, in id order, with the condition's arguments
    QString totalSql;    // the sums under the same condition; takes list.args
};

// The rows of `select` from `table` whose record matches every term of `where`, or whose id is
// one of `alsoIds` (rows just written stay in view though the filter no longer matches them),
// in id order, titled from the table's captions. Appends the ids to args.
ListDescriptor idOrdered(const QString& name, const QString& select, const QString& table,
                         const QStringList& where, QVariantList args, const QList<qint64>& alsoIds = {});

// "SELECT <sums> FROM <table> WHERE <the list's condition>".
QString totalOf(const ListDescriptor& list, const QString& sums);

// Reads the list's rows through its own statement, each to `row`.
void eachRow(const Db& db, const ListDescriptor& list, const std::function<void(const Query&)>& row);

} // namespace Finance
