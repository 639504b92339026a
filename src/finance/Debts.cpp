#include "finance/Debts.h"

#include "documents/DocStatus.h"

namespace Debts {

ListQuery listQuery(const MoneySide& side, const Filter& f)
{
    QStringList where{QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(side.partyField), "jsr LIKE ? ESCAPE '\\'",
                      "dh LIKE ? ESCAPE '\\'"};
    QVariantList args{Query::likePattern(f.party), Query::likePattern(f.jsr), Query::likePattern(f.dh)};
    if (f.from.isValid() && f.to.isValid()) {
        where << "rq>=?" << "rq<=?";
        args << f.from.toString(Qt::ISODate) << f.to.toString(Qt::ISODate);
    }
    where << "shbj=?";
    args << DocStatus::Finished;
    where << (f.type == Filter::Type::Open ? "qk<>0" : f.type == Filter::Type::Owed ? "qk>0" : "qk<0");
    ListDescriptor d;
    d.name = QStringLiteral("debts");
    d.select = QStringLiteral("rq, dh, %1, %2, %3, qk, jsr, bz, id").arg(side.partyField, side.dueField, side.paidField);
    d.from = side.docTable;
    d.where = where.join(" AND ");
    d.args = args;
    d.orderBy = QStringLiteral("id");
    d.captionTable = side.docTable;
    return {d.sql(),
            QStringLiteral("SELECT CAST(COALESCE(SUM(qk),0) AS BIGINT) FROM %1 WHERE ").arg(side.docTable) + d.where,
            args, d};
}

Decimal4 total(const Db& db, const MoneySide& side, const Filter& f)
{
    const ListQuery lq = listQuery(side, f);
    return Decimal4::fromRaw(scalar(db, lq.totalSql, lq.args).toLongLong());
}

Listing list(const Db& db, const MoneySide& side, const Filter& f)
{
    const ListQuery lq = listQuery(side, f);
    Listing out;
    out.total = Decimal4::fromRaw(scalar(db, lq.totalSql, lq.args).toLongLong());
    Query q(db, lq.sql);
    for (const QVariant& a : lq.args)
        q.add(a);
    q.exec();
    while (q.next())
        out.rows << Row{q.integer("id"),         q.date("rq"),    q.text("dh"), q.text(side.partyField),
                        q.number(side.dueField), q.number(side.paidField), q.number("qk"), q.text("jsr"),
                        q.text("bz")};
    return out;
}

} // namespace Debts
