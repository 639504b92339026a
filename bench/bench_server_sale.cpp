// A till's 20-line retail sale (new number, 20 scanned lines, finish with posting) on a
// PostgreSQL server against the same sale on the embedded file, in the same run.
//
//   tests/support/pg_cluster.sh start /tmp/hzpg
//   HUIZHAN_TEST_PG='postgresql://postgres@/?host=/tmp/hzpg' build/bin/bench_server_sale [sales]
//   tests/support/pg_cluster.sh stop /tmp/hzpg
#include "BenchTiming.h"
#include "TestDb.h"
#include "core/Clock.h"
#include "core/Operators.h"
#include "documents/DocumentKind.h"
#include "documents/Documents.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Goods = 2000;
constexpr int Lines = 20;

QString codeOf(int i) { return QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')); }

void fill(Db& db)
{
    WriteTransaction tx(db);
    Query q(db, "INSERT INTO sp (lb, txm, ppgg, dw, jj, xjls, xjpf, kcsl, kcjg, kcje) VALUES (?,?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < Goods; ++i)
        q.add(QStringLiteral("类别%1").arg(i % 40)).add(codeOf(i)).add(QStringLiteral("商品%1").arg(i))
            .add(QStringLiteral("个")).add(Decimal4::fromInt(5)).add(Decimal4::fromInt(8)).add(Decimal4::fromInt(7))
            .add(Decimal4::fromInt(100000)).add(Decimal4::fromInt(5)).add(Decimal4::fromInt(500000)).exec();
    Query(db, "INSERT INTO yg (xm) VALUES ('收银员')").exec();
    tx.commit();
}

void sale(Db& db, const Clock& clock, int n)
{
    const DocumentKind& kind = DocumentKind::retail();
    const Outcome start = startDocument(db, kind, clock);
    if (!start.ok)
        qFatal("start: %s", qPrintable(start.message));
    for (int i = 0; i < Lines; ++i) {
        const auto g = lookupCode(db, kind, codeOf((n * 37 + i * 11) % Goods));
        if (!g || !addLine(db, kind, start.detail, {g->txm, g->ppgg, g->dw, Decimal4::fromInt(1), g->price, g->kcjg}).ok)
            qFatal("line");
    }
    DocumentDraft d;
    d.dh = start.detail;
    d.jsr = QStringLiteral("收银员");
    d.party = QStringLiteral("零售客户");
    Session s;
    s.operatorName = QStringLiteral("收银员");
    const Outcome saved = saveDocument(db, kind, d, SaveAction::Finish, s, clock);
    if (!saved.ok)
        qFatal("save: %s", qPrintable(saved.message));
}

double timeSales(Db& db, int sales)
{
    FixedClock clock;
    int n = 0;
    return Bench::median([&] { sale(db, clock, n++); }, {}, sales);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int sales = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 41;
    if (TestDb::serverBase().isEmpty()) {
        std::fprintf(stderr, "HUIZHAN_TEST_PG names no server: nothing to compare\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("ZRQData1.mdb");
    QString serverName;
    const QString server = TestDb::newServerDatabase(&serverName);
    double ms[2] = {};
    const QString where[2] = {file, server};
    for (int i = 0; i < 2; ++i) {
        if (!Operators::initDatabase(where[i]).ok)
            qFatal("init %s", qPrintable(where[i]));
        Db db;
        if (db.open(where[i]) != Db::OpenResult::Ok)
            qFatal("open");
        fill(db);
        ms[i] = timeSales(db, sales);
    }
    TestDb::dropServerDatabase(serverName);
    std::printf("20-line retail sale, median of %d: file %.2f ms, server %.2f ms, ratio server/file %.2f\n", sales,
                ms[0], ms[1], ms[1] / ms[0]);
    return 0;
}
