/*
 * Generates each day's purchase, sales and stock movement documents for the sample shop, using the
 * real document operations: start a document, add lines, then save it. The three hooks are
 * registered under ordered keys and run once per generated day. Each draws from its own random
 * stream and from the goods, party and employee lists that the master data step collected in Shop.
 * Every hook stops at the first refused operation and returns that refusal, which the generator
 * turns into the failure of the whole run.
 */
#include "demo/SampleDocuments.h"

#include "demo/SampleShop.h"
#include "documents/Documents.h"
#include "documents/Numbering.h"
#include "movements/MovementReasons.h"

namespace SampleDocuments {

namespace {

using SampleShop::Day;

// One document: lines at the kind's price of randomly chosen goods, then finished (or, now and
// then, held). Returns the refusal of the first operation that refuses.
Outcome oneDocument(Day& day, const DocumentKind& kind, const FixedClock& clock, const QString& party,
                    int lines, int minQty, int maxQty, int returnChance, bool hold)
{
    // startDocument returns the new document's number in detail, and every later call in this
    // function uses that number.
    const Outcome n = startDocument(day.db, kind, clock);
    if (!n.ok)
        return n;
    for (int i = 0; i < lines; ++i) {
        const qint64 id = day.random.pick(day.shop.goodsIds);
        const auto g = goodsById(day.db, kind, id);
        // Goods that goodsById cannot find for this kind are skipped, so a document may end up
        // with fewer lines than requested.
        if (!g)
            continue;
        int qty = day.random.between(minQty, maxQty);
        // When the return draw hits, the line becomes a return of one or two units, written as a
        // negative quantity in place of the drawn one.
        if (day.random.chance(returnChance))
            qty = -day.random.between(1, 2);
        Decimal4 price = g->price;
        // A movement line is priced at the stock cost, whatever it is.
        if (price.isZero() && kind.hasMoney())
            price = day.random.money(Decimal4::fromInt(1), Decimal4::fromInt(50));
        LineInput in{g->txm, g->ppgg, g->dw, Decimal4::fromInt(qty), price, g->kcjg};
        if (const Outcome r = addLine(day.db, kind, n.detail, in); !r.ok)
            return r;
    }
    const LineTotals t = totalsOf(documentLines(day.db, kind, n.detail, false));
    // If every line was skipped, the empty document is abandoned instead of saved.
    if (t.count == 0)
        return abandonDocument(day.db, kind, n.detail);
    DocumentDraft d;
    d.dh = n.detail;
    d.rq = day.date;
    d.party = party;
    d.jsr = day.random.pick(day.shop.employees);
    if (kind.hasMoney()) {
        // Most documents settle in full; some leave a debt of about half.
        const Decimal4 due = t.hjje;
        // When the draw hits, paid is half the total rounded to two places: a total of 120.00 pays
        // 60.00 and leaves 60.00 owed. A total of zero or less is always paid in full.
        if (due > Decimal4() && day.random.chance(25))
            d.paid = (due / Decimal4::fromInt(2)).round2();
        else
            d.paid = due;
    }
    return saveDocument(day.db, kind, d, hold ? SaveAction::Hold : SaveAction::Finish, day.who, clock);
}

Outcome purchases(Day& day)
{
    // With no goods, suppliers or employees there is nothing to pick from, so the hook reports
    // done without posting anything.
    if (day.shop.goodsIds.isEmpty() || day.shop.suppliers.isEmpty() || day.shop.employees.isEmpty())
        return Outcome::done();
    // Purchases are stamped at 9:00, sales at 15:00 and movements at 18:00, so each day's
    // documents carry times in the same order the hooks run.
    const FixedClock clock(QDateTime(day.date, QTime(9, 0)));
    // The first day always gets three purchases; every later day gets between 0 and 2.
    const int count = day.index == 0 ? 3 : day.random.between(0, 2);
    for (int i = 0; i < count; ++i) {
        const bool hold = day.random.chance(5);
        const Outcome r = oneDocument(day, DocumentKind::purchase(), clock, day.random.pick(day.shop.suppliers),
                                      day.random.between(3, 8), 10, 60, 3, hold);
        if (!r.ok)
            return r;
    }
    return Outcome::done();
}

Outcome sales(Day& day)
{
    if (day.shop.goodsIds.isEmpty() || day.shop.employees.isEmpty())
        return Outcome::done();
    const FixedClock clock(QDateTime(day.date, QTime(15, 0)));
    const int retail = day.random.between(2, 5);
    for (int i = 0; i < retail; ++i) {
        // Every retail document goes to the one fixed party 散客 and is never held.
        const Outcome r = oneDocument(day, DocumentKind::retail(), clock, QStringLiteral("散客"),
                                      day.random.between(1, 4), 1, 6, 5, false);
        if (!r.ok)
            return r;
    }
    // Wholesale needs a customer to pick. When there are none, the retail documents already posted
    // still stand.
    if (day.shop.customers.isEmpty())
        return Outcome::done();
    const int wholesale = day.random.between(0, 2);
    for (int i = 0; i < wholesale; ++i) {
        const Outcome r = oneDocument(day, DocumentKind::wholesale(), clock, day.random.pick(day.shop.customers),
                                      day.random.between(2, 6), 5, 30, 3, day.random.chance(5));
        if (!r.ok)
            return r;
    }
    return Outcome::done();
}

// A reason and the direction of its quantities.
struct Reason
{
    const char* name;
    int minQty, maxQty;
};

const QList<Reason>& reasons()
{
    // The negative ranges take stock out and the single positive range puts stock in; oneDocument
    // draws each line's quantity between these bounds.
    static const QList<Reason> list{{"报损", -3, -1},       {"赠送客户", -2, -1}, {"样品领用", -2, -1},
                                    {"盘点盘亏", -5, -1},   {"盘点盘盈", 1, 5}};
    return list;
}

// Now and then a loss, a gift, a sample or a count correction, posted at the stock cost.
Outcome movements(Day& day)
{
    // On the first day the reason names are first added to the movement reason list, because each
    // movement document names its reason as its party.
    if (day.index == 0)
        for (const Reason& r : reasons())
            if (const Outcome added = NameLists::add(day.db, MovementReasons::kind(), QString::fromUtf8(r.name));
                !added.ok)
                return added;
    if (day.shop.goodsIds.isEmpty() || day.shop.employees.isEmpty())
        return Outcome::done();
    const FixedClock clock(QDateTime(day.date, QTime(18, 0)));
    // The first day always has one movement; on later days chance(40) decides between one movement
    // and none.
    const int count = day.index == 0 ? 1 : (day.random.chance(40) ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        const Reason& r = day.random.pick(reasons());
        const Outcome done = oneDocument(day, DocumentKind::movement(), clock, QString::fromUtf8(r.name),
                                         day.random.between(1, 3), r.minQty, r.maxQty, 0, day.random.chance(5));
        if (!done.ok)
            return done;
    }
    return Outcome::done();
}

} // namespace

bool install()
{
    // Keys order the hooks within a day: goods come in before they go out.
    static const bool done = SampleShop::registerDayHook(QStringLiteral("20-purchase"), purchases)
                             && SampleShop::registerDayHook(QStringLiteral("40-sales"), sales)
                             && SampleShop::registerDayHook(QStringLiteral("60-movement"), movements);
    return done;
}

} // namespace SampleDocuments
