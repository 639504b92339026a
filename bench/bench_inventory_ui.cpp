// The statistics over 1,000,000 ledger rows and the stock list over 100,000 goods, each against
// the bare SQL doing the same work in the same run. Run offscreen: build/bin/bench_inventory_ui
#include "BenchTiming.h"
#include "TestDb.h"
#include "inventory/Statistics.h"
#include "inventory/StockList.h"
#include "inventory/ui/TFkcfx1.h"
#include "inventory/ui/TFkctj1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRange.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <cstdio>

namespace {

using Bench::bareSelect;
using Bench::median;

constexpr int LedgerRows = 1000000;
constexpr int LedgerGoods = 10000;
constexpr int StockGoods = 100000;

quint32 seed = 12345;
int rnd(int n)
{
    // Fixed seed and linear congruential step, so every run builds the same ledgers and goods; the
    // low 8 bits are dropped before taking the remainder, and n must be positive.
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % quint32(n));
}

const char* const Names[] = {"水泥", "河沙", "瓷砖", "PPR管", "电线", "石膏板", "乳胶漆", "防水涂料", "钢筋", "木方"};
const char* const Units[] = {"袋", "吨", "片", "米", "卷", "张", "桶", "根", "个"};

// Purchases, sales and movements over a year: 40 %, 50 %, 10 % of the rows.
void fillLedgers(Db& db)
{
    // One transaction over all three tables.
    WriteTransaction tx(db);
    const QDate first(2026, 1, 1);
    // Each table gets LedgerRows / 100 × share rows: 400,000 purchases, 500,000 sales and 100,000
    // movements, together LedgerRows.
    for (const auto& [table, share] : {std::pair{"cgfx", 40}, std::pair{"xsfx", 50}, std::pair{"rkfx", 10}}) {
        Query q(db, QStringLiteral("INSERT INTO %1 (rq, dh, txm, ppgg, dw, sl, jg, je) VALUES (?,?,?,?,?,?,?,?)")
                        .arg(QString::fromLatin1(table)));
        for (int i = 0; i < LedgerRows / 100 * share; ++i) {
            // The code, name and unit all follow from g alone, so every goods has one triple
            // across the three tables and the grouping yields at most LedgerGoods rows.
            const int g = rnd(LedgerGoods);
            const Decimal4 sl = Decimal4::fromRaw(qint64(rnd(1000000)) + 10000);
            const Decimal4 jg = Decimal4::fromRaw(qint64(rnd(500000)) + 100);
            // Dates fall on one of the 365 days from 2026-01-01.
            q.add(first.addDays(rnd(365)).toString(Qt::ISODate))
                .add(QStringLiteral("D%1").arg(i))
                .add(QStringLiteral("%1").arg(600000 + g))
                .add(QStringLiteral("%1 %2号").arg(QString::fromUtf8(Names[g % 10])).arg(g))
                .add(QString::fromUtf8(Units[g % 9]))
                .add(sl)
                .add(jg)
                .add((sl * jg).round2())
                .exec();
        }
    }
    tx.commit();
}

void fillGoods(Db& db)
{
    WriteTransaction tx(db);
    Query q(db, "INSERT INTO sp (lb, txm, ppgg, dw, jj, xjpf, xjls, kcsl, kcjg, kcje) VALUES (?,?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < StockGoods; ++i) {
        const Decimal4 jj = Decimal4::fromRaw(qint64(rnd(5000000)) + 100);
        // The raw quantity runs from -1,000,000 up, so some goods carry negative stock.
        const Decimal4 sl = Decimal4::fromRaw(qint64(rnd(20000000)) - 1000000);
        q.add(QStringLiteral("类别%1").arg(rnd(40)))
            .add(QStringLiteral("%1").arg(700000 + i))
            .add(QStringLiteral("%1 %2号 规格%3").arg(QString::fromUtf8(Names[rnd(10)])).arg(rnd(500)).arg(rnd(80)))
            .add(QString::fromUtf8(Units[rnd(9)]))
            .add(jj)
            .add(jj + Decimal4::fromInt(2))
            .add(jj + Decimal4::fromInt(5))
            .add(sl)
            .add(jj)
            .add((sl * jj).round2())
            .exec();
    }
    // One lb row for each of the 40 category names the goods were given above.
    for (int c = 0; c < 40; ++c)
        Query(db, "INSERT INTO lb (lb) VALUES (?)").add(QStringLiteral("类别%1").arg(c)).exec();
    tx.commit();
}

