/*
 * Tests spreadsheet export and the registry of named print and export sources. Files from
 * Xlsx::write are reopened as zips, and readSheet and styleNumFmts parse the sheet and style XML
 * so assertions see each cell's text, type and number format. Sources are registered by name with
 * print and export callbacks, then driven through printToPdf and exportToXlsx against a TestDb,
 * and the PDF is checked with the external pdftotext tool. The CLI cases run the executable named
 * by an environment variable and expect exit code 2 with usage text.
 */
#include "printing/PrintForms.h"
#include "printing/Sources.h"
#include "printing/XlsxExport.h"
#include "TestDb.h"

#include <quazip/quazipfile.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Returns an empty array when the entry cannot be opened, so a missing entry parses as no cells
// rather than failing here.
QByteArray zipEntry(const QString& zip, const QString& entry)
{
    QuaZipFile f(zip, entry);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The worksheet as Excel would read it: cell reference -> (text, style index).
struct Cell
{
    QString text;
    QString type;
    int style = 0;
};
// Keys cells by their r attribute. Text from every t element after a c start is appended to the
// latest reference, which covers inline strings split into runs. Shared-string cells are not
// resolved, so only inline text appears, and a missing s attribute reads as style 0.
QHash<QString, Cell> readSheet(const QString& zip)
{
    QHash<QString, Cell> cells;
    QXmlStreamReader xml(zipEntry(zip, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            ref = xml.attributes().value("r").toString();
            cells[ref].type = xml.attributes().value("t").toString();
            cells[ref].style = xml.attributes().value("s").toInt();
        } else if (xml.isStartElement() && xml.name() == u"t") {
            cells[ref].text += xml.readElementText();
        }
    }
    return cells;
}

// Number formats by style index (cellXfs order) from styles.xml: "@" is id 49.
QList<int> styleNumFmts(const QString& zip)
{
    QList<int> ids;
    QXmlStreamReader xml(zipEntry(zip, "xl/styles.xml"));
    // The flag keeps xf elements from other style lists out, so list positions match the s index
    // that cells use.
    bool inXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"cellXfs")
            inXfs = true;
        else if (xml.isEndElement() && xml.name() == u"cellXfs")
            inXfs = false;
        else if (inXfs && xml.isStartElement() && xml.name() == u"xf")
            ids << xml.attributes().value("numFmtId").toInt();
    }
    return ids;
}

