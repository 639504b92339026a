/*
 * Loads and saves the shop's single information record in the danwei table as ten text values in
 * fields() order. read() selects those columns and takes the first row, giving empty texts when
 * there is none. save() checks the count, then inserts or updates inside one write transaction.
 */
#include "admin/ShopInfo.h"

namespace ShopInfo {

const QStringList& fields()
{
    static const QStringList f{"mczc", "mcdy", "lxr", "dh", "cz", "dz", "bz1", "bz2", "bz3", "bz4"};
    return f;
}

QStringList read(const Db& db)
{
    // No WHERE clause, so the first row returned is the one read.
    Query q(db, QStringLiteral("SELECT %1 FROM danwei").arg(fields().join(QStringLiteral(", "))));
    q.exec();
    QStringList out;
    const bool found = q.next();
    for (const QString& f : fields())
        out << (found ? q.text(f) : QString());
    return out;
}

Outcome save(Db& db, const QStringList& values)
{
    // The count must match exactly: nine or eleven values are refused with a message naming ten.
    if (values.size() != fields().size())
        return Outcome::refused(QStringLiteral("店铺信息应有%1项").arg(fields().size()));
    WriteTransaction tx(db);
    // The row count, read inside the transaction, decides between creating the record and updating
    // it.
    const qint64 rows = scalar(db, QStringLiteral("SELECT COUNT(*) FROM danwei")).toLongLong();
    QString sql;
    if (rows == 0) {
        QStringList marks;
        for (int i = 0; i < fields().size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO danwei (%1) VALUES (%2)")
                  .arg(fields().join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (const QString& f : fields())
            sets << f + QStringLiteral(" = ?");
        // The shop has one record; should a file hold more, every reader takes the first, and
        // all of them stay alike.
        sql = QStringLiteral("UPDATE danwei SET %1").arg(sets.join(QStringLiteral(", ")));
    }
    Query q(db, sql);
    // Values bind in list order, so they must follow fields() order; each is trimmed before it is
    // stored.
    for (const QString& v : values)
        q.add(v.trimmed());
    q.exec();
    tx.commit();
    Outcome r = Outcome::done();
    r.message = Saved;
    return r;
}

} // namespace ShopInfo
