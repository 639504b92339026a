/*
 * Reads the totals for the overall statistics and the daily chart using aggregate SQL only. sums
 * builds one SELECT of COALESCEd, BIGINT-cast sums over a table, with an optional audited
 * condition and date range, and returns zeros when no row comes back. compute calls it once per
 * source table. daily groups four sources by rq and adds each day's sums into a date-keyed map.
 */
#include "finance/Overall.h"

#include "documents/DocStatus.h"

namespace Overall {

namespace {

// Sums of the given columns (each a BIGINT of ten-thousandths) over table and condition.
QList<Decimal4> sums(const Db& db, const QString& table, const QStringList& columns, QString cond, QVariantList args,
                     const Range& range, bool dated)
{
    if (dated && range.isSet()) {
        // The audited condition arrives with its own leading WHERE, so the range appends with AND;
        // with no condition it starts the clause. Range arguments follow the condition's, in
        // placeholder order.
        cond += (cond.isEmpty() ? " WHERE " : " AND ") + QStringLiteral("rq>=? AND rq<=?");
        args << range.from.toString(Qt::ISODate) << range.to.toString(Qt::ISODate);
    }
    QStringList exprs;
    for (const QString& c : columns)
        exprs << QStringLiteral("CAST(COALESCE(SUM(%1),0) AS BIGINT)").arg(c);
    Query q(db, QStringLiteral("SELECT %1 FROM %2").arg(exprs.join(", "), table) + cond);
    for (const QVariant& a : args)
        q.add(a);
    q.exec();
    QList<Decimal4> out;
    const bool row = q.next();
    // Values are read by column position, one per requested column; raw 25000 becomes 2.5000.
    for (int i = 0; i < columns.size(); ++i)
        out << (row ? Decimal4::fromRaw(q.value(i).toLongLong()) : Decimal4());
    return out;
}

} // namespace

QList<Decimal4> Figures::inOrder() const
{
    return {cgsl, cgje, xssl, xsje, rksl, rkje, kcsl, kcje, yfe, sfe, cgqk, yse, sse, xsqk, fk, sk, qtsz};
}

Figures compute(const Db& db, const Range& r)
{
    Figures f;
    const QString audited = QStringLiteral(" WHERE shbj=?");
    const QVariantList a{DocStatus::Finished};
    // Sales, purchase and rkfx rows are limited to the range; stock in sp is not dated, so its
    // quantity and value ignore the range.
    auto cg = sums(db, "cgfx", {"sl", "je"}, {}, {}, r, true);
    auto xs = sums(db, "xsfx", {"sl", "je"}, {}, {}, r, true);
    auto rk = sums(db, "rkfx", {"sl", "je"}, {}, {}, r, true);
    auto kc = sums(db, "sp", {"kcsl", "kcje"}, {}, {}, r, false);
    // Document headers, receipts and payments count only rows whose shbj is DocStatus::Finished.
    auto cgz = sums(db, "cgglz", {"yfe", "sfe", "qk"}, audited, a, r, true);
    auto xsz = sums(db, "xsglz", {"yse", "sse", "qk"}, audited, a, r, true);
    auto sk = sums(db, "skfx", {"je"}, audited, a, r, true);
    auto fk = sums(db, "fkfx", {"je"}, audited, a, r, true);
    auto sz = sums(db, "szfx", {"se", "ze"}, {}, {}, r, false);
    f.cgsl = cg[0], f.cgje = cg[1], f.xssl = xs[0], f.xsje = xs[1], f.rksl = rk[0], f.rkje = rk[1];
    f.kcsl = kc[0], f.kcje = kc[1];
    f.yfe = cgz[0], f.sfe = cgz[1], f.cgqk = cgz[2], f.yse = xsz[0], f.sse = xsz[1], f.xsqk = xsz[2];
    f.sk = sk[0], f.fk = fk[0];
    // Other income/expense is the difference: se 500 and ze 200 give qtsz 300.
    f.qtsz = sz[0] - sz[1];
    return f;
}

QStringList Series::names()
{
    return {QStringLiteral("销售金额"), QStringLiteral("销售毛利"), QStringLiteral("采购金额"),
            QStringLiteral("营业收款"), QStringLiteral("营业付款")};
}

Series daily(const Db& db, const Range& r)
{
    Series s;
    // Each source adds its sums by day into one member of Day.
    auto collect = [&](const QString& table, const QStringList& cols, bool auditedOnly,
                       const std::function<void(Day&, const QList<Decimal4>&)>& put) {
        QStringList where;
        QVariantList args;
        if (auditedOnly) {
            where << "shbj=?";
            args << DocStatus::Finished;
        }
        if (r.isSet()) {
            where << "rq>=?" << "rq<=?";
            args << r.from.toString(Qt::ISODate) << r.to.toString(Qt::ISODate);
        }
        QStringList exprs;
        for (const QString& c : cols)
            exprs << QStringLiteral("CAST(COALESCE(SUM(%1),0) AS BIGINT)").arg(c);
        // With neither an audit condition nor a range, the WHERE is left out; GROUP BY rq yields
        // one row per day.
        Query q(db, QStringLiteral("SELECT rq, %1 FROM %2").arg(exprs.join(", "), table) +
                        (where.isEmpty() ? QString() : " WHERE " + where.join(" AND ")) + " GROUP BY rq");
        for (const QVariant& a : args)
            q.add(a);
        q.exec();
        while (q.next()) {
            const QDate d = q.date("rq");
            // Rows with an invalid rq are skipped, so they never create a map entry.
            if (!d.isValid())
                continue;
            QList<Decimal4> v;
            for (int i = 0; i < cols.size(); ++i)
                v << Decimal4::fromRaw(q.value(i + 1).toLongLong());
            // Sums start at column 1 because column 0 is rq. s.days[d] creates a zero Day the
            // first time a date appears, so each source adds into the same day.
            put(s.days[d], v);
        }
    };
    collect("xsfx", {"je", "maoli"}, false, [](Day& d, const QList<Decimal4>& v) {
        d.sales += v[0];
        d.grossProfit += v[1];
    });
    collect("cgfx", {"je"}, false, [](Day& d, const QList<Decimal4>& v) { d.purchases += v[0]; });
    collect("skfx", {"je"}, true, [](Day& d, const QList<Decimal4>& v) { d.receipts += v[0]; });
    collect("fkfx", {"je"}, true, [](Day& d, const QList<Decimal4>& v) { d.payments += v[0]; });
    if (r.isSet()) {
        s.from = r.from;
        s.to = r.to;
    } else if (!s.days.isEmpty()) {
        // Without a range the span runs from the earliest to the latest key, since QMap keeps
        // dates sorted; with no dated rows, from and to stay invalid.
        s.from = s.days.firstKey();
        s.to = s.days.lastKey();
    }
    return s;
}

} // namespace Overall
