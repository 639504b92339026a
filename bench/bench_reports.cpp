// The sales summary (a month, and a customer), the sales detail of one customer and the
// commission over a year of a busy shop (1,000,000 sales ledger rows), each against the bare SQL
// doing the same grouping in the same run. build/bin/bench_reports [rows]
#include "BenchTiming.h"
#include "TestDb.h"
#include "core/RowSet.h"
#include "documents/DocumentReports.h"
#include "sales/Commission.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

using Bench::bareSelect;
using Bench::median;
using namespace DocumentReports;

quint32 seed = 4242;
int rnd(int n)
{
    // Same generator as the other benches with its own seed, so the data repeats from run to run.
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % quint32(n));
}

constexpr int Goods = 10000;

void fill(Db& db, int rows)
{
    WriteTransaction tx(db);
    Query g(db, "INSERT INTO sp (lb, txm, ppgg, dw, slt, jet) VALUES (?,?,?,?,?,?)");
    // slt and jet are random raw rates per goods; the commission multiplies them into quantity and
    // amount.
    for (int i = 0; i < Goods; ++i)
        g.add(QStringLiteral("建材")).add(QString::number(600000 + i)).add(QStringLiteral("商品%1").arg(i))
            .add(QStringLiteral("个")).add(Decimal4::fromRaw(rnd(10000))).add(Decimal4::fromRaw(rnd(300))).exec();
    Query q(db, "INSERT INTO xsfx (rq, dh, txm, ppgg, dw, sl, jg, je, kh, jsr, cbjg, cbje, maoli) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const QDate first(2026, 1, 1);
    for (int i = 0; i < rows; ++i) {
        // Code, name and unit all follow from n, so every ledger row joins its goods on all three
        // columns.
        const int n = rnd(Goods);
        const Decimal4 sl = Decimal4::fromRaw(qint64(rnd(100000)) + 10000);
        const Decimal4 jg = Decimal4::fromRaw(qint64(rnd(500000)) + 100);
        const Decimal4 je = (sl * jg).round2();
        // Cost is the amount times raw 8000, rounded to two places; the margin is amount minus
        // cost.
        const Decimal4 cb = (je * Decimal4::fromRaw(8000)).round2();
        // A year of dates, one of 2000 customers and one of 12 staff per row.
        q.add(first.addDays(rnd(365)).toString(Qt::ISODate)).add(QStringLiteral("XSD%1").arg(i))
            .add(QString::number(600000 + n)).add(QStringLiteral("商品%1").arg(n)).add(QStringLiteral("个"))
            .add(sl).add(jg).add(je).add(QStringLiteral("客户%1").arg(rnd(2000))).add(QStringLiteral("员工%1").arg(rnd(12)))
            .add(jg).add(cb).add(je - cb).exec();
    }
    tx.commit();
}

double readAll(const Db& db, const ListDescriptor& list, int* count = nullptr)
{
    return median([&] {
        RowSet rows(db, list);
        rows.open();
        rows.fetchAll();
        for (const QString& f : list.totals)
            rows.sum(f);
        if (count)
            *count = rows.rowCount();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument reads as 0 rows.
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    TestDb t;
    fill(t.db(), rows);
    const Db& db = t.db();

    // June 2026; the bare statement filters the same dates.
    LedgerFilter month;
    month.from = QDate(2026, 6, 1);
    month.to = QDate(2026, 6, 30);
    int n = 0;
    const double summaryMs = readAll(db, DocumentReports::summary(Family::Sales, month, Grouping::None, true), &n);
    const double bareSummary = bareSelect(
        db, "SELECT txm, ppgg, dw, SUM(sl) AS zsl, SUM(je) AS zje, SUM(cbje) AS zcb, SUM(maoli) AS zmaoli FROM xsfx "
            "WHERE rq>='2026-06-01' AND rq<='2026-06-30' GROUP BY txm, ppgg, dw ORDER BY txm");
    std::printf("%d sales ledger rows, median of 5 runs\n", rows);
    std::printf("  summary of a month (%d rows):        %8.1f ms  bare %8.1f ms  ratio %.2f\n", n, summaryMs,
                bareSummary, summaryMs / bareSummary);

    // No date filter, grouped by customer; the bare statement groups by kh as well.
    const double year = readAll(db, DocumentReports::summary(Family::Sales, {}, Grouping::Party, true), &n);
    const double bareYear = bareSelect(
        db, "SELECT txm, ppgg, dw, SUM(sl), SUM(je), SUM(cbje), SUM(maoli), kh FROM xsfx GROUP BY kh, txm, ppgg, dw "
            "ORDER BY kh, txm");
    std::printf("  summary of the year by customer (%d): %8.1f ms  bare %8.1f ms  ratio %.2f\n", n, year, bareYear,
                year / bareYear);

    // Goods 17 bought by customer 17; the bare statement filters the same four columns.
    DrillDown row{"600017", "商品17", "个", Grouping::Party, "客户17", std::nullopt, std::nullopt};
    const double drill = readAll(db, drillDown(Family::Sales, row, true), &n);
    const double bareDrill = bareSelect(
        db, "SELECT rq, txm, ppgg, dw, sl, jg, je, cbje, maoli, kh, jsr, dh, id FROM xsfx WHERE ppgg='商品17' AND "
            "txm='600017' AND dw='个' AND kh='客户17' ORDER BY id");
    std::printf("  drill-down of one customer (%d rows):  %8.2f ms  bare %8.2f ms  ratio %.2f\n", n, drill, bareDrill,
                drill / bareDrill);

    const double commission = readAll(db, Commission::report({}, std::nullopt, std::nullopt), &n);
    // LIKE '%%' keeps every row whose jsr is not null.
    const double bareCommission = bareSelect(
        db, "SELECT xsfx.jsr, SUM(xsfx.sl*sp.slt), SUM(xsfx.je*sp.jet), SUM(xsfx.sl*sp.slt+xsfx.je*sp.jet) FROM sp "
            "JOIN xsfx ON sp.txm=xsfx.txm AND sp.ppgg=xsfx.ppgg AND sp.dw=xsfx.dw WHERE xsfx.jsr LIKE '%%' "
            "GROUP BY xsfx.jsr ORDER BY xsfx.jsr");
    std::printf("  commission of the year (%d rows):     %8.1f ms  bare %8.1f ms  ratio %.2f\n", n, commission,
                bareCommission, commission / bareCommission);
    return 0;
}
