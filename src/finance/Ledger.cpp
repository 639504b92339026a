/*
 * Keeps the income/expense book: it validates drafts, writes items and entries each inside its own
 * write transaction, and builds the filtered list with its totals. Every write runs through
 * guarded, which hands guardedWrite the finance failure message. An entry stores its amount in se
 * or ze according to its category. listQuery produces one condition that the row reader and the
 * sums statement both bind with the same arguments.
 */
#include "finance/Ledger.h"

#include "core/Guarded.h"
#include "core/Messages.h"
#include "finance/FinanceMessages.h"
#include "finance/Payments.h"

namespace Ledger {

namespace {

template <typename F>
Outcome guarded(F&& body)
{
    // FinMsg::failed builds the message reported when a write body fails.
    return guardedWrite(std::forward<F>(body), FinMsg::failed);
}

Entry readEntry(const Query& q)
{
    // Columns are read by name, so the single-entry query and the list's select can order them
    // differently.
    return {q.integer("id"), q.date("rq"), q.text("lb"), q.text("xm"), q.number("se"),
            q.number("ze"),  q.text("jsr"), q.text("bz")};
}

// Returns the first refusal in field order lb, xm, je, jsr, rq, or nothing after storing the
// parsed amount; an unknown category gets the same message as an empty one.
std::optional<Outcome> check(const Draft& d, Decimal4* amount)
{
    if (d.lb.trimmed().isEmpty())
        return Outcome::refused(FinMsg::NoCategory, "lb");
    if (!categories().contains(d.lb.trimmed()))
        return Outcome::refused(FinMsg::NoCategory, "lb");
    if (d.xm.trimmed().isEmpty())
        return Outcome::refused(FinMsg::NoItem, "xm");
    const auto a = Payments::typedAmount(d.amount);
    if (!a)
        return Outcome::refused(FinMsg::BadAmount, "je");
    // Zero and negative are refused separately, so "-5" parses but is then refused with
    // NegativeAmount.
    if (a->isZero())
        return Outcome::refused(FinMsg::ZeroAmount, "je");
    if (a->isNegative())
        return Outcome::refused(FinMsg::NegativeAmount, "je");
    if (d.jsr.trimmed().isEmpty())
        return Outcome::refused(FinMsg::NoHandler, "jsr");
    if (!d.rq.isValid())
        return Outcome::refused(FinMsg::BadDate, "rq");
    *amount = *a;
    return std::nullopt;
}

void bindEntry(Query& q, const Draft& d, Decimal4 amount)
{
    // Placeholder order follows the INSERT and UPDATE column lists rq, lb, xm, se, ze, jsr, bz; an
    // expense of 12.5 binds se = 0 and ze = 12.5.
    const bool income = d.lb.trimmed() == Income;
    q.add(d.rq.toString(Qt::ISODate)).add(d.lb.trimmed()).add(d.xm.trimmed());
    q.add(income ? amount : Decimal4()).add(income ? Decimal4() : amount);
    q.add(d.jsr.trimmed()).add(d.bz.trimmed());
}

} // namespace

QStringList categories() { return {Income, Expense}; }

QString itemsSql() { return QStringLiteral("SELECT lb, xm, id FROM szxm ORDER BY id"); }

QList<Item> items(const Db& db)
{
    Query q(db, itemsSql());
    q.exec();
    QList<Item> out;
    while (q.next())
        out << Item{q.integer("id"), q.text("lb"), q.text("xm")};
    return out;
}

Outcome addItem(Db& db, const QString& lbTyped, const QString& xmTyped)
{
    const QString lb = lbTyped.trimmed(), xm = xmTyped.trimmed();
    if (lb.isEmpty() || !categories().contains(lb))
        return Outcome::refused(FinMsg::NoCategory, "lb");
    if (xm.isEmpty())
        return Outcome::refused(FinMsg::NoItem, "xm");
    return guarded([&] {
        WriteTransaction tx(db);
        // The duplicate check runs inside the transaction before the insert, and the refusal
        // returns without commit.
        if (scalar(db, "SELECT COUNT(*) FROM szxm WHERE lb=? AND xm=?", {lb, xm}).toLongLong() > 0)
            return Outcome::refused(FinMsg::DuplicateItem, "xm");
        Query q(db, "INSERT INTO szxm (lb, xm) VALUES (?, ?)");
        q.add(lb).add(xm).exec();
        const qint64 id = q.lastInsertId();
        tx.commit();
        return Outcome::done(QString::number(id));
    });
}

Outcome removeItem(Db& db, qint64 id)
{
    return guarded([&] {
        WriteTransaction tx(db);
        Query q(db, "DELETE FROM szxm WHERE id=?");
        q.add(id).exec();
        // No row deleted means the id was unknown; returning before commit reports NoItemToDelete
        // instead of success.
        if (q.rowsAffected() == 0)
            return Outcome::refused(FinMsg::NoItemToDelete);
        tx.commit();
        return Outcome::done(QString::number(id));
    });
}

std::optional<Entry> read(const Db& db, qint64 id)
{
    Query q(db, "SELECT id, rq, lb, xm, se, ze, jsr, bz FROM szfx WHERE id=?");
    q.add(id).exec();
    if (!q.next())
        return std::nullopt;
    return readEntry(q);
}

Outcome add(Db& db, const Draft& draft)
{
    Decimal4 amount;
    if (auto refusal = check(draft, &amount))
        return *refusal;
    return guarded([&] {
        WriteTransaction tx(db);
        Query q(db, "INSERT INTO szfx (rq, lb, xm, se, ze, jsr, bz) VALUES (?,?,?,?,?,?,?)");
        bindEntry(q, draft, amount);
        q.exec();
        const qint64 id = q.lastInsertId();
        tx.commit();
        return Outcome::done(QString::number(id));
    });
}

Outcome edit(Db& db, qint64 id, const Draft& draft)
{
    Decimal4 amount;
    if (auto refusal = check(draft, &amount))
        return *refusal;
    return guarded([&] {
        WriteTransaction tx(db);
        Query q(db, "UPDATE szfx SET rq=?, lb=?, xm=?, se=?, ze=?, jsr=?, bz=? WHERE id=?");
        bindEntry(q, draft, amount);
        q.add(id).exec();
        // Zero rows affected (unknown id) is refused without commit.
        if (q.rowsAffected() == 0)
            return Outcome::refused(FinMsg::LedgerNothingToEdit);
        tx.commit();
        return Outcome::done(QString::number(id));
    });
}

Outcome remove(Db& db, qint64 id)
{
    return guarded([&] {
        WriteTransaction tx(db);
        Query q(db, "DELETE FROM szfx WHERE id=?");
        q.add(id).exec();
        if (q.rowsAffected() == 0)
            return Outcome::refused(FinMsg::LedgerNothingToDelete);
        tx.commit();
        return Outcome::done(QString::number(id));
    });
}

ListQuery listQuery(const Filter& f)
{
    QStringList where;
    QVariantList args;
    // A valid day overrides every other condition. Otherwise xm and jsr always apply as LIKE
    // patterns, and lb and the date range apply only when set.
    if (f.day.isValid()) {
        where << "rq=?";
        args << f.day.toString(Qt::ISODate);
    } else {
        where << "xm LIKE ? ESCAPE '\\'" << "jsr LIKE ? ESCAPE '\\'";
        // Both patterns are always bound, even from empty text; ESCAPE names backslash as the
        // escape character for the patterns likePattern builds.
        args << Query::likePattern(f.xm) << Query::likePattern(f.jsr);
        if (!f.lb.isEmpty()) {
            where << "lb=?";
            args << f.lb;
        }
        if (f.from.isValid() && f.to.isValid()) {
            where << "rq>=?" << "rq<=?";
            args << f.from.toString(Qt::ISODate) << f.to.toString(Qt::ISODate);
        }
    }
    const ListDescriptor d = Finance::idOrdered(QStringLiteral("income and expense"),
                                                QStringLiteral("rq, lb, xm, se, ze, jsr, bz, id"), QStringLiteral("szfx"),
                                                where, args, f.alsoIds);
    // COALESCE and the BIGINT cast make an empty match give zero sums, which totals() reads as raw
    // values.
    return {d, Finance::totalOf(d, QStringLiteral("CAST(COALESCE(SUM(se),0) AS BIGINT) AS s, "
                                                  "CAST(COALESCE(SUM(ze),0) AS BIGINT) AS z"))};
}

Totals totals(const Db& db, const Filter& f)
{
    const ListQuery lq = listQuery(f);
    Totals t;
    Query s(db, lq.totalSql);
    for (const QVariant& a : lq.list.args)
        s.add(a);
    s.exec();
    if (s.next()) {
        // Raw integers become Decimal4, e.g. 1250000 becomes 125.0000.
        t.income = Decimal4::fromRaw(s.integer("s"));
        t.expense = Decimal4::fromRaw(s.integer("z"));
    }
    return t;
}

Listing list(const Db& db, const Filter& f)
{
    const ListQuery lq = listQuery(f);
    Listing out;
    {
        // Totals run their own statement under the same filter, alsoIds included, so they cover
        // exactly the listed rows.
        const Totals t = totals(db, f);
        out.income = t.income;
        out.expense = t.expense;
    }
    Finance::eachRow(db, lq.list, [&](const Query& q) { out.rows << readEntry(q); });
    return out;
}

} // namespace Ledger