// Each code has spaces around it to check trimming, and the third column is flagged true, which
// the tests treat as hidden.
Xlsx::ExportTable goods(int rows)
{
    QList<QStringList> data;
    for (int i = 0; i < rows; ++i)
        data << QStringList{QStringLiteral("  00123 "), "水泥", "12.50", "袋"};
    return Xlsx::ExportTable::fromRows(
        {{"编码", false}, {"商品名称", false}, {"库存单价", true}, {"单位", false}}, data);
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void contentRules()
    {
        const QString path = dir.filePath("sp.xlsx");
        QList<int> seen;
        // Three rows produce exactly one progress call reporting 3 of 3, and returning true lets
        // the write continue.
        const Outcome r = Xlsx::write(path, goods(3), [&](int done, int total) {
            seen << done << total;
            return true;
        });
        QVERIFY2(r.ok, qPrintable(r.detail));
        QCOMPARE(r.detail, path);
        QCOMPARE(seen, (QList<int>{3, 3}));

        const auto cells = readSheet(path);
        // Title row holds the visible captions at their grid positions; the hidden third
        // column stays empty in every row.
        QCOMPARE(cells.value("A1").text, QStringLiteral("编码"));
        QCOMPARE(cells.value("B1").text, QStringLiteral("商品名称"));
        QCOMPARE(cells.value("D1").text, QStringLiteral("单位"));
        // Rows 1 through 4 are the title and three data rows, and column C must have no cell in
        // any of them.
        for (int row = 1; row <= 4; ++row)
            QVERIFY2(!cells.contains(QStringLiteral("C%1").arg(row)), qPrintable(QString::number(row)));
        // Codes stay text, trimmed, as strings with the "@" format.
        const QList<int> fmts = styleNumFmts(path);
        for (int row = 2; row <= 4; ++row) {
            const Cell c = cells.value(QStringLiteral("A%1").arg(row));
            QCOMPARE(c.text, QStringLiteral("00123"));
            QCOMPARE(c.type, QStringLiteral("inlineStr"));
            // The style index must exist in cellXfs and point at number format 49.
            QVERIFY(c.style < fmts.size());
            QCOMPARE(fmts.at(c.style), 49);
        }
        QVERIFY(!cells.contains("A5"));
        // Whole used columns are text-formatted, the hidden one is not touched.
        const QString sheet = QString::fromUtf8(zipEntry(path, "xl/worksheets/sheet1.xml"));
        // Column 1 gets a col element carrying a style, while column 3 gets none at all.
        QVERIFY(sheet.contains(QRegularExpression("<col min=\"1\" max=\"1\"[^>]*style=")));
        QVERIFY(!sheet.contains(QRegularExpression("<col min=\"3\" max=\"3\"")));
    }

    void emptyResultGivesTitleRowOnly()
    {
        const QString path = dir.filePath("empty.xlsx");
        QVERIFY(Xlsx::write(path, goods(0)).ok);
        const auto cells = readSheet(path);
        // Only A1, B1 and D1 exist: the three visible captions, with no data rows and nothing for
        // hidden column C.
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells.value("D1").text, QStringLiteral("单位"));
    }

    void rowsKeepTheirOrderAndStopKeepsRowsSoFar()
    {
        QList<QStringList> data;
        for (int i = 0; i < 1000; ++i)
            data << QStringList{QString::number(999 - i)};
        const auto table = Xlsx::ExportTable::fromRows({{"n", false}}, data);
        const QString path = dir.filePath("stopped.xlsx");
        // Values run from 999 down to 0. The callback returns false once done reaches 512, so 512
        // data rows remain in A2 to A513, and the last of them is 999 minus 511, which is 488. The
        // write still reports failure with the fixed export message, and the partial file stays
        // readable.
        const Outcome r = Xlsx::write(path, table, [](int done, int) { return done < 512; });
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("数据导出失败！"));
        const auto cells = readSheet(path);
        QCOMPARE(cells.value("A2").text, QStringLiteral("999"));
        QCOMPARE(cells.value("A513").text, QStringLiteral("488"));
        QVERIFY(!cells.contains("A514"));
    }

    void unwritablePathFails()
    {
        // The parent directory does not exist, so the write fails and the detail names the path.
        const Outcome r = Xlsx::write("/nonexistent-dir/x.xlsx", goods(1));
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("数据导出失败！"));
        QVERIFY(r.detail.contains("/nonexistent-dir/x.xlsx"));
    }

    // The machinery behind `print … --pdf` and `export … --xlsx`: a source registered here.
    void sourcesPrintAndExport()
    {
        TestDb t;
        t.db().exec("UPDATE danwei SET mcdy = '东方建材'");
        Query(t.db(), "INSERT INTO yg (xm, xb, dh, dz) VALUES (?, ?, ?, ?)")
            .add("张三").add("男").add("0123").add("北京路1号").exec();
        QStringList seenArgs;
        // The lambda captures seenArgs by reference, so it must only run while this test is
        // active. With --refuse it returns a refusal before touching the job. Otherwise it records
        // the arguments, picks a form and fills rows from yg in id order.
        Print::registerPrintSource("test-yg", [&](Print::SourceRequest& req, Print::PrintJob* job) {
            if (req.takeFlag("--refuse"))
                return Outcome::refused("没有可打印的数据！");
            seenArgs = req.args;
            job->form = Print::formByName("TFdyyg1");
            job->values.insert("title", Print::titleFor(req.db, "员工资料表"));
            QList<QStringList> rows;
            Query q(req.db, "SELECT xm, xb, dh, dz FROM yg ORDER BY id");
            q.exec();
            while (q.next())
                rows << QStringList{q.text("xm"), q.text("xb"), q.text("dh"), q.text("dz")};
            job->rows = Print::PrintRows::fromTable({"xm", "xb", "dh", "dz"}, rows);
            return Outcome::done();
        });
        Print::registerExportSource("test-yg", [](Print::SourceRequest& req, Print::ExportJob* job) {
            job->title = "员工资料表";
            Query q(req.db, "SELECT xm, dh FROM yg ORDER BY id");
            q.exec();
            QList<QStringList> rows;
            while (q.next())
                rows << QStringList{q.text("xm"), q.text("dh")};
            job->table = Xlsx::ExportTable::fromRows({{"姓名", false}, {"电话", false}}, rows);
            return Outcome::done();
        });
        QVERIFY(Print::printSourceKinds().contains("test-yg"));

        Session who;
        FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        // The argument list has no --refuse, so the recorded args must match it exactly.
        Print::SourceRequest req{t.db(), who, clock, {"extra", "--x", "1"}};
        const QString pdf = dir.filePath("yg.pdf");
        const Outcome printed = Print::printToPdf("test-yg", req, pdf);
        QVERIFY2(printed.ok, qPrintable(printed.message));
        QCOMPARE(seenArgs, (QStringList{"extra", "--x", "1"}));
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        // The title joins the unit name set in danwei with the report title, so both appear as one
        // run in the extracted text.
        QVERIFY(out.contains("东方建材员工资料表"));
        QVERIFY(out.contains("北京路1号"));

        Print::SourceRequest refused{t.db(), who, clock, {"--refuse"}};
        const Outcome no = Print::printToPdf("test-yg", refused, dir.filePath("no.pdf"));
        QVERIFY(!no.ok);
        QCOMPARE(no.message, QStringLiteral("没有可打印的数据！"));
        // A refused source must leave no output file behind.
        QVERIFY(!QFile::exists(dir.filePath("no.pdf")));

        Print::SourceRequest unknown{t.db(), who, clock, {}};
        // An unregistered kind gives usage text rather than the generic failure message.
        QVERIFY(Print::printToPdf("nothing-here", unknown, pdf).message.startsWith("usage:"));

        Print::SourceRequest ex{t.db(), who, clock, {}};
        const QString xlsx = dir.filePath("yg.xlsx");
        QVERIFY(Print::exportToXlsx("test-yg", ex, xlsx).ok);
        // B2 is the first employee's phone, and the leading zero survives as cell text.
        QCOMPARE(readSheet(xlsx).value("B2").text, QStringLiteral("0123"));
    }

    void readTableForSources()
    {
        TestDb t;
        Query(t.db(), "INSERT INTO sp (txm, ppgg, jj, kcsl) VALUES (?, ?, ?, ?)")
            .add("00123").add("水泥").add(*Decimal4::parse("12.5")).add(*Decimal4::parse("-3")).exec();
        // Column titles come from the field names and the sp argument, and decimals come back
        // without trailing zeros, as 12.5 and -3.
        const Print::TextTable table =
            Print::readTable(t.db(), "SELECT txm, ppgg, jj, kcsl FROM sp WHERE txm = ?", {"00123"}, "sp");
        QCOMPARE(table.titles, (QStringList{"编码", "商品名称", "采购单价", "库存数量"}));
        QCOMPARE(table.rows, (QList<QStringList>{{"00123", "水泥", "12.5", "-3"}}));
        QCOMPARE(table.printRows().text(0, "jj"), QStringLiteral("12.5"));
        // Hiding jj marks only index 2 hidden, and the columns keep their positions.
        const Xlsx::ExportTable ex = table.exportTable({"jj"});
        QVERIFY(ex.columns.at(2).hidden);
        QVERIFY(!ex.columns.at(3).hidden);
        QCOMPARE(ex.text(0, 0), QStringLiteral("00123"));
    }

    void cliUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("print without --pdf") << QStringList{"print", "list", "sp"};
        QTest::newRow("print unknown source") << QStringList{"print", "nowhere", "--pdf", "x.pdf"};
        QTest::newRow("export without --xlsx") << QStringList{"export", "report", "stock"};
    }
    void cliUsage()
    {
        QFETCH(QStringList, args);
        REQUIRE_CLI();
        TestDb t;
        // Closes this connection so the CLI opens the database file on its own.
        t.db().close();
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(qEnvironmentVariable("HUIZHAN_CLI"),
                QStringList{"--db", t.path(), "--user", "系统管理员", "--password", "888"} + args);
        QVERIFY(p.waitForFinished(30000));
        // Each argument set is a usage error, giving exit code 2 and usage text on standard error.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("usage:"));
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
