// The automatic backup over a year of a busy shop (1,000,000 ledger rows, 10,000 goods):
//  - the program started to its login window, with the day's copy due and without one due
//    (the copy begins after the login, so both should match), against the quick check a health
//    check at start runs over the same file;
//  - after the login, the main window's event loop while the copy runs: the longest a 5 ms
//    timer waited, against the same window with no copy running;
//  - one automatic backup (copy, check, naming, rotation) against the bare VACUUM INTO.
// Offscreen: build/bin/bench_autobackup_ui [rows]
#include "BenchTiming.h"
#include "TestDb.h"
#include "admin/AutoBackup.h"
#include "admin/Backup.h"
#include "shell/AutoBackupRunner.h"
#include "shell/Startup.h"
#include "shell/TFdl1.h"
#include "shell/TFmain1.h"
#include "widgets/AppContext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

using Bench::median;

quint32 seed = 777;
int rnd(int n)
{
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % quint32(n));
}

constexpr int Goods = 10000;
const char* const Names[] = {"水泥", "河沙", "瓷砖", "PPR管", "电线", "石膏板", "乳胶漆", "防水涂料", "钢筋", "木方"};

// Purchases, sales and movements over a year: 40 %, 50 %, 10 % of the rows.
void fill(Db& db, int rows)
{
    WriteTransaction tx(db);
    Query g(db, "INSERT INTO sp (lb, txm, ppgg, dw, kcsl, kcjg, kcje) VALUES (?,?,?,?,?,?,?)");
    for (int i = 0; i < Goods; ++i)
        g.add(QStringLiteral("建材")).add(QString::number(600000 + i))
            .add(QStringLiteral("%1 %2号").arg(QString::fromUtf8(Names[i % 10])).arg(i)).add(QStringLiteral("个"))
            .add(Decimal4::fromInt(100)).add(Decimal4::fromInt(5)).add(Decimal4::fromInt(500)).exec();
    const QDate first(2026, 1, 1);
    for (const auto& [table, share] : {std::pair{"cgfx", 40}, std::pair{"xsfx", 50}, std::pair{"rkfx", 10}}) {
        Query q(db, QStringLiteral("INSERT INTO %1 (rq, dh, txm, ppgg, dw, sl, jg, je) VALUES (?,?,?,?,?,?,?,?)")
                        .arg(QString::fromLatin1(table)));
        for (int i = 0; i < rows / 100 * share; ++i) {
            const int n = rnd(Goods);
            const Decimal4 sl = Decimal4::fromRaw(qint64(rnd(1000000)) + 10000);
            const Decimal4 jg = Decimal4::fromRaw(qint64(rnd(500000)) + 100);
            q.add(first.addDays(rnd(365)).toString(Qt::ISODate)).add(QStringLiteral("D%1").arg(i))
                .add(QString::number(600000 + n)).add(QStringLiteral("%1 %2号").arg(QString::fromUtf8(Names[n % 10])).arg(n))
                .add(QStringLiteral("个")).add(sl).add(jg).add((sl * jg).round2()).exec();
        }
    }
    tx.commit();
}

template <class T>
T* visibleTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

struct StartFigures
{
    double toLogin = 0;    // start to the login window on screen
    double toMain = 0;     // login accepted to the main window on screen
    double longestGap = 0; // longest wait of a 5 ms timer in the main window's first seconds
    double copyMs = 0;     // the copy after the login, start to end (0: none ran)
};

// One start of the program in `dir`: to the login window, log in, watch the main window's event
// loop while the copy runs (copyDue) or for `watchMs`, then leave with the copy at exit switched off.
StartFigures startOnce(const QString& dir, bool copyDue, int watchMs)
{
    Db db;
    RecordingPrompt prompt;
    SystemClock clock;
    AppContext ctx{db, prompt, clock};
    ctx.setProgramDir(dir);
    StartFigures f;
    QElapsedTimer since;
    QElapsedTimer mainSince;
    QElapsedTimer gap;
    QElapsedTimer copy;
    bool loggedIn = false;
    bool leaving = false;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (gap.isValid())
            f.longestGap = std::max(f.longestGap, gap.nsecsElapsed() / 1e6);
        gap.start();
        if (!loggedIn) {
            if (!visibleTopLevel<TFdl1>())
                return;
            if (f.toLogin == 0)
                f.toLogin = since.nsecsElapsed() / 1e6;
            if (!QApplication::focusWidget())
                return;
            loggedIn = true;
            gap.invalidate();
            auto* names = qobject_cast<QComboBox*>(QApplication::focusWidget());
            if (names)
                names->setCurrentIndex(names->findText(QStringLiteral("系统管理员")));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("888"));
            mainSince.start();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return;
        }
        TFmain1* main = visibleTopLevel<TFmain1>();
        if (!main || leaving)
            return;
        if (f.toMain == 0) {
            f.toMain = mainSince.nsecsElapsed() / 1e6;
            gap.start();
        }
        if (main->autoBackup()->running() && !copy.isValid())
            copy.start();
        if (copyDue ? (!copy.isValid() || main->autoBackup()->running()) : mainSince.elapsed() < watchMs)
            return;
        if (copy.isValid())
            f.copyMs = copy.nsecsElapsed() / 1e6;
        leaving = true;
        QFile ini(QDir(dir).filePath("汇栈.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[autobackup]\nenabled=false\n");
        ini.close();
        prompt.answer(true);
        prompt.answer(false);
        main->close();
    });
    tick.start();
    since.start();
    Startup::run(ctx, {0});
    QFile::remove(QDir(dir).filePath("汇栈.ini"));
    return f;
}

