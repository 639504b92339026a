// The grid over a large goods list: time from setQuery to the first rows on screen, time to
// read the whole result, and title-click sorts, each as a ratio against the bare SELECT of the
// same rows in the same run. Run offscreen: QT_QPA_PLATFORM=offscreen bench_grid
#include "BenchTiming.h"
#include "TestDb.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Bench::bareSelect;
using Bench::median;

// Number of goods rows the fill inserts; every timing below runs over this one table.
constexpr int Goods = 100000;
// median is called without a run count, so its default of five runs applies; this constant only
// labels the printed output and has to stay equal to that default.
constexpr int Runs = 5;
// The same statement feeds both the bare baseline and the grid, so their ratio compares the same
// rows in the same order.
const char* const ListSql = "SELECT * FROM sp ORDER BY id";

void fill(Db& db)
{
    static const char* const names[] = {"水泥", "河沙", "瓷砖", "PPR管", "电线", "石膏板", "乳胶漆",
                                        "防水涂料", "钢筋", "木方", "铝扣板", "开关面板"};
    static const char* const units[] = {"袋", "吨", "片", "米", "卷", "张", "桶", "根", "个"};
    WriteTransaction tx(db);
    Query q(db, "INSERT INTO sp (lb, txm, ppgg, dw, jj, xjpf, xjls, kcsl, kcjg, kcje, slt, jet, ms, bz)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A fixed seed makes each run of the benchmark build the same table; the step is a linear
    // congruential generator, and the low eight bits are dropped before the modulus.
    quint32 seed = 12345;
    auto rnd = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    for (int i = 0; i < Goods; ++i) {
        // Raw purchase prices run from 100 to 5,000,099, so none is zero; the three selling prices
        // are derived from it by adding 2 and 5.
        const Decimal4 jj = Decimal4::fromRaw(qint64(rnd(5000000)) + 100);
        // Raw stock runs from -1,000,000 to 18,999,999, so some rows hold negative stock and the
        // numeric sort has signs to order.
        const Decimal4 sl = Decimal4::fromRaw(qint64(rnd(20000000)) - 1000000);
        // Values are bound in the order of the column list above; slt and jet get an empty
        // Decimal4, and ms and bz get empty strings.
        q.add(QStringLiteral("类别%1").arg(rnd(40)))
            .add(QStringLiteral("%1").arg(600000 + i))
            .add(QStringLiteral("%1 %2号 规格%3").arg(names[rnd(12)]).arg(rnd(500)).arg(rnd(80)))
            .add(QString::fromUtf8(units[rnd(9)]))
            .add(jj)
            .add(jj + Decimal4::fromInt(2))
            .add(jj + Decimal4::fromInt(5))
            .add(sl)
            .add(jj)
            .add((sl * jj).round2())
            .add(Decimal4())
            .add(Decimal4())
            .add(QStringLiteral(""))
            .add(QStringLiteral(""))
            .exec();
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, because the platform plugin is chosen at
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDb t;
    fill(t.db());

    // The baselines run before the grid exists; each reads every value of every row as text.
    const double bare = bareSelect(t.db(), ListSql);
    const double bareByNumber = bareSelect(t.db(), "SELECT * FROM sp ORDER BY kcsl DESC");
    const double bareByText = bareSelect(t.db(), "SELECT * FROM sp ORDER BY ppgg");

    DataGrid grid;
    grid.resize(1000, 600);
    grid.setShowRecordCount(true);
    grid.show();
    // Lets the show and first layout finish before anything is timed.
    QApplication::processEvents();

    // setQuery returns with the first rows read; the repaint puts them on screen.
    const auto closeList = [&] { grid.closeResult(); };
    const auto openList = [&] {
        grid.setQuery(t.db(), ListSql, {}, "sp");
        grid.view()->viewport()->repaint();
    };
    // closeList runs untimed before every run, the first included, so each setQuery starts from an
    // empty grid.
    const double first = median(openList, closeList);
    // Read after the last run, this is how many rows setQuery read before returning.
    const int loadedAtFirst = grid.loadedRowCount();
    // Switched off for a second measurement, so the record count's own cost shows in the
    // difference.
    grid.setShowRecordCount(false);
    const double firstNoCount = median(openList, closeList);
    grid.setShowRecordCount(true);
    const double full = median(
        [&] {
            grid.setQuery(t.db(), ListSql, {}, "sp");
            grid.fetchAll();
        },
        closeList);
    // With no prepare step, the sorts work on the fully read result left by the last run above;
    // clearSort sits inside the timed work so every run sorts from an unsorted state.
    const double sortNumber = median([&] {
        grid.clearSort();
        grid.sortBy("kcsl", Qt::DescendingOrder);
    });
    const double sortText = median([&] {
        grid.clearSort();
        grid.sortBy("ppgg", Qt::AscendingOrder);
    });
    // Taken after the sorts, so the printed count is the rows the grid ended up holding.
    const int rows = grid.rowCount();

    std::printf("DataGrid over %d goods rows (%s), median of %d runs\n", rows, ListSql, Runs);
    std::printf("  bare SELECT, all rows read:        %8.1f ms\n", bare);
    std::printf("  grid setQuery to first rows shown: %8.1f ms  ratio %.3f  (%d rows read, "
                "record count included)\n",
                first, first / bare, loadedAtFirst);
    std::printf("  the same without the record count: %8.1f ms  ratio %.3f\n", firstNoCount,
                firstNoCount / bare);
    std::printf("  grid setQuery to every row read:   %8.1f ms  ratio %.2f\n", full, full / bare);
    std::printf("  title sort by number (kcsl):       %8.1f ms  ratio %.2f against bare SELECT, "
                "%.2f against bare ORDER BY kcsl (%.1f ms)\n",
                sortNumber, sortNumber / bare, sortNumber / bareByNumber, bareByNumber);
    std::printf("  title sort by text (ppgg):         %8.1f ms  ratio %.2f against bare SELECT, "
                "%.2f against bare ORDER BY ppgg (%.1f ms)\n",
                sortText, sortText / bare, sortText / bareByText, bareByText);
    return 0;
}
