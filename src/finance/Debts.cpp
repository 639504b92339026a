/*
 * Builds one query over a side's document table and runs it for the debts list and its total. Text
 * filters are always applied as backslash-escaped LIKE patterns. The date range applies only when
 * both ends are valid. Every row must be finished and have a qk matching the chosen type.
 */
#include "finance/Debts.h"

#include "documents/DocStatus.h"

namespace Debts {

ListQuery listQuery(const MoneySide& side, const Filter& f)
{
    QStringList where{QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(side.partyField), "jsr LIKE ? ESCAPE '\\'",
                      "dh LIKE ? ESCAPE '\\'"};
    QVariantList args{Query::likePattern(f.party), Query::likePattern(f.jsr), Query::likePattern(f.dh)};
    // With only one valid end, no date condition is added.
    if (f.from.isValid() && f.to.isValid()) {
        where << "rq>=?" << "rq<=?";
        args << f.from.toString(Qt::ISODate) << f.to.toString(Qt::ISODate);
    }
    where << "shbj=?";
    args << DocStatus::Finished;
    where << (f.type == Filter::Type::Open ? "qk<>0" : f.type == Filter::Type::Owed ? "qk>0" : "qk<0");
    const ListDescriptor d = Finance::idOrdered(
        QStringLiteral("debts"),
        QStringLiteral("rq, dh, %1, %2, %3, qk, jsr, bz, id").arg(side.partyField, side.dueField, side.paidField),
        side.docTable, where, args);
    // COALESCE makes an empty result sum to 0; the BIGINT sum is read back with Decimal4::fromRaw.
    return {d, Finance::totalOf(d, QStringLiteral("CAST(COALESCE(SUM(qk),0) AS BIGINT)"))};
}

Decimal4 total(const Db& db, const MoneySide& side, const Filter& f)
{
    const ListQuery lq = listQuery(side, f);
    // Only the sum is run; no rows are read.
    return Decimal4::fromRaw(scalar(db, lq.totalSql, lq.list.args).toLongLong());
}

Listing list(const Db& db, const MoneySide& side, const Filter& f)
{
    const ListQuery lq = listQuery(side, f);
    Listing out;
    out.total = Decimal4::fromRaw(scalar(db, lq.totalSql, lq.list.args).toLongLong());
    Finance::eachRow(db, lq.list, [&](const Query& q) {
        out.rows << Row{q.integer("id"),         q.date("rq"),    q.text("dh"), q.text(side.partyField),
                        q.number(side.dueField), q.number(side.paidField), q.number("qk"), q.text("jsr"),
                        q.text("bz")};
    });
    return out;
}

} // namespace Debts