void clearCopies(const QString& folder)
{
    for (const AutoBackup::Copy& c : AutoBackup::copies(folder))
        QFile::remove(c.path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Startup::installChineseEnvironment(app);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    TestDb t;
    QElapsedTimer built;
    built.start();
    fill(t.db(), rows);
    const QString dir = t.dir();
    const QString folder = AutoBackup::read(dir).folder;
    std::printf("%d ledger rows, %d goods: file %.0f MB (filled in %.1f s)\n", rows, Goods,
                QFileInfo(t.path()).size() / 1048576.0, built.elapsed() / 1000.0);

    // The health check's own cost, for comparison: a quick check of the same file.
    const double quick = median([&] { scalar(t.db(), "PRAGMA quick_check"); }, {}, 3);
    t.db().close();

    std::printf("start to login window, 3 starts each (median):\n");
    std::vector<StartFigures> due;
    std::vector<StartFigures> none;
    for (int i = 0; i < 3; ++i) {
        clearCopies(folder);
        due.push_back(startOnce(dir, true, 0));
        none.push_back(startOnce(dir, false, int(due.back().copyMs) + 200)); // the day has its copy
    }
    auto med = [](std::vector<StartFigures> v, double StartFigures::*m) {
        std::sort(v.begin(), v.end(), [m](const StartFigures& a, const StartFigures& b) { return a.*m < b.*m; });
        return v[v.size() / 2].*m;
    };
    std::printf("  copy due:     %8.1f ms   day's copy there: %8.1f ms   difference %+.1f ms\n",
                med(due, &StartFigures::toLogin), med(none, &StartFigures::toLogin),
                med(due, &StartFigures::toLogin) - med(none, &StartFigures::toLogin));
    std::printf("  quick check of the file (the health check's work): %8.1f ms\n", quick);
    std::printf("after the login:\n");
    std::printf("  login to main window:  copy due %8.1f ms   none due %8.1f ms\n", med(due, &StartFigures::toMain),
                med(none, &StartFigures::toMain));
    std::printf("  longest 5 ms timer wait:  while the copy runs %8.1f ms   no copy %8.1f ms\n",
                med(due, &StartFigures::longestGap), med(none, &StartFigures::longestGap));
    std::printf("  the copy in the background (start to end): %8.1f ms\n", med(due, &StartFigures::copyMs));

    // The backup itself against the bare statement, median of 3.
    Db db;
    db.open(t.path());
    const QString bare = QDir(dir).filePath("bare.bak");
    const double vacuum = median([&] { Query(db, "VACUUM INTO ?").add(bare).exec(); },
                                 [&] { QFile::remove(bare); }, 3);
    QFile::remove(bare);
    const AutoBackup::Settings s = AutoBackup::read(dir);
    QDateTime at(QDate(2026, 1, 1), QTime(9, 0));
    const double run = median(
        [&] {
            const AutoBackup::Result r = AutoBackup::run(t.path(), s, at);
            if (!r.ok())
                std::printf("failed: %s\n", qPrintable(r.problem));
        },
        [&] {
            clearCopies(folder);
            at = at.addDays(1);
        },
        3);
    clearCopies(folder);
    const QString written = QDir(dir).filePath("written.bak");
    const double write = median([&] { Backup::writeBackup(db, written); }, [&] { QFile::remove(written); }, 3);
    const double check = median([&] { AutoBackup::verify(written); }, {}, 3);
    std::printf("one automatic backup (median of 3):\n");
    std::printf("  AutoBackup::run %8.1f ms   bare VACUUM INTO %8.1f ms   ratio %.2f\n", run, vacuum, run / vacuum);
    std::printf("    the manual backup (Backup::writeBackup) %8.1f ms (%.2f); integrity check of a copy %8.1f ms (%.2f)\n", write,
                write / vacuum, check, check / vacuum);
    return 0;
}
