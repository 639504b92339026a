// The goods catalogue over 100,000 articles of the sample shop: time from opening TFsp1 to its
// first rows on screen, and title-click sorts on 库存数量, each as a ratio against the bare
// SELECT of the same rows in the same run. Run offscreen:
//   QT_QPA_PLATFORM=offscreen bench_goods_ui [goods]
#include "BenchTiming.h"
#include "TestDb.h"
#include "demo/SampleShop.h"
#include "masterdata/ui/TFsp1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/Prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Bench::bareSelect;
using Bench::median;

void clickTitle(DataGrid& g, const QString& field)
{
    QHeaderView* h = g.view()->horizontalHeader();
    const int c = g.columnOf(field);
    const QPoint at(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int goods = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    TestDb t;
    RecordingPrompt prompt;
    FixedClock clock;
    AppContext ctx(t.db(), prompt, clock);
    Session admin;
    admin.operatorName = QStringLiteral("系统管理员");

    QElapsedTimer fill;
    fill.start();
    SampleShop::Options o;
    o.goods = goods;
    o.days = 0;
    const Outcome r = SampleShop::generate(t.db(), o, admin, clock);
    if (!r.ok) {
        std::printf("sample shop failed: %s\n", qPrintable(r.message));
        return 1;
    }
    std::printf("sample shop of %d goods through the domain operations: %.0f ms\n", goods,
                fill.nsecsElapsed() / 1e6);

    const double bareList = bareSelect(t.db(), "SELECT " + QStringLiteral(
        "id, txm, ppgg, dw, jj, xjpf, xjls, kcsl, kcjg, kcje, slt, jet, ms, bz, lb") +
        " FROM sp ORDER BY ppgg");
    const double bareSort = bareSelect(t.db(), "SELECT id, txm, ppgg, dw, jj, xjpf, xjls, kcsl, "
                                               "kcjg, kcje, slt, jet, ms, bz, lb FROM sp "
                                               "ORDER BY kcsl");

    // Opening: construct, show, first paint of the grid's rows.
    std::unique_ptr<TFsp1> w;
    const double open = median(
        [&] {
            w = std::make_unique<TFsp1>(ctx);
            w->resize(1000, 600);
            w->show();
            w->grid()->view()->viewport()->repaint();
        },
        [&] { w.reset(); });
    const int firstRows = w->grid()->loadedRowCount();

    // A title click on a freshly opened window: the rest of the rows are read first.
    const double sortFresh = median(
        [&] { clickTitle(*w->grid(), "kcsl"); },
        [&] {
            w = std::make_unique<TFsp1>(ctx);
            w->resize(1000, 600);
            w->show();
            w->grid()->view()->viewport()->repaint();
        });
    // Title clicks once every row is in: ascending, then descending alternately.
    w->grid()->fetchAll();
    const double sortLoaded = median([&] {
        clickTitle(*w->grid(), "kcsl");
        w->grid()->view()->viewport()->repaint();
    });

    std::printf("bare SELECT ... ORDER BY ppgg, every value read: %.1f ms\n", bareList);
    std::printf("bare SELECT ... ORDER BY kcsl, every value read: %.1f ms\n", bareSort);
    std::printf("open TFsp1 to first rows painted (%d rows read): %.1f ms  ratio %.3f\n", firstRows,
                open, open / bareList);
    std::printf("title click 库存数量 on a fresh window (rest read first): %.1f ms  ratio %.3f\n",
                sortFresh, sortFresh / bareSort);
    std::printf("title click 库存数量, every row loaded: %.1f ms  ratio %.3f\n", sortLoaded,
                sortLoaded / bareSort);
    return 0;
}
