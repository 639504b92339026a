#include "sales/Commission.h"

namespace Commission {

namespace {

// The product of two stored numbers carries 10^8; back to ten-thousandths, half away from zero,
// in integer arithmetic on every engine (a sum of products rounded once, not per row).
QString scaledBack(const QString& sumOfProducts)
{
    const QString s = QStringLiteral("CAST(%1 AS BIGINT)").arg(sumOfProducts);
    return QStringLiteral("CASE WHEN %1 >= 0 THEN (%1 + 5000) / 10000 ELSE -((5000 - %1) / 10000) END").arg(s);
}

Rows::Column money(const QString& field, const QString& title)
{
    Rows::Column c = Rows::titled(field, title);
    c.number = true;
    return c;
}

} // namespace

ListDescriptor report(const QString& employeeText, std::optional<QDate> from, std::optional<QDate> to)
{
    ListDescriptor d;
    d.name = QStringLiteral("commission");
    d.select = QStringLiteral("xsfx.jsr AS yuangong, %1 AS sltc, %2 AS jetc, %3 AS ztc")
                   .arg(scaledBack(QStringLiteral("SUM(xsfx.sl * sp.slt)")),
                        scaledBack(QStringLiteral("SUM(xsfx.je * sp.jet)")),
                        scaledBack(QStringLiteral("SUM(xsfx.sl * sp.slt + xsfx.je * sp.jet)")));
    // Inner join: the condition on the handler drops goods without sales in any case.
    d.from = QStringLiteral("sp JOIN xsfx ON sp.txm=xsfx.txm AND sp.ppgg=xsfx.ppgg AND sp.dw=xsfx.dw");
    QStringList where{QStringLiteral("xsfx.jsr LIKE ? ESCAPE '\\'")};
    d.args << Query::likePattern(employeeText);
    if (from && to) {
        where << QStringLiteral("xsfx.rq>=? AND xsfx.rq<=?");
        d.args << from->toString(Qt::ISODate) << to->toString(Qt::ISODate);
    }
    d.where = where.join(QStringLiteral(" AND "));
    d.groupBy = QStringLiteral("xsfx.jsr");
    d.orderBy = QStringLiteral("xsfx.jsr");
    d.columns << Rows::titled(QStringLiteral("yuangong"), QStringLiteral("员工"))
              << money(QStringLiteral("sltc"), QStringLiteral("销售提成额"))
              << money(QStringLiteral("jetc"), QStringLiteral("金额提成额"))
              << money(QStringLiteral("ztc"), QStringLiteral("总提成额"));
    d.totals = totals();
    d.rowRule = [](const RowSet& rows, int row) {
        Rows::Look look;
        look.red = rows.number(row, rows.columnOf(QStringLiteral("ztc"))) < Decimal4();
        return look;
    };
    d.printForm = QStringLiteral("TFdyxstj3");
    d.title = QStringLiteral("销售统计表（提成）");
    return d;
}

QStringList totals() { return {"sltc", "jetc", "ztc"}; }

} // namespace Commission
