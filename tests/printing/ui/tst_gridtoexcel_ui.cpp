/*
 * Checks GridToExcel, and the binding of grid rows for printing, against a real DataGrid. A query
 * fills the grid, hidden columns and sort order are set, and the export must write an xlsx that
 * mirrors what the grid shows. The export then hands the file's URL to an injected opener.
 * readSheet reads the cells back from the first worksheet inside the zip. The Fixture wires a test
 * database, a recording prompt and a fixed clock into the AppContext through which the exporter
 * reports.
 */
#include "printing/PrintForms.h"
#include "printing/ui/GridPrint.h"
#include "printing/ui/GridToExcel.h"
#include "TestDb.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"

#include <quazip/quazipfile.h>

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
// Cell reference -> text of the first worksheet.
QHash<QString, QString> readSheet(const QString& zip)
{
    // Only text inside <t> elements is collected, so cells stored as numbers would not show up.
    // Each <t> is filed under the r attribute of the last <c> seen.
    QuaZipFile f(zip, "xl/worksheets/sheet1.xml");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QString> cells;
    QXmlStreamReader xml(f.readAll());
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c")
            ref = xml.attributes().value("r").toString();
        else if (xml.isStartElement() && xml.name() == u"t")
            cells[ref] += xml.readElementText();
    }
    return cells;
}
} // namespace

class TestGridToExcel : public QObject
{
    Q_OBJECT
    struct Fixture
    {
        // Members are initialised in declaration order: ctx needs t, prompt and clock above it,
        // and options needs dir.
        TestDb t;
        RecordingPrompt prompt;
        FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5))};
        AppContext ctx{t.db(), prompt, clock};
        DataGrid grid;
        QTemporaryDir dir;
        QList<QUrl> opened;
        bool canOpen = true;
        // The opener records each URL it is handed and returns canOpen, so a test can act as if no
        // application could open the file. The lambda captures this, so the Fixture must stay
        // where it was built.
        GridExportOptions options{dir.path(), [this](const QUrl& u) {
                                      opened << u;
                                      return canOpen;
                                  }};
        void goods(const QString& txm, const QString& ppgg, const char* jj)
        {
            Query(t.db(), "INSERT INTO sp (txm, ppgg, dw, jj) VALUES (?, ?, '袋', ?)")
                .add(txm).add(ppgg).add(*Decimal4::parse(jj)).exec();
        }
    };

private slots:
    void exportsWhatTheGridShows()
    {
        Fixture f;
        f.goods("00123", "  水泥 ", "12.5");
        f.goods("A9", "钢筋", "3");
        f.goods("B7", "砂子", "0.75");
        QVERIFY(f.grid.setQuery(f.t.db(), "SELECT txm, ppgg, jj, dw FROM sp", {}, "sp"));
        // jj is column C of the query. Hiding it must leave C empty in every row while dw stays in
        // D.
        f.grid.setHidden("jj"); // a price the operator may not see
        f.grid.sortBy("txm", Qt::DescendingOrder);

        // Returns the written path, or an empty string on failure with the reason shown in a
        // prompt.
        const QString path = GridToExcel(f.ctx, f.grid, "商品资料表", f.options);
        QVERIFY2(!path.isEmpty(), qPrintable(f.prompt.texts().join('|')));
        // The name is the title followed by the fixed clock's date and time as yyyyMMdd-HHmmss.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("商品资料表-20261212-093005.xlsx"));
        // The file is opened exactly once, by its local-file URL. Since opening succeeded, no
        // prompt is shown.
        QCOMPARE(f.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(f.prompt.texts().isEmpty());

        const auto cells = readSheet(path);
        QCOMPARE(cells.value("A1"), QStringLiteral("编码"));
        QCOMPARE(cells.value("B1"), QStringLiteral("商品名称"));
        QCOMPARE(cells.value("D1"), QStringLiteral("单位"));
        for (int row = 1; row <= 4; ++row)
            QVERIFY(!cells.contains(QStringLiteral("C%1").arg(row)));
        // The grid's order (code descending), texts trimmed, the code kept as text.
        QCOMPARE(cells.value("A2"), QStringLiteral("B7"));
        QCOMPARE(cells.value("A3"), QStringLiteral("A9"));
        // 00123 keeps its leading zeros, which shows it was written as text.
        QCOMPARE(cells.value("A4"), QStringLiteral("00123"));
        QCOMPARE(cells.value("B4"), QStringLiteral("水泥"));
        QVERIFY(!cells.contains("A5"));

        // A second export the same second never overwrites the first.
        const QString again = GridToExcel(f.ctx, f.grid, "商品资料表", f.options);
        QVERIFY(!again.isEmpty() && again != path);
    }

    void nothingToOpenItSaysWhereTheFileIs()
    {
        Fixture f;
        // When the opener refuses, the exporter shows exactly one prompt containing the path.
        f.canOpen = false;
        QVERIFY(f.grid.setQuery(f.t.db(), "SELECT txm, ppgg FROM sp", {}, "sp"));
        const QString path = GridToExcel(f.ctx, f.grid, "商品资料表", f.options);
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(f.prompt.shown().size(), 1);
        QVERIFY(f.prompt.last().contains(path));
        // sp is empty here, so only the two header cells, for txm and ppgg, exist.
        QCOMPARE(readSheet(path).size(), 2); // title row only
    }

    // Printing binds the rows as the grid shows them, in its order.
    void gridRowsForPrinting()
    {
        Fixture f;
        f.goods("00123", "水泥", "12.5");
        f.goods("A9", "钢筋", "3");
        QVERIFY(f.grid.setQuery(f.t.db(), "SELECT txm, ppgg, jj FROM sp", {}, "sp"));
        f.grid.sortBy("txm", Qt::DescendingOrder);
        const Print::PrintRows rows = Print::gridRows(f.grid);
        QCOMPARE(rows.count(), 2);
        // gridRows follows the grid's sorted order: row 0 is A9, not the first row inserted.
        QCOMPARE(rows.text(0, "txm"), QStringLiteral("A9"));
        // Bound values are the grid's display texts.
        QCOMPARE(rows.text(1, "jj"), f.grid.displayText(1, "jj"));
        f.grid.closeResult();
        // previewGrid on a closed grid only prompts, with the same message GridToExcel gives in
        // failuresAreReported.
        Print::previewGrid(f.ctx, f.grid, Print::TFdysp1(), {});
        QCOMPARE(f.prompt.last(), QStringLiteral("数据表未打开，请先查询！"));
    }

    void failuresAreReported()
    {
        Fixture f;
        f.grid.closeResult();
        QVERIFY(GridToExcel(f.ctx, f.grid, "商品资料表", f.options).isEmpty());
        QCOMPARE(f.prompt.last(), QStringLiteral("数据表未打开，请先查询！"));

        QVERIFY(f.grid.setQuery(f.t.db(), "SELECT txm FROM sp", {}, "sp"));
        // A directory that does not exist makes the write fail. The opener is never called, and
        // the grid stays open.
        f.options.directory = "/nonexistent-dir";
        QVERIFY(GridToExcel(f.ctx, f.grid, "商品资料表", f.options).isEmpty());
        QVERIFY(f.prompt.last().startsWith(QStringLiteral("数据导出失败！")));
        QVERIFY(f.opened.isEmpty());
        QVERIFY(f.grid.isOpen()); // the list goes on as before
    }
};

QTEST_MAIN(TestGridToExcel)
#include "tst_gridtoexcel_ui.moc"
