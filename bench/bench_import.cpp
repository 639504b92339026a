// Import of a goods workbook of 50,000 rows: reading the .xlsx, mapping columns by heading and
// inserting in one transaction, against the bare prepared INSERT of the same values in one
// transaction, in the same run.
//
//   bench_import [ROWS]

#include "../tests/admin/XlsxKit.h"
#include "TestDb.h"
#include "admin/Import.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument reads as 0, so the workbook then holds only the heading row and the
    // check below expects 0 imported rows.
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 50000;
    QList<QVariantList> sheet;
    // The heading row comes first; its 14 headings are in the same order as the columns of the
    // bare INSERT below, so both runs write the same values.
    sheet << QVariantList{QString("类别"), QString("编码"), QString("商品名称"), QString("单位"),
                          QString("采购单价"), QString("批发单价"), QString("零售单价"), QString("库存数量"),
                          QString("库存单价"), QString("库存金额"), QString("数量提成"), QString("金额提成"),
                          QString("商品描述"), QString("备注")};
    // The code is a number in the sheet, 6900000000000 + r, so r = 7 gives 6900000000007; quantity
    // r % 100 and amount (r % 100) × 24.5 keep one stock row consistent.
    for (int r = 0; r < rows; ++r)
        sheet << QVariantList{QString("水泥"), 6900000000000.0 + r, QString("普通硅酸盐水泥 P.O %1").arg(r),
                              QString("袋"), 24.5, 28, 30.25, r % 100, 24.5, (r % 100) * 24.5, 0.1, 0.5,
                              QString("描述%1").arg(r % 10), QString()};
    TestDb t;
    const QString file = t.dir() + "/goods.xlsx";
    if (!XlsxKit::write(file, sheet))
        qFatal("cannot write the workbook");

    QElapsedTimer timer;
    timer.start();
    // Timed from reading the file through mapping and inserting; the progress callback does
    // nothing.
    const Outcome r = Import::importWorkbook(t.db(), *Import::target("sp"), file, [](int, int) {});
    const double ours = timer.nsecsElapsed() / 1e9;
    // detail carries the number of rows imported, so a partial import stops the run instead of
    // printing a short time.
    if (!r.ok || r.detail.toInt() != rows)
        qFatal("import failed: %s", qPrintable(r.detail));

    // A second, empty database, so the bare inserts start from the same empty table as the import
    // did.
    TestDb bare;
    timer.restart();
    {
        WriteTransaction tx(bare.db());
        Query q(bare.db(), "INSERT INTO sp (lb, txm, ppgg, dw, jj, xjpf, xjls, kcsl, kcjg, kcje, slt, jet, ms, bz) "
                           "VALUES (:a, :b, :c, :d, :e, :f, :g, :h, :i, :j, :k, :l, :m, :n)");
        // Starts at 1 to skip the heading row.
        for (int i = 1; i < sheet.size(); ++i) {
            const QVariantList& v = sheet.at(i);
            const char* names[] = {":a", ":b", ":c", ":d", ":e", ":f", ":g", ":h", ":i", ":j", ":k", ":l", ":m", ":n"};
            // Column 1 is bound as the integer text of the code (6900000000007.0 gives
            // "6900000000007"); other strings go as they are; every other number is scaled by
            // 10000 to an integer, so 24.5 gives 245000 and a quantity of 42 gives 420000.
            for (int c = 0; c < 14; ++c)
                q.bind(names[c], c == 1 ? QVariant(QString::number(qint64(v.at(c).toDouble())))
                                        : (v.at(c).typeId() == QMetaType::QString ? v.at(c)
                                                                                : QVariant(qint64(v.at(c).toDouble() * 10000))));
            q.exec();
        }
        tx.commit();
    }
    const double base = timer.nsecsElapsed() / 1e9;
    QTextStream(stdout) << QString("rows %1: import %2 s, bare inserts %3 s, ratio %4\n")
                               .arg(rows)
                               .arg(ours, 0, 'f', 2)
                               .arg(base, 0, 'f', 2)
                               .arg(ours / base, 0, 'f', 1);
    return 0;
}
