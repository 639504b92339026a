/*
 * Maps tables to the rights that guard them, and builds a list descriptor that selects every field
 * of a table, optionally filtered by equality. rightsFor is the lookup that mayRead, namedRight
 * and rows all share. A table missing from the map needs no right: mayRead lets anyone read it,
 * and rows leaves the descriptor's right empty.
 */
#include "core/TableLists.h"

#include "core/Schema.h"

#include <QMap>

namespace TableLists {

QStringList rightsFor(const QString& table)
{
    // Keys are table names. QMap::value returns an empty list for a name not listed here.
    static const QMap<QString, QStringList> rights{
        {"sp", {Rights::MasterData}},       {"lb", {Rights::MasterData}},
        {"dw", {Rights::MasterData}},       {"ghs", {Rights::MasterData}},
        {"kh", {Rights::MasterData}},       {"yg", {Rights::MasterData}},
        {"yhsz", {Rights::System}},         {"quanxian", {Rights::System}},
        {"danwei", {Rights::System}},       {"cgglz", {Rights::PurchaseEntry}},
        {"cgglc", {Rights::PurchaseEntry}}, {"cgfx", {Rights::PurchaseQuery}},
        {"cghz", {Rights::PurchaseQuery}},  {"xsfx", {Rights::SalesQuery}},
        {"xshz", {Rights::SalesQuery}},     {"xstj3", {Rights::SalesQuery}},
        {"rkglz", {Rights::MovementEntry}}, {"rkglc", {Rights::MovementEntry}},
        {"rklx", {Rights::MovementEntry}},  {"rkfx", {Rights::MovementQuery}},
        {"rkhz", {Rights::MovementQuery}},  {"fkfx", {Rights::Finance}},
        {"skfx", {Rights::Finance}},        {"szxm", {Rights::Finance}},
        {"szfx", {Rights::Finance}},
        {"xsglz", {Rights::RetailEntry, Rights::WholesaleEntry}},
        {"xsglc", {Rights::RetailEntry, Rights::WholesaleEntry}}};
    return rights.value(table);
}

bool mayRead(const Session& who, const QString& table)
{
    const QStringList rights = rightsFor(table);
    // An unlisted table is open to every operator. For xsglz and xsglc, holding either sales right
    // is enough.
    if (rights.isEmpty())
        return true;
    for (const QString& r : rights)
        if (who.has(r))
            return true;
    return false;
}

// value(0) gives an empty string for an unguarded table, so a refusal then names no right.
QString namedRight(const QString& table) { return rightsFor(table).value(0); }

ListDescriptor rows(const QString& table, const QList<QPair<QString, QVariant>>& equal)
{
    const Schema::Table* t = Schema::table(table);
    ListDescriptor d;
    d.name = table;
    d.from = table;
    d.captionTable = table;
    QStringList select;
    for (const Schema::Field& f : t->fields)
        // Passwords are stored hashed and never shown.
        select << (table == u"yhsz" && f.name == u"yhmm" ? QStringLiteral("'******' AS yhmm") : f.name);
    d.select = select.join(QStringLiteral(", "));
    QStringList conditions;
    // Each pair adds one placeholder and one bound value in the same order, so the where text and
    // args stay aligned; for example {{"lb", x}} gives "lb = ?" with args [x].
    for (const auto& [field, value] : equal) {
        conditions << field + QStringLiteral(" = ?");
        d.args << value;
    }
    d.where = conditions.join(QStringLiteral(" AND "));
    // Tables led by a counter sort by id; the others sort by SQLite's rowid.
    d.orderBy = t->hasId() ? QStringLiteral("id") : QStringLiteral("rowid");
    const QStringList rights = rightsFor(table);
    d.right = rights.value(0);
    return d;
}

} // namespace TableLists
