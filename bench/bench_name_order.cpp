// Lists in name order over 100,000 goods of the sample shop: the catalogue's statement, ordered
// by Db::nameOrder("ppgg") (pinyin order through the connection's collation and its index),
// against the bare "ORDER BY ppgg" (code-point order along the plain name index), each reading
// every value of every row, and the time to the first 200 rows (what the catalogue and the goods
// picker show on opening). For reference, the same without the collated index, and the grid's
// in-memory sort by NameOrder::sortKey. Run: bench_name_order [goods]
#include "BenchTiming.h"
#include "TestDb.h"
#include "core/NameOrder.h"
#include "demo/SampleShop.h"
#include "masterdata/Goods.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace
{

using Bench::bareSelect;
using Bench::median;

const QString Columns =
    QStringLiteral("id, txm, ppgg, dw, jj, xjpf, xjls, kcsl, kcjg, kcje, slt, jet, ms, bz, lb");

// The first rows of a statement, every value read: what a grid needs before it paints.
double firstRows(const Db& db, const QString& sql, int rows = 200)
{
    return median([&] {
        Query q(db, sql);
        q.exec();
        qint64 sink = 0;
        for (int i = 0; i < rows && q.next(); ++i)
            for (int c = 0; c < 15; ++c)
                sink += q.value(c).toString().size();
        if (sink < 0)
            std::puts("");
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int goods = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    TestDb t;
    FixedClock clock;
    Session admin;
    admin.operatorName = QStringLiteral("系统管理员");
    SampleShop::Options o;
    o.goods = goods;
    o.days = 0;
    QElapsedTimer fill;
    fill.start();
    if (const Outcome r = SampleShop::generate(t.db(), o, admin, clock); !r.ok) {
        std::printf("sample shop failed: %s\n", qPrintable(r.message));
        return 1;
    }
    std::printf("sample shop of %d goods: %.0f ms\n", goods, fill.nsecsElapsed() / 1e6);

    const QString bareSql = "SELECT " + Columns + " FROM sp ORDER BY ppgg";
    const QString oursSql = Goods::listSql(t.db(), {}, Columns);
    const double bare = bareSelect(t.db(), bareSql);
    const double ours = bareSelect(t.db(), oursSql);
    const double bareFirst = firstRows(t.db(), bareSql);
    const double oursFirst = firstRows(t.db(), oursSql);
    // The grid's title click compares the same way in memory, with one key per name.
    const double keys = median([&] {
        Query q(t.db(), "SELECT ppgg FROM sp");
        q.exec();
        std::vector<QByteArray> k;
        while (q.next())
            k.push_back(NameOrder::sortKey(q.value(0).toString()));
        std::sort(k.begin(), k.end());
    });
    // Without the collated index every statement sorts all rows before its first one.
    QString nameIndex;
    {
        Query q(t.db(), "SELECT name FROM sqlite_master WHERE type = 'index' AND sql LIKE '%COLLATE%'");
        q.exec();
        if (q.next())
            nameIndex = q.value(0).toString();
    }
    t.db().exec("DROP INDEX \"" + nameIndex + "\"");
    const double unindexed = bareSelect(t.db(), oursSql);
    const double unindexedFirst = firstRows(t.db(), oursSql);

    std::printf("%d goods, median of 5 runs, every value of every row read\n", goods);
    std::printf("  bare ORDER BY ppgg (code points):      %8.1f ms\n", bare);
    std::printf("  pinyin order (ours):                   %8.1f ms  ratio %.2f\n", ours,
                ours / bare);
    std::printf("  first 200 rows, bare:                  %8.2f ms\n", bareFirst);
    std::printf("  first 200 rows, pinyin order:          %8.2f ms  ratio %.2f\n", oursFirst,
                oursFirst / bareFirst);
    std::printf(
        "  pinyin order without its index:        %8.1f ms  ratio %.2f; first rows %.1f ms\n",
        unindexed, unindexed / bare, unindexedFirst);
    std::printf("  names sorted by key in memory (grid):  %8.1f ms  ratio %.2f\n", keys,
                keys / bare);
    return 0;
}