// The statement as one would write it by hand for SQLite: the three ledgers stacked, summed per
// goods, no conditions.
QString bareStats(const QString& where)
{
    const QString zero = "0";
    // Each branch puts its own quantity and amount in its slot and zeros in the others; for xsfx,
    // slot 2, that is "0 AS num1, 0 AS je1, sl AS num2, je AS je2, 0 AS num3, 0 AS je3". The where
    // text is appended to every branch, so it must begin with a space.
    auto branch = [&](const char* table, int slot) {
        QStringList cols;
        for (int i = 1; i <= 3; ++i)
            cols << (i == slot ? QString("sl") : zero) + QString(" AS num%1").arg(i)
                 << (i == slot ? QString("je") : zero) + QString(" AS je%1").arg(i);
        return QString("SELECT txm, ppgg, dw, %1 FROM %2%3").arg(cols.join(", "), table, where);
    };
    // Balance is purchases minus sales plus movements, for quantity and value alike.
    return "SELECT txm, ppgg, dw, sum(num1) AS cgsl, sum(je1) AS cgje, sum(num2) AS xssl, sum(je2) AS xsje, "
           "sum(num3) AS rksl, sum(je3) AS rkje, sum(num1) - sum(num2) + sum(num3) AS ysl, "
           "sum(je1) - sum(je2) + sum(je3) AS yje FROM ("
           + branch("cgfx", 1) + " UNION ALL " + branch("xsfx", 2) + " UNION ALL " + branch("rkfx", 3)
           + ") AS t GROUP BY txm, ppgg, dw ORDER BY txm";
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so the offscreen platform is the one loaded.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDb t;
    RecordingPrompt prompt;
    // The clock's day lies in December 2026, the month the range filter below selects.
    FixedClock clock(QDateTime(QDate(2026, 12, 31), QTime(9, 0)));
    AppContext ctx(t.db(), prompt, clock);
    ctx.session().rights.insert(Rights::ShowStockPrices);

    // --- statistics ----------------------------------------------------------------------------
    fillLedgers(t.db());
    const int runs = 3;
    const double bare = bareSelect(t.db(), bareStats(QString()), runs);
    // The same filter is written into every branch: December only, with 水泥 matched in the name or
    // in the code.
    const double bareRange = bareSelect(
        t.db(), bareStats(" WHERE (ppgg LIKE '%水泥%' AND rq >= '2026-12-01' AND rq <= '2026-12-31')"
                          " OR (txm LIKE '%水泥%' AND rq >= '2026-12-01' AND rq <= '2026-12-31')"),
        runs);
    int rows = 0;
    const double cli = median(
        [&] {
            // No filters, and every row read, matching the first bare statement.
            const Inventory::ListQuery q = Statistics::list({});
            rows = int(Print::readTable(t.db(), q.sql, q.args, q.captionTable).rows.size());
        },
        {}, runs);
    TFkctj1 stats(ctx);
    stats.resize(1000, 600);
    stats.show();
    // Lets the shown window handle its pending events before anything is timed.
    QApplication::processEvents();
    const double window = median(
        [&] {
            stats.run(); // every row read: the totals add them all up
            stats.grid()->view()->viewport()->repaint();
        },
        {}, runs);
    // Goods text, range switch and dates are set first; each timed run below then applies all
    // three.
    stats.goodsBox()->setText("水泥");
    stats.range()->setChecked(true);
    stats.range()->setRange(QDate(2026, 12, 1), QDate(2026, 12, 31));
    const double windowRange = median([&] { stats.run(); }, {}, runs);
    // Row count after the filtered run, printed beside its time.
    const int rangeRows = stats.grid()->rowCount();
    std::printf("Statistics over %d ledger rows (%d goods), median of %d runs\n", LedgerRows, rows, runs);
    std::printf("  bare statement, every row read:          %8.1f ms\n", bare);
    std::printf("  domain rows as the CLI reads them:       %8.1f ms  ratio %.2f\n", cli, cli / bare);
    std::printf("  window 统计, every row read and totalled: %8.1f ms  ratio %.2f  (totals %s / %s)\n", window,
                window / bare, qPrintable(stats.quantityTotal()), qPrintable(stats.valueTotal()));
    std::printf("  bare statement, one month, text 水泥:     %8.1f ms\n", bareRange);
    std::printf("  window 统计, the same (%d rows):         %8.1f ms  ratio %.2f\n", rangeRows, windowRange,
                windowRange / bareRange);

    // --- stock list ------------------------------------------------------------------------------
    fillGoods(t.db());
    const QString listSql = "SELECT * FROM sp ORDER BY " + t.db().nameOrder("ppgg");
    const double bareList = bareSelect(t.db(), listSql);
    const double bareSums = median([&] { scalar(t.db(), "SELECT sum(kcsl), sum(kcje) FROM sp"); });
    QString totals;
    // Each timed run builds, shows and paints a new window, so the figure includes loading the
    // list and its totals.
    const double open = median([&] {
        TFkcfx1 w(ctx);
        w.resize(1000, 600);
        w.show();
        w.grid()->view()->viewport()->repaint();
        totals = w.quantityTotal() + " / " + w.valueTotal();
    });
    TFkcfx1 w(ctx);
    w.resize(1000, 600);
    w.show();
    QApplication::processEvents();
    // The eighth child of the first top-level item; fillGoods creates 40 categories, so it exists.
    QTreeWidgetItem* category = w.tree()->topLevelItem(0)->child(7);
    // The second callable puts the selection back on the top item, so each timed run moves to the
    // category again.
    const double click = median(
        [&] {
            w.tree()->setCurrentItem(category);
            w.grid()->view()->viewport()->repaint();
        },
        [&] { w.tree()->setCurrentItem(w.tree()->topLevelItem(0)); });
    std::printf("Stock list over %d goods, median of 5 runs\n", StockGoods);
    std::printf("  bare SELECT in name order, every row read: %8.1f ms\n", bareList);
    std::printf("  bare sums of quantity and value:           %8.1f ms\n", bareSums);
    std::printf("  window opened with totals, first rows painted: %8.1f ms  ratio %.3f  (totals %s)\n", open,
                open / bareList, qPrintable(totals));
    std::printf("  category click (one of 40), painted:       %8.1f ms  ratio %.3f\n", click, click / bareList);
    return 0;
}
