/*
 * Maps main-menu item codes to the rights that enable them. gates holds a fixed table built on the
 * first call, rightsFor finds an item's gate, and allows checks the session's rights against it.
 */
#include "core/MenuRights.h"

namespace MenuRights {

const QList<Gate>& gates()
{
    using namespace Rights;
    static const QList<Gate> list = {
        {{"N101", "N102", "N104"}, {System}},
        {{"N201", "N202", "N203", "N204"}, {MasterData}},
        {{"N301", "N401"}, {PurchaseEntry}},
        {{"N402", "N403"}, {PurchaseQuery}},
        {{"N302"}, {RetailEntry}},
        {{"N303"}, {WholesaleEntry}},
        {{"N405"}, {RetailEntry, WholesaleEntry}},
        {{"N406", "N407", "N408"}, {SalesQuery}},
        {{"N304", "N410"}, {MovementEntry}},
        {{"N411", "N412"}, {MovementQuery}},
        {{"N601", "N602", "N603", "N604", "N606", "N607"}, {Finance}},
    };
    return list;
}

QStringList rightsFor(const QString& item)
{
    // The first gate listing the item decides. An unlisted item gets an empty list, which allows
    // treats as open to every operator.
    for (const Gate& g : gates())
        if (g.items.contains(item))
            return g.anyOf;
    return {};
}

bool allows(const Session& session, const QString& item)
{
    const QStringList rights = rightsFor(item);
    if (rights.isEmpty())
        return true;
    for (const QString& r : rights)
        if (session.has(r))
            return true;
    return false;
}

} // namespace MenuRights
