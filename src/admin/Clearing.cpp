/*
 * Holds a fixed table of five clearing groups and runs the chosen ones against the database. Each
 * group has its check box, caption, command-line word and SQL statements. clear walks groups() in
 * that table's order, not in the order of `chosen`. It opens one write transaction per group, so
 * when a later group fails, the groups before it are already committed.
 */
#include "admin/Clearing.h"

#include "core/Operators.h"

#include <algorithm>

namespace Clearing {

const QList<GroupInfo>& groups()
{
    // A function-local static built on the first call; byWord returns pointers into it, and these
    // stay valid while the program runs.
    static const QList<GroupInfo> all = {
        {Group::Base, QStringLiteral("CB1"), QStringLiteral("清除所有基本数据（厂商、客户、商品等）"),
         QStringLiteral("base"),
         // The recipes name goods by id: with the goods gone they would point at nothing.
         {"DELETE FROM ghs", "DELETE FROM kh", "DELETE FROM yg", "DELETE FROM sp", "DELETE FROM lb",
          "DELETE FROM dw", "DELETE FROM zu", "DELETE FROM chai",
          "DELETE FROM yhsz WHERE yhmc <> :admin", "DELETE FROM quanxian WHERE yh <> :admin"}},
        {Group::Purchase, QStringLiteral("CB2"), QStringLiteral("清除所有采购数据（采购、退货、统计等）"),
         QStringLiteral("purchase"),
         {"DELETE FROM cgglz", "DELETE FROM cgglc", "DELETE FROM cgfx", "DELETE FROM cghz"}},
        {Group::Sales, QStringLiteral("CB3"), QStringLiteral("清除所有销售数据（销售、退货、统计等）"),
         QStringLiteral("sales"),
         {"DELETE FROM xsglz", "DELETE FROM xsglc", "DELETE FROM xsfx", "DELETE FROM xshz",
          "DELETE FROM xstj3"}},
        {Group::Stock, QStringLiteral("CB4"), QStringLiteral("清除所有库存数据（异动、库存、统计等）"),
         QStringLiteral("stock"),
         {"UPDATE sp SET kcsl = 0, kcje = 0", "DELETE FROM kctj", "DELETE FROM zu",
          "DELETE FROM chai", "DELETE FROM rkglz", "DELETE FROM rkglc", "DELETE FROM rkfx",
          "DELETE FROM rkhz", "DELETE FROM rklx"}},
        {Group::Finance, QStringLiteral("CB5"), QStringLiteral("清除所有财务数据（应付、付款、收支等）"),
         QStringLiteral("finance"),
         {"DELETE FROM fkfx", "DELETE FROM skfx", "DELETE FROM szxm", "DELETE FROM szfx"}},
    };
    return all;
}

// Exact, case-sensitive match on the command-line word, so "Sales" finds nothing and yields
// nullptr.
const GroupInfo* byWord(const QString& word)
{
    for (const GroupInfo& g : groups())
        if (g.word == word)
            return &g;
    return nullptr;
}

Outcome clear(Db& db, QList<Group> chosen)
{
    for (const GroupInfo& g : groups()) {
        if (!chosen.contains(g.group))
            continue;
        try {
            WriteTransaction tx(db);
            for (const QString& sql : g.statements) {
                Query q(db, sql);
                // Only the statements that name :admin get the built-in operator's name bound: in
                // the Base group this keeps that operator's row in yhsz and its rows in quanxian.
                if (sql.contains(QLatin1String(":admin")))
                    q.bind(QStringLiteral(":admin"), Operators::Administrator);
                q.exec();
            }
            tx.commit();
        } catch (const DbError& e) {
            // Only the first line of the engine's message is kept, and returning here skips every
            // later group.
            return Outcome::refused(QString::fromUtf8(e.what()).section(u'\n', 0, 0));
        }
    }
    Outcome r = Outcome::done();
    r.message = Msg::Done;
    return r;
}

} // namespace Clearing
