// Rows at 100,000 goods, each figure against the bare SQL doing the same work in the same run:
//   - opening the goods catalogue TFsp1 (first rows painted and "记录数：" shown) against the bare
//     first page and the bare count;
//   - a title click on 库存数量 straight after opening against the bare ORDER BY kcsl first page;
//   - a goods picker keystroke that matches nothing, and one of two characters, against the bare
//     LIKE scan;
//   - huizhan-cli list sp against sqlite3's own output of the same rows;
//   - huizhan-cli export sp (the real export path: list, rows, xlsx) peak memory at 10,000 and at
//     100,000 rows.
// Run offscreen, with the built huizhan-cli beside it or named:
//   QT_QPA_PLATFORM=offscreen bench_rows_ui [goods] [path/to/huizhan-cli]
#include "BenchTiming.h"
#include "TestDb.h"
#include "demo/SampleShop.h"
#include "masterdata/ui/PickerGoods.h"
#include "masterdata/ui/PickerPanel.h"
#include "masterdata/ui/TFsp1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Bench::median;

void clickTitle(DataGrid& g, const QString& field)
{
    QHeaderView* h = g.view()->horizontalHeader();
    const int c = g.columnOf(field);
    const QPoint at(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

// Every value of every row read as text; limit > 0 reads only that many.
double bare(const Db& db, const QString& sql, const QVariantList& args = {}, int runs = 5)
{
    return median(
        [&] {
            Query q(db, sql);
            for (const QVariant& a : args)
                q.add(a);
            q.exec();
            const int n = q.raw().record().count();
            qint64 sink = 0;
            while (q.next())
                for (int c = 0; c < n; ++c)
                    sink += q.value(c).toString().size();
            if (sink < 0)
                std::puts("");
        },
        {}, runs);
}

struct Run
{
    double ms = 0;
    long maxRssKb = 0;
    int status = -1;
};

// Runs a program with stdout to /dev/null; wall time and the child's peak memory.
Run runChild(const QString& program, const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        std::vector<QByteArray> bytes;
        bytes.push_back(QFile::encodeName(program));
        for (const QString& a : args)
            bytes.push_back(a.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {t.nsecsElapsed() / 1e6, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

Run medianChild(const QString& program, const QStringList& args, int runs = 3)
{
    std::vector<Run> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(runChild(program, args));
    std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    return all[all.size() / 2];
}

bool fill(Db& db, int goods, FixedClock& clock)
{
    Session admin;
    admin.operatorName = QStringLiteral("系统管理员");
    SampleShop::Options o;
    o.goods = goods;
    o.days = 0;
    const Outcome r = SampleShop::generate(db, o, admin, clock);
    if (!r.ok)
        std::printf("sample shop failed: %s\n", qPrintable(r.message));
    return r.ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int goods = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const QString cli = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QCoreApplication::applicationDirPath() + "/huizhan-cli";
    TestDb t;
    RecordingPrompt prompt;
    FixedClock clock;
    AppContext ctx(t.db(), prompt, clock);
    if (!fill(t.db(), goods, clock))
        return 1;
    std::printf("%d goods\n", goods);

    const QString cols = "txm, ppgg, dw, jj, xjpf, xjls, kcsl, kcjg, kcje, slt, jet, ms, bz, lb, id";
    const double bareFirst = bare(t.db(), "SELECT " + cols + " FROM sp ORDER BY " +
                                              t.db().nameOrder("ppgg") + " LIMIT 200");
    const double bareCount = bare(t.db(), "SELECT COUNT(*) FROM sp");
    const double bareAll = bare(t.db(), "SELECT " + cols + " FROM sp ORDER BY " + t.db().nameOrder("ppgg"));

    std::unique_ptr<TFsp1> w;
    auto openList = [&] {
        w = std::make_unique<TFsp1>(ctx);
        w->resize(1000, 600);
        w->show();
        w->grid()->view()->viewport()->repaint();
    };
    const double open = median(openList, [&] { w.reset(); });
    const QString counter = w->counter()->text();

    const double bareSortFirst = bare(t.db(), "SELECT " + cols + " FROM sp ORDER BY kcsl LIMIT 200");
    const double bareSortAll = bare(t.db(), "SELECT " + cols + " FROM sp ORDER BY kcsl");
    const double sortFresh = median(
        [&] {
            clickTitle(*w->grid(), "kcsl");
            w->grid()->view()->viewport()->repaint();
        },
        openList);
    w.reset();

    // The goods picker's list, as TFsp2 shows it; a keystroke is one search of the box's text.
    QWidget host;
    auto* panel = new PickerPanel(&host, QStringLiteral("录入编码、品名、类别查询"), true);
    auto* list = new GoodsPickerList(ctx, panel, {"txm", "ppgg", "dw", "kcsl", "jj", "ms", "bz", "lb"});
    host.resize(900, 500);
    host.show();
    list->load();
    auto keystroke = [&](const QString& text) {
        return median([&] {
            list->search(text);
            panel->grid()->view()->viewport()->repaint();
        }, [&] { list->search({}); }, 7);
    };
    const QString none = QStringLiteral("没有这种货");
    const double pickNone = keystroke(none);
    const double pickShort = keystroke(QStringLiteral("瓷砖"));
    const int shortRows = panel->grid()->recordCount();
    const QString likeSql = "SELECT id, txm, ppgg, dw, kcsl, jj, ms, bz, lb FROM sp WHERE ppgg LIKE ? "
                            "OR txm LIKE ? OR lb LIKE ?";
    const QString pn = "%" + none + "%";
    const double bareNone = bare(t.db(), likeSql, {pn, pn, pn}, 7);
    const QString ps = QStringLiteral("%瓷砖%");
    const double bareShort = bare(t.db(), likeSql, {ps, ps, ps}, 7);

    std::printf("bare first page (200 rows, name order): %.2f ms; bare COUNT(*): %.2f ms; bare every row: %.1f ms\n",
                bareFirst, bareCount, bareAll);
    std::printf("open TFsp1 to first rows painted, %s: %.1f ms  ratio %.2f to first page + count, %.3f to every row\n",
                qPrintable(counter), open, open / (bareFirst + bareCount), open / bareAll);
    std::printf("bare ORDER BY kcsl: first page %.1f ms, every row %.1f ms\n", bareSortFirst, bareSortAll);
    std::printf("title click 库存数量 on a fresh list: %.1f ms  ratio %.2f to the first page, %.3f to every row\n",
                sortFresh, sortFresh / bareSortFirst, sortFresh / bareSortAll);
    std::printf("picker keystroke matching nothing: %.2f ms (bare LIKE scan %.1f ms, ratio %.3f)\n", pickNone,
                bareNone, pickNone / bareNone);
    std::printf("picker keystroke of two characters (%d rows): %.2f ms (bare LIKE scan %.1f ms, ratio %.3f)\n",
                shortRows, pickShort, bareShort, pickShort / bareShort);

    // The CLI against sqlite3 on the same file, same rows, same order.
    if (!QFileInfo(cli).isExecutable()) {
        std::printf("no huizhan-cli at %s: CLI figures skipped\n", qPrintable(cli));
        return 0;
    }
    const QStringList login{"--db", t.path(), "--user", QStringLiteral("系统管理员"), "--password", "888"};
    const Run list1 = medianChild(cli, login + QStringList{"list", "sp"});
    QStringList spFields;
    {
        Query q(t.db(), "SELECT * FROM sp LIMIT 0");
        q.exec();
        for (int i = 0; i < q.raw().record().count(); ++i)
            spFields << q.raw().record().fieldName(i);
    }
    const Run sq = medianChild("/usr/bin/sqlite3",
                               {"-separator", "\t", t.path(), "SELECT " + spFields.join(", ") + " FROM sp ORDER BY id"});
    std::printf("huizhan-cli list sp: %.0f ms (exit %d); sqlite3 the same rows: %.0f ms; ratio %.2f\n", list1.ms,
                list1.status, sq.ms, list1.ms / sq.ms);

    QTemporaryDir out;
    const Run exp = medianChild(cli, login + QStringList{"export", "sp", "--xlsx", out.filePath("sp.xlsx")}, 1);
    std::printf("huizhan-cli export sp at %d rows: %.0f ms, peak %.1f MiB (exit %d)\n", goods, exp.ms,
                exp.maxRssKb / 1024.0, exp.status);
    // The same at a tenth of the rows, in a second file.
    if (goods >= 10000) {
        TestDb small;
        FixedClock c2;
        if (!fill(small.db(), goods / 10, c2))
            return 1;
        const QStringList login2{"--db", small.path(), "--user", QStringLiteral("系统管理员"), "--password", "888"};
        const Run exp2 = medianChild(cli, login2 + QStringList{"export", "sp", "--xlsx", out.filePath("sp2.xlsx")}, 1);
        std::printf("huizhan-cli export sp at %d rows: %.0f ms, peak %.1f MiB (exit %d); peak ratio %.2f\n",
                    goods / 10, exp2.ms, exp2.maxRssKb / 1024.0, exp2.status,
                    double(exp.maxRssKb) / double(exp2.maxRssKb));
    }
    return 0;
}
