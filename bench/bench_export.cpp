// Excel export of a long list: our writer (title row, text format, trimming, progress callback)
// against the same cells written with libxlsxwriter alone, in the same run. Memory: each case
// runs in its own process so its peak resident size (ru_maxrss) is its own; 10,000 and 100,000
// rows show whether memory follows the row count.
//
//   bench_export            all cases, a table of times, the ratio and peak memory
//   bench_export ROWS MODE  one case (MODE: ours | bare), prints "seconds peak_kib"

#include "printing/XlsxExport.h"
#include "printing/XlsxWriterLib.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <sys/resource.h>

namespace {

constexpr int Columns = 12;

// A goods-list-like cell: codes with leading zeros, names, units, numbers, dates.
QString cellText(int row, int col)
{
    switch (col % 6) {
    case 0: return QStringLiteral("%1").arg(row, 6, 10, QChar('0'));
    case 1: return QStringLiteral("普通硅酸盐水泥 P.O %1").arg(row % 500);
    case 2: return QStringLiteral("袋");
    case 3: return QString::number(row % 1000) + QStringLiteral(".25");
    case 4: return QStringLiteral("2026-12-%1").arg(row % 28 + 1, 2, 10, QChar('0'));
    default: return QString::number(row * 7 % 100000);
    }
}

long peakKib()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

double runOurs(const QString& path, int rows)
{
    Xlsx::ExportTable t;
    for (int c = 0; c < Columns; ++c)
        t.columns.append({QStringLiteral("列%1").arg(c + 1), false});
    t.rowCount = [rows] { return rows; };
    t.text = cellText;
    int lastSeen = 0;
    QElapsedTimer timer;
    timer.start();
    const Outcome r = Xlsx::write(path, t, [&](int done, int) {
        lastSeen = done;
        return true;
    });
    const double s = timer.nsecsElapsed() / 1e9;
    if (!r.ok || lastSeen != rows)
        qFatal("export failed: %s", qPrintable(r.detail));
    return s;
}

double runBare(const QString& path, int rows)
{
    const Xlsx::WriterLib* x = Xlsx::writerLib();
    if (!x)
        qFatal("libxlsxwriter not loaded");
    QElapsedTimer timer;
    timer.start();
    const QByteArray file = path.toLocal8Bit();
    const QByteArray tmp = QDir::tempPath().toLocal8Bit();
    lxw_workbook_options o{};
    o.constant_memory = LXW_TRUE;
    o.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = x->workbook_new_opt(file.constData(), &o);
    lxw_worksheet* sheet = x->workbook_add_worksheet(book, "Sheet1");
    lxw_format* text = x->workbook_add_format(book);
    x->format_set_num_format_index(text, 49);
    for (int c = 0; c < Columns; ++c)
        x->worksheet_write_string(sheet, 0, c, QStringLiteral("列%1").arg(c + 1).toUtf8().constData(), text);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < Columns; ++c)
            x->worksheet_write_string(sheet, r + 1, c, cellText(r, c).toUtf8().constData(), text);
    if (x->workbook_close(book) != LXW_NO_ERROR)
        qFatal("bare write failed");
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QStringList args = app.arguments();
    if (args.size() == 3) {
        const int rows = args.at(1).toInt();
        const bool ours = args.at(2) == QLatin1String("ours");
        const QString path = dir.filePath("bench.xlsx");
        const double s = ours ? runOurs(path, rows) : runBare(path, rows);
        out << s << ' ' << peakKib() << Qt::endl;
        return 0;
    }

    struct Result { double seconds; long kib; };
    auto child = [&](int rows, const char* mode) {
        QProcess p;
        p.start(app.applicationFilePath(), {QString::number(rows), QString::fromLatin1(mode)});
        p.waitForFinished(-1);
        const QStringList parts = QString::fromUtf8(p.readAllStandardOutput()).split(u' ');
        return Result{parts.value(0).toDouble(), parts.value(1).trimmed().toLong()};
    };
    out << "rows\tcolumns\tours_s\tbare_s\tratio\tours_peak_MiB\tbare_peak_MiB" << Qt::endl;
    for (int rows : {10000, 100000}) {
        // Alternate the order over three rounds and keep the best of each.
        Result ours{1e9, 0}, bare{1e9, 0};
        for (int round = 0; round < 3; ++round) {
            const Result a = child(rows, "ours");
            const Result b = child(rows, "bare");
            ours = {qMin(ours.seconds, a.seconds), qMax(ours.kib, a.kib)};
            bare = {qMin(bare.seconds, b.seconds), qMax(bare.kib, b.kib)};
        }
        out << rows << '\t' << Columns << '\t' << QString::number(ours.seconds, 'f', 3) << '\t'
            << QString::number(bare.seconds, 'f', 3) << '\t'
            << QString::number(ours.seconds / bare.seconds, 'f', 2) << '\t'
            << QString::number(ours.kib / 1024.0, 'f', 1) << '\t'
            << QString::number(bare.kib / 1024.0, 'f', 1) << Qt::endl;
    }
    return 0;
}
