// The till with 100,000 goods: from a scanned code to the filled line in the retail window
// (offscreen), against the bare SELECT by code in the same run.
//
//   build-*/bench/bench_till [goods]
#include "TestDb.h"
#include "core/Clock.h"
#include "sales/ui/TFtjxsd1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/Prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>

namespace {

QString codeOf(int i) { return QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')); }

void fillCatalogue(Db& db, int goods)
{
    WriteTransaction tx(db);
    Query q(db, "INSERT INTO sp (lb, txm, ppgg, dw, jj, xjls, xjpf, kcsl, kcjg, kcje) VALUES (?,?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < goods; ++i) {
        q.add(QStringLiteral("类别%1").arg(i % 40))
            .add(codeOf(i))
            .add(QStringLiteral("商品%1 规格%2").arg(i).arg(i % 97))
            .add(QStringLiteral("个"))
            .add(Decimal4::fromInt(5 + i % 50))
            .add(Decimal4::fromInt(8 + i % 50))
            .add(Decimal4::fromInt(7 + i % 50))
            .add(Decimal4::fromInt(100))
            .add(Decimal4::fromInt(5 + i % 50))
            .add(Decimal4::fromInt(100 * (5 + i % 50)))
            .exec();
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int goods = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int scans = 400;
    const int linesPerSale = 20;

    TestDb t;
    fillCatalogue(t.db(), goods);
    RecordingPrompt prompt;
    FixedClock clock;
    AppContext ctx(t.db(), prompt, clock);
    ctx.session().operatorName = QStringLiteral("收银员");

    QList<QString> codes;
    QRandomGenerator rng(42);
    for (int i = 0; i < scans; ++i)
        codes << codeOf(int(rng.bounded(goods)));

    // Bare: the one SELECT by code that a scan needs.
    QElapsedTimer timer;
    timer.start();
    qint64 found = 0;
    {
        Query q(t.db(), "SELECT id, txm, ppgg, dw, kcsl, kcjg, xjls FROM sp WHERE txm=?");
        for (const QString& c : codes) {
            q.add(c).exec();
            while (q.next())
                found += q.integer("id") > 0;
        }
    }
    const double bareMs = timer.nsecsElapsed() / 1e6;

    // Bare SQL of a whole scan: the SELECT by code, the INSERT of the line (its own commit, as
    // the window's), and reading the sale's lines back for the grid and the totals.
    timer.restart();
    {
        Query pick(t.db(), "SELECT id, txm, ppgg, dw, kcsl, kcjg, xjls FROM sp WHERE txm=?");
        Query ins(t.db(), "INSERT INTO xsglc (dh, txm, ppgg, dw, sl, jg, je, cbjg, cbje, maoli, bj)"
                          " VALUES (?,?,?,?,?,?,?,?,?,?,'dz')");
        Query lines(t.db(), "SELECT id, txm, ppgg, dw, sl, jg, je FROM xsglc WHERE dh=? AND bj<>'ds' ORDER BY id");
        int n = 0;
        for (const QString& c : codes) {
            const QString dh = QStringLiteral("BENCH%1").arg(n++ / linesPerSale);
            pick.add(c).exec();
            pick.next();
            const Decimal4 price = pick.number("xjls"), cost = pick.number("kcjg");
            ins.add(dh).add(pick.text("txm")).add(pick.text("ppgg")).add(pick.text("dw")).add(Decimal4::fromInt(1))
                .add(price).add(price).add(cost).add(cost).add(price - cost).exec();
            lines.add(dh).exec();
            while (lines.next())
                found += lines.integer("id") > 0;
        }
    }
    const double bareScanMs = timer.nsecsElapsed() / 1e6;
    t.db().exec("DELETE FROM xsglc");

    TFtjxsd1 w(ctx);
    w.show();
    QApplication::setActiveWindow(&w);
    auto* txm = w.findChild<QLineEdit*>("txm");
    auto* sl = w.findChild<QLineEdit*>("sl");
    sl->setText("1");

    // The code arriving whole (a scanner that pastes), the line input filled by the lookup.
    timer.restart();
    for (const QString& c : codes)
        txm->setText(c);
    const double lookupMs = timer.nsecsElapsed() / 1e6;

    // The full scan: the scanner types the code key by key, Enter moves to the quantity, Enter
    // there adds the line (insert, grid reload, totals); a new sale every twenty lines.
    double scanMs = 0;
    int lines = 0;
    for (const QString& c : codes) {
        if (lines == linesPerSale) {
            QTest::keyClick(txm, Qt::Key_F5);
            sl->setText("1"); // a new sale starts with quantity 0
            lines = 0;
        }
        txm->setFocus();
        txm->clear();
        timer.restart();
        QTest::keyClicks(txm, c);
        QTest::keyClick(txm, Qt::Key_Return);
        QTest::keyClick(sl, Qt::Key_Return);
        scanMs += timer.nsecsElapsed() / 1e6;
        ++lines;
    }
    if (!prompt.texts().isEmpty()) {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(prompt.last()));
        return 1;
    }

    std::printf("goods %d, scans %d (found %lld)\n", goods, scans, found);
    std::printf("bare SELECT by code:          %8.3f ms per scan\n", bareMs / scans);
    std::printf("window lookup (whole code):   %8.3f ms per scan  ratio %.1f\n", lookupMs / scans, lookupMs / bareMs);
    std::printf("bare SQL of a whole scan:     %8.3f ms per scan\n", bareScanMs / scans);
    std::printf("typed scan to added line:     %8.3f ms per scan  ratio %.1f (against the whole-scan SQL)\n",
                scanMs / scans, scanMs / bareScanMs);
    return 0;
}
