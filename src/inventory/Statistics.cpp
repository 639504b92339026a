/*
 * Builds the read-only goods statistics query and its print job. list assembles one SQL statement
 * that stacks the purchase (cgfx), sales (xsfx) and movement (rkfx) ledgers under one shared WHERE
 * clause, sums them per code, name and unit, and derives the balance. fields gives the result
 * columns in the same order as that statement's select list. printJob only fills a PrintJob from
 * rows and totals the caller already holds.
 */
#include "inventory/Statistics.h"

#include "printing/PrintForms.h"

namespace Statistics {

const QStringList& fields()
{
    static const QStringList f{"txm", "ppgg", "dw", "cgsl", "cgje", "xssl", "xsje", "rksl", "rkje", "ysl", "yje"};
    return f;
}

Inventory::ListQuery list(const Filter& filter)
{
    // The same pattern is bound to both the name test and the code test.
    const QString like = Query::likePattern(filter.goods);
    QString where;
    QVariantList args;
    if (filter.ranged) {
        const QString from = filter.from.toString(Qt::ISODate), to = filter.to.toString(Qt::ISODate);
        // (name matches and date in range) or (code matches and date in range), with the range
        // taken out of the brackets so that the date index narrows the ledger first.
        where = QStringLiteral(" WHERE rq >= ? AND rq <= ? AND (ppgg LIKE ? ESCAPE '\\' OR txm LIKE ? ESCAPE '\\')");
        // Four placeholders per branch in this order; the plain case below binds two.
        args = {from, to, like, like};
    } else {
        where = QStringLiteral(" WHERE ppgg LIKE ? ESCAPE '\\' OR txm LIKE ? ESCAPE '\\'");
        args = {like, like};
    }
    // Each ledger in its own pair of columns, the three stacked, then summed per goods.
    const auto branch = [&where](const QString& table, int slot) {
        QStringList cols;
        for (int i = 1; i <= 3; ++i) {
            cols << (i == slot ? QStringLiteral("sl") : QStringLiteral("CAST(0 AS BIGINT)")) + QStringLiteral(" AS num%1").arg(i);
            cols << (i == slot ? QStringLiteral("je") : QStringLiteral("CAST(0 AS BIGINT)")) + QStringLiteral(" AS je%1").arg(i);
        }
        return QStringLiteral("SELECT txm, ppgg, dw, ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table + where;
    };
    // COALESCE turns a NULL sum into 0, so the header's rule that empty sums are 0 holds.
    const auto sum = [](const QString& col) {
        return QStringLiteral("CAST(COALESCE(SUM(%1), 0) AS BIGINT)").arg(col);
    };
    // Balance example: cgsl 10, xssl 4 and rksl 2 give ysl 10 − 4 + 2 = 8; yje is derived the same
    // way from the amounts.
    const QString sql =
        QStringLiteral("SELECT txm, ppgg, dw, ") + sum("num1") + " AS cgsl, " + sum("je1") + " AS cgje, " + sum("num2")
        + " AS xssl, " + sum("je2") + " AS xsje, " + sum("num3") + " AS rksl, " + sum("je3") + " AS rkje, "
        + sum("num1") + " - " + sum("num2") + " + " + sum("num3") + " AS ysl, " + sum("je1") + " - " + sum("je2")
        + " + " + sum("je3") + " AS yje FROM (" + branch("cgfx", 1) + " UNION ALL " + branch("xsfx", 2)
        + " UNION ALL " + branch("rkfx", 3) + ") AS ledgers GROUP BY txm, ppgg, dw ORDER BY txm, ppgg, dw";
    // Each of the three branches repeats the WHERE clause with its own placeholders, so the
    // arguments are bound three times in branch order: 12 values when ranged, 6 otherwise.
    QVariantList all = args;
    all << args << args;
    return {sql, all, QStringLiteral("kctj")};
}

QString titleWord() { return QStringLiteral("商品进销存统计表"); }

Outcome printJob(const Db& db, const Print::PrintRows& rows, const Totals& totals, Print::PrintJob* job)
{
    job->form = Print::TFdykctj1();
    // Cleared first so a reused job carries no keys from an earlier print.
    job->values.clear();
    job->values.insert(QStringLiteral("title"), Print::titleFor(db, titleWord()));
    job->values.insert(QStringLiteral("ysl"), totals.ysl.toPlain());
    job->values.insert(QStringLiteral("yje"), totals.yje.toPlain());
    job->rows = rows;
    return Outcome::done();
}

} // namespace Statistics
