// The health check at start over a year of a busy shop (1,000,000 ledger rows, as many document
// lines, 100,000 documents, 10,000 goods), against bare SQLite doing the same check and against
// reading the file whole, in the same run. build/bin/bench_health [ledger rows]
// With HUIZHAN_TEST_PG naming a server, the same shop on the server: the check's read-through
// against the bare SELECT * of every table read by the client.
#include "BenchTiming.h"
#include "TestDb.h"
#include "admin/HealthCheck.h"
#include "core/NameOrder.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace {

using Bench::median;

// A fixed seed gives the same shop on every run.
quint32 seed = 1818;
int rnd(int n)
{
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % quint32(n));
}

constexpr int Goods = 10000;
// Each document gets this many lines, and each line its own ledger row, so lines equal ledger rows
// and documents are a tenth of them.
constexpr int LinesPerDocument = 10;

const char* const Names[] = {"水泥", "河沙", "瓷砖", "PPR管", "电线", "石膏板", "乳胶漆", "防水涂料", "钢筋", "木方"};
const char* const Units[] = {"袋", "吨", "片", "米", "卷", "张", "桶", "根", "个"};

// Purchases, sales and movements over a year (40 %, 50 %, 10 % of the rows): each document's
// header, its lines and their ledger rows, as finishing documents leaves them.
void fill(Db& db, int ledgerRows)
{
    WriteTransaction tx(db);
    Query g(db, "INSERT INTO sp (lb, txm, ppgg, dw, jj, xjpf, xjls, kcsl, kcjg, kcje) VALUES (?,?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < Goods; ++i)
        g.add(QStringLiteral("类别%1").arg(i % 40)).add(QString::number(600000 + i))
            .add(QStringLiteral("%1 %2号").arg(QString::fromUtf8(Names[i % 10])).arg(i))
            .add(QString::fromUtf8(Units[i % 9])).add(Decimal4::fromInt(10)).add(Decimal4::fromInt(12))
            .add(Decimal4::fromInt(15)).add(Decimal4::fromInt(100)).add(Decimal4::fromInt(10))
            .add(Decimal4::fromInt(1000)).exec();
    const QDate first(2026, 1, 1);
    // One document family: the header, line and ledger table names, the prefix of its document
    // numbers, and its share of the ledger rows in percent.
    struct Family { const char* header; const char* lines; const char* ledger; const char* prefix; int share; };
    for (const Family& f : {Family{"cgglz", "cgglc", "cgfx", "CGD", 40}, Family{"xsglz", "xsglc", "xsfx", "XSD", 50},
                            Family{"rkglz", "rkglc", "rkfx", "YDD", 10}}) {
        Query h(db, QStringLiteral("INSERT INTO %1 (dh, rq, kdrq, hjsl, hjje, jsr, zhidan, shbj) VALUES (?,?,?,?,?,?,?,?)")
                        .arg(QLatin1String(f.header)));
        Query l(db, QStringLiteral("INSERT INTO %1 (dh, txm, ppgg, dw, sl, jg, je, bj) VALUES (?,?,?,?,?,?,?,?)")
                        .arg(QLatin1String(f.lines)));
        Query r(db, QStringLiteral("INSERT INTO %1 (rq, dh, txm, ppgg, dw, sl, jg, je, jsr) VALUES (?,?,?,?,?,?,?,?,?)")
                        .arg(QLatin1String(f.ledger)));
        // With 1,000,000 ledger rows: 1,000,000/100*40/10 = 40,000 purchase documents, 50,000
        // sales and 10,000 movements, so 100,000 in all. The integer division makes fewer than 100
        // rows give no documents.
        const int documents = ledgerRows / 100 * f.share / LinesPerDocument;
        for (int d = 0; d < documents; ++d) {
            // Prefix plus an eight-digit zero-padded index, for example document 42 of sales
            // becomes XSD00000042.
            const QString dh = QStringLiteral("%1%2").arg(QLatin1String(f.prefix)).arg(d, 8, 10, QChar(u'0'));
            // Spreads a family's documents evenly over the year: with 40,000 documents, document
            // 20,000 falls on day 20,000*365/40,000 = 182.
            const QString rq = first.addDays(d * 365 / documents).toString(Qt::ISODate);
            const QString jsr = QStringLiteral("员工%1").arg(rnd(12));
            Decimal4 total;
            for (int i = 0; i < LinesPerDocument; ++i) {
                const int n = rnd(Goods);
                const Decimal4 sl = Decimal4::fromRaw(qint64(rnd(1000000)) + 10000);
                const Decimal4 jg = Decimal4::fromRaw(qint64(rnd(500000)) + 100);
                // The rounded amount is written both to the line and to its ledger row, and summed
                // into the header's total.
                const Decimal4 je = (sl * jg).round2();
                total = total + je;
                const QString name = QStringLiteral("%1 %2号").arg(QString::fromUtf8(Names[n % 10])).arg(n);
                l.add(dh).add(QString::number(600000 + n)).add(name).add(QString::fromUtf8(Units[n % 9]))
                    .add(sl).add(jg).add(je).add(QStringLiteral("1")).exec();
                r.add(rq).add(dh).add(QString::number(600000 + n)).add(name).add(QString::fromUtf8(Units[n % 9]))
                    .add(sl).add(jg).add(je).add(jsr).exec();
            }
            // The header is inserted last because its total is only known after the lines; hjsl
            // gets the line count, not the sum of quantities.
            h.add(dh).add(rq).add(rq).add(Decimal4::fromInt(LinesPerDocument)).add(total).add(jsr)
                .add(QStringLiteral("系统管理员")).add(QStringLiteral("已审核")).exec();
        }
    }
    tx.commit();
}

// Adapts NameOrder to the collation callback signature sqlite3 expects; the user-data pointer is
// ignored.
int compareNames(void*, int n1, const void* s1, int n2, const void* s2)
{
    return NameOrder::compareUtf8(static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2);
}

// PRAGMA quick_check on a plain read-only connection (with the collation the schema names),
// nothing else.
double bareQuickCheck(const QString& path)
{
    // Opening and closing the connection are inside the timed work, so every run starts cold at
    // the connection level and only the page cache is warm.
    return median([&] {
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        // The schema names the hanzi collation, so the plain connection registers it just as the
        // program's connection has it.
        sqlite3_create_collation_v2(h, "hanzi", SQLITE_UTF8, nullptr, compareNames, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "PRAGMA quick_check", -1, &st, nullptr);
        // Counts as passing only when the first row is the text "ok"; any other answer prints a
        // note, but the time is kept.
        const bool ok = sqlite3_step(st) == SQLITE_ROW &&
                        qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        sqlite3_finalize(st);
        sqlite3_close(h);
        if (!ok)
            std::puts("bare quick_check did not say ok");
    });
}

// Every byte of the file read once, 1 MiB at a time.
double bareRead(const QString& path)
{
    return median([&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // One reusable 1 MiB buffer; its contents are never looked at, only the byte counts.
        QByteArray block(1 << 20, Qt::Uninitialized);
        qint64 sum = 0;
        // The loop ends when read returns 0 at end of file; a negative return, an error, also
        // stops it, and the short total is then reported below.
        while (const qint64 n = f.read(block.data(), block.size()))
            if (n < 0)
                break;
            else
                sum += n;
        if (sum != f.size())
            std::puts("short read");
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    TestDb t;
    QElapsedTimer filling;
    filling.start();
    fill(t.db(), rows);
    std::printf("%s: %d ledger rows, as many document lines, %d documents, %d goods (filled in %.1f s)\n",
                t.onServer() ? "server" : "file", rows, rows / LinesPerDocument, Goods, filling.elapsed() / 1000.0);

    const QString where = t.path();
    // HealthCheck::check is handed the same path the test database reports; any state but Sound
    // prints a note, and that run still counts in the median.
    const double ours = median([&] {
        if (HealthCheck::check(where).state != HealthCheck::State::Sound)
            std::puts("the check did not find the database sound");
    });
    // Each run opens a fresh Db, which is destroyed at the end of the lambda, so only the opening
    // is measured.
    const double open = median([&] {
        Db db;
        if (db.open(where) != Db::OpenResult::Ok)
            std::puts("open failed");
    });
    // On a server there is no file to check or read, so the baseline becomes the sum of each
    // table's own median full SELECT.
    if (t.onServer()) {
        double bare = 0;
        for (const Schema::Table& table : Schema::tables())
            bare += Bench::bareSelect(t.db(), QStringLiteral("SELECT * FROM %1").arg(table.name));
        std::printf("  health check (read-through on the server): %8.1f ms\n", ours);
        std::printf("  bare SELECT * of every table, read by the client: %8.1f ms  ratio %.2f\n", bare, ours / bare);
        std::printf("  for reference, opening the database:        %8.1f ms\n", open);
        return 0;
    }
    // Folds any write-ahead log into the main file, so the file size below and the bare checks
    // over the file alone cover every row.
    t.db().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const double size = QFileInfo(where).size() / 1048576.0;
    // Both baselines run after the checkpoint over the same file, so the page cache is warm for
    // all three measurements.
    const double quick = bareQuickCheck(where);
    const double read = bareRead(where);
    std::printf("  file of %.0f MiB, warm page cache, median of 5 runs\n", size);
    std::printf("  HealthCheck::check:          %8.1f ms\n", ours);
    std::printf("  bare PRAGMA quick_check:     %8.1f ms  ratio %.2f\n", quick, ours / quick);
    std::printf("  bare read of the whole file: %8.1f ms  ratio %.2f\n", read, ours / read);
    std::printf("  for reference, opening it:   %8.1f ms\n", open);
    return 0;
}
