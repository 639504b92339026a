/*
 * Builds the finance list descriptors, a sums statement over the same condition, and a reader that
 * binds a descriptor's arguments and hands each result row to a callback.
 */
#include "finance/FinanceLists.h"

namespace Finance {

ListDescriptor idOrdered(const QString& name, const QString& select, const QString& table,
                         const QStringList& where, QVariantList args, const QList<qint64>& alsoIds)
{
    QString cond = where.join(QStringLiteral(" AND "));
    if (!alsoIds.isEmpty()) {
        QStringList marks;
        for (qint64 id : alsoIds) {
            marks << QStringLiteral("?");
            args << id;
        }
        // With where {"rq=?"} and alsoIds {7, 9} this gives "(rq=?) OR id IN (?,?)", and 7 and 9
        // follow the filter's arguments, matching placeholder order.
        cond = QStringLiteral("(%1) OR id IN (%2)").arg(cond, marks.join(u','));
    }
    ListDescriptor d;
    d.name = name;
    d.select = select;
    d.from = table;
    d.where = cond;
    d.args = args;
    d.orderBy = QStringLiteral("id");
    d.captionTable = table;
    return d;
}

QString totalOf(const ListDescriptor& list, const QString& sums)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(sums, list.from, list.where);
}

void eachRow(const Db& db, const ListDescriptor& list, const std::function<void(const Query&)>& row)
{
    Query q(db, list.sql());
    for (const QVariant& a : list.args)
        q.add(a);
    q.exec();
    while (q.next())
        row(q);
}

} // namespace Finance
