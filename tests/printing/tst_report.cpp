/*
 * Exercises the print layer end to end: forms are paginated, filled with slot values and bound
 * rows, and written to PDF by writePdf. Each PDF is then read back through the external pdftotext
 * and pdfinfo tools to check its page count, page size and the text on each page. The helpers in
 * the anonymous namespace wrap those tools and build numbered rows. The test class keeps one
 * temporary directory for all PDFs. initTestCase must run first, because it installs the Chinese
 * font substitutes that the font check and every rendering rely on.
 */
#include "printing/PrintForms.h"
#include "printing/Report.h"
#include "TestDb.h"

#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text of one PDF page as pdftotext reads it.
QString pageText(const QString& pdf, int page)
{
    // Runs pdftotext on one page (-f and -l both set to it) with "-" so the text comes back on
    // standard output. If the process fails or takes longer than 30 seconds, the result is an
    // empty string, so the callers' contains checks fail instead of hanging.
    QProcess p;
    p.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout",
                          pdf, "-"});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPageCount(const QString& pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    // Returns -1 when no "Pages:" line is found, e.g. when pdfinfo could not run, so a page-count
    // comparison fails visibly.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfPageSize(const QString& pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // Captures the "W x H" part of pdfinfo's "Page size:" line in points; the result is an empty
    // string when that line is missing.
    return QRegularExpression("Page size:\\s+([0-9.]+ x [0-9.]+) pts").match(info).captured(1);
}

// Drops every whitespace character, so checks do not depend on how -layout spaces the columns; a
// caption and a value printed apart read as one run.
QString squeeze(QString s) { return s.remove(QRegularExpression("\\s")); }

Print::PrintRows documentLines(int n)
{
    QList<QStringList> rows;
    for (int i = 1; i <= n; ++i)
        rows << QStringList{QStringLiteral("水泥%1号").arg(i, 2, 10, QChar('0')), "袋",
                            QString::number(i), "25.5", QString::number(i * 25.5)};
    // The first list names the fields the form binds to, in the column order of each row.
    return Print::PrintRows::fromTable({"ppgg", "dw", "sl", "jg", "je"}, rows);
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // Must run before any QFont is used in later tests.
        Print::installChineseFontSubstitutes();
        QVERIFY(dir.isValid());
        // Keep the PDFs for a look at the pages.
        if (qEnvironmentVariableIsSet("HUIZHAN_KEEP_OUTPUT")) {
            // Keeps the directory after the run and prints its path, so the files can be found.
            dir.setAutoRemove(false);
            qInfo() << "PDFs in" << dir.path();
        }
    }

    void chineseFamiliesResolveToInstalledFonts()
    {
        QFont song(QStringLiteral("宋体"));
        QFont hei(QStringLiteral("黑体"));
        // The substitutes map the requested family names to installed families. The test expects
        // those fonts on the machine and prints the resolved family on failure.
        QVERIFY2(QFontInfo(song).family().contains("UMing"), qPrintable(QFontInfo(song).family()));
        QVERIFY2(QFontInfo(hei).family().contains("Zen Hei"), qPrintable(QFontInfo(hei).family()));
    }

    void paginate_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // 93 mm sheet: 73 mm inside the margins; the first page holds title and header.
        QTest::newRow("document, one line") << "TFdyxsd1" << 1 << 1;
        QTest::newRow("document, 30 lines") << "TFdyxsd1" << 30 << 4;
        QTest::newRow("purchase document, 26 lines") << "TFdycgd1" << 26 << 3;
        // The same lines leave no room for the taller sales summary: it moves to a fresh sheet.
        QTest::newRow("sales document, 26 lines") << "TFdyxsd1" << 26 << 4;
        QTest::newRow("empty list") << "TFdysp1" << 0 << 1;
        // 41 list rows fill the first page exactly, and a 42nd starts a second page. Together
        // these rows pin the capacity of the list form.
        QTest::newRow("list, one page full") << "TFdysp1" << 41 << 1;
        QTest::newRow("list, one more row") << "TFdysp1" << 42 << 2;
        // A form with no bound rows still yields a single page.
        QTest::newRow("voucher") << "TFdyfkd1" << 0 << 1;
    }
    void paginate()
    {
        QFETCH(QString, form);
        QFETCH(int, rows);
        QFETCH(int, pages);
        const Print::PrintForm f = Print::formByName(form);
        // paginate returns one list of placed bands per page, so its size is the page count.
        const Print::PageLayoutList layout = Print::paginate(f, rows);
        QCOMPARE(layout.size(), pages);

        // Every row once, in order; bands never run into the bottom margin or the footer.
        int expectedRow = 0;
        int titles = 0, summaries = 0;
        // The bottom limit in millimetres from the sheet top. The 0.001 below absorbs
        // floating-point error.
        const qreal bottom = f.paperMm.height() - f.marginsMm.bottom();
        for (int p = 0; p < layout.size(); ++p) {
            int headers = 0;
            for (const Print::PlacedBand& b : layout.at(p)) {
                // Bands are matched by address, so f must be the same object passed to paginate.
                // Detail rows must come 0, 1, 2 … across pages, with no gap and no repeat.
                if (b.band == &f.detail)
                    QCOMPARE(b.row, expectedRow++);
                if (b.band == &f.title)
                    ++titles;
                if (b.band == &f.summary) {
                    ++summaries;
                    // A summary is allowed only on the last page.
                    QCOMPARE(p, layout.size() - 1);
                }
                if (b.band == &f.columnHeader)
                    ++headers;
                QVERIFY(b.topMm + b.band->heightMm <= bottom + 0.001);
            }
            // Each page carries the column header exactly once when the form has one.
            QCOMPARE(headers, f.columnHeader.isPresent() ? 1 : 0);
        }
        QCOMPARE(expectedRow, rows);
        QCOMPARE(titles, f.title.isPresent() ? 1 : 0);
        QCOMPARE(summaries, f.summary.isPresent() ? 1 : 0);
    }

    // A long sales document: every sheet repeats the column header; the title and header values
    // only on the first, the summary only after the last line.
    void longDocumentContinuesOnNextSheets()
    {
        const QString pdf = dir.filePath("xsd.pdf");
        Print::Slots s{{"title", "东方建材销售单"}, {"kh", "李四"}, {"dh", "XSD20261212001"},
                       {"rq", "2026-12-12"}, {"bz", "送货上门"},
                       {"hjdx", Print::amountInCapitals(Decimal4::fromInt(11857), "(大写)", "(退)")},
                       {"hjsl", "465"}, {"hjje", "11857.5"}, {"qkdx", ""}, {"yse", "11857.5"},
                       {"sse", "11857.5"}, {"jsr", "张三"}, {"bz3", "货物当面点清"}, {"bz4", "谢谢惠顾"}};
        QString error;
        QVERIFY2(Print::writePdf(pdf, Print::TFdyxsd1(), s, documentLines(30), &error),
                 qPrintable(error));
        // 241 mm × 72 / 25.4 ≈ 683.1 pt, and 93 mm ≈ 263.6 pt.
        QCOMPARE(pdfPageSize(pdf), QStringLiteral("683 x 264")); // 241 × 93 mm in whole points
        const int pages = pdfPageCount(pdf);
        QCOMPARE(pages, 4);
        QString all;
        for (int p = 1; p <= pages; ++p) {
            // The squeezed pages are joined into all, so later checks see each line once across
            // the whole document.
            const QString text = squeeze(pageText(pdf, p));
            all += text;
            QVERIFY2(text.contains("商品名称") && text.contains("数量") && text.contains("金额"),
                     qPrintable(QString("page %1: %2").arg(p).arg(text)));
            // The title and document number appear only on the first sheet; the summary captions
            // appear only on the last.
            QCOMPARE(text.contains("东方建材销售单"), p == 1);
            QCOMPARE(text.contains("XSD20261212001"), p == 1);
            QCOMPARE(text.contains("合计:"), p == pages);
            QCOMPARE(text.contains("客户签收:"), p == pages);
            QVERIFY(!text.contains("（")); // documents carry no page number
        }
        for (int i = 1; i <= 30; ++i)
            QCOMPARE(all.count(QStringLiteral("水泥%1号").arg(i, 2, 10, QChar('0'))), 1);
        QVERIFY(all.contains("(大写)壹万壹仟捌佰伍拾柒圆整"));
        // The last line precedes the summary in reading order.
        QVERIFY(all.indexOf("水泥30号") < all.indexOf("合计:"));
    }

    void listFooterNumbersEveryPage()
    {
        const QString pdf = dir.filePath("sp.pdf");
        QList<QStringList> rows;
        for (int i = 0; i < 100; ++i)
            rows << QStringList{"水泥", QStringLiteral("00%1").arg(i), "普通硅酸盐水泥", "袋", "20", "22.5"};
        const auto bound = Print::PrintRows::fromTable({"lb", "txm", "ppgg", "dw", "xjpf", "xjls"}, rows);
        QVERIFY(Print::writePdf(pdf, Print::TFdysp1(), {{"title", "东方建材商品资料表"}}, bound));
        const int pages = pdfPageCount(pdf);
        QCOMPARE(pages, 3);
        for (int p = 1; p <= pages; ++p) {
            const QString text = pageText(pdf, p);
            // The squeezed page must end with "（" followed by its own 1-based number, i.e. the
            // page number is the last text on every page.
            QVERIFY2(squeeze(text).endsWith(QStringLiteral("（%1").arg(p)), qPrintable(text));
            QVERIFY(text.contains("批发单价"));
            // The title appears on the first page only, unlike the detail ledger below.
            QCOMPARE(text.contains("东方建材商品资料表"), p == 1);
        }
    }

    void emptyListPrintsTitleHeaderAndZeros()
    {
        const QString pdf = dir.filePath("empty.pdf");
        QVERIFY(Print::writePdf(pdf, Print::TFdykcfx1(),
                                {{"title", "东方建材商品库存表"}, {"kcsl", "0"}, {"kcje", "0.00"}},
                                Print::PrintRows{}));
        QCOMPARE(pdfPageCount(pdf), 1);
        const QString text = squeeze(pageText(pdf, 1));
        QVERIFY(text.contains("东方建材商品库存表"));
        QVERIFY(text.contains("库存数量"));
        // The squeezed footer reads as one run: caption, kcsl "0", kcje "0.00", then the page
        // number "（1".
        QVERIFY2(text.contains("总计00.00（1"), qPrintable(text));
    }

    void wideListIsLandscapeAndTitleOnEveryPageForDetail()
    {
        const QString wide = dir.filePath("kctj.pdf");
        QVERIFY(Print::writePdf(wide, Print::TFdykctj1(), {{"title", "T"}}, Print::PrintRows{}));
        // 842 x 595 is A4 with the width given first, i.e. landscape.
        QCOMPARE(pdfPageSize(wide), QStringLiteral("842 x 595"));
        // The text is not squeezed here, so the regex allows ordinary whitespace or an ideographic
        // space between the two characters.
        QVERIFY(pageText(wide, 1).contains(QRegularExpression("总[\\s　]+计")));

        // The detail ledger carries its title in the page header: on every page.
        const QString pdf = dir.filePath("cgfx.pdf");
        QList<QStringList> rows;
        // 60 identical rows make the ledger run to two pages.
        for (int i = 0; i < 60; ++i)
            rows << QStringList{"2026-12-01", "SN", "水泥", "袋", "1", "2", "2"};
        QVERIFY(Print::writePdf(pdf, Print::TFdycgfx1(), {{"title", "东方建材采购明细表"}},
                                Print::PrintRows::fromTable({"rq", "txm", "ppgg", "dw", "sl", "jg", "je"}, rows)));
        QCOMPARE(pdfPageCount(pdf), 2);
        QVERIFY(pageText(pdf, 2).contains("东方建材采购明细表"));
    }

    void callerSetCaptionsAndRebinding()
    {
        Print::PrintForm f = Print::TFdyfkfx1();
        // A header caption is a slot the caller fills, named "caption." plus the field name.
        QVERIFY(f.slotNames().contains("caption.ghs"));
        f.bindField("ghs", "kh");
        // Rebinding replaces ghs with kh in place: kh keeps the third position in the field list.
        QCOMPARE(f.fieldNames(), (QStringList{"rq", "dh", "kh", "je", "jsr"}));
        const QString pdf = dir.filePath("skfx.pdf");
        const auto rows = Print::PrintRows::fromTable({"rq", "dh", "kh", "je", "jsr"},
                                                      {{"2026-12-12", "XSD1", "王五", "300", "张三"}});
        QVERIFY(Print::writePdf(pdf, f,
                                {{"title", "收款明细表"}, {"caption.ghs", "客户"},
                                 {"caption.je", "收款金额"}, {"je", "300"}},
                                rows));
        const QString text = squeeze(pageText(pdf, 1));
        // The squeezed header holds the two caller captions followed by the form's own fixed
        // caption, in column order.
        QVERIFY2(text.contains("客户收款金额经办人"), qPrintable(text));
        QVERIFY(text.contains("王五"));
        // With caption.ghs set, the text 厂商 must not appear anywhere on the page.
        QVERIFY(!text.contains("厂商"));
    }

    // Every form lays out and prints its fixed captions; no element leaves the printable area.
    void everyFormRenders_data()
    {
        QTest::addColumn<QString>("form");
        // Adds one data row per registered form name, so a new form is checked without editing
        // this test.
        for (const QString& n : Print::formNames())
            QTest::newRow(qPrintable(n)) << n;
    }
    void everyFormRenders()
    {
        QFETCH(QString, form);
        const Print::PrintForm f = Print::formByName(form);
        QCOMPARE(f.name, form);
        // Every row also pins the number of registered forms at 20.
        QCOMPARE(Print::formNames().size(), 20);
        // Element rectangles are in millimetres relative to the printable width and to their band,
        // so x runs from 0 to the printable width and y from 0 to the band height.
        const qreal width = f.printableWidthMm();
        const QList<const Print::Band*> bands{&f.title, &f.pageHeader, &f.columnHeader,
                                              &f.detail, &f.summary, &f.pageFooter};
        for (const Print::Band* b : bands)
            for (const Print::Element& e : b->elements) {
                QVERIFY2(e.mm.left() >= 0 && e.mm.right() <= width + 0.001,
                         qPrintable(QString("%1 %2").arg(e.text).arg(e.mm.right())));
                QVERIFY2(e.mm.top() >= 0 && e.mm.bottom() <= b->heightMm + 0.001,
                         qPrintable(e.text));
            }
        const QString pdf = dir.filePath(form + ".pdf");
        // No rows are bound; the title slot carries the form name, so each PDF can be recognised.
        QVERIFY(Print::writePdf(pdf, f, {{"title", "店名" + form}}, Print::PrintRows{}));
        QVERIFY(squeeze(pageText(pdf, 1)).contains("店名" + form));
    }

    void unwritablePathFails()
    {
        QString error;
        // With default slots and rows, writePdf must return false and name the path in error.
        QVERIFY(!Print::writePdf("/nonexistent-dir/x.pdf", Print::TFdysp1(), {}, {}, &error));
        QVERIFY(error.contains("/nonexistent-dir/x.pdf"));
    }

    void shopTitleAndCapitals()
    {
        TestDb t;
        t.db().exec("UPDATE danwei SET mcdy = '东方建材', bz3 = '脚注一', bz4 = '脚注二'");
        // titleFor puts the shop name from danwei before the given caption.
        QCOMPARE(Print::titleFor(t.db(), "销售单"), QStringLiteral("东方建材销售单"));
        QCOMPARE(Print::shopFooterSlots(t.db()).value("bz4"), QStringLiteral("脚注二"));
        // A negative amount gets the suffix after the capitals; the prefix is whatever the caller
        // passes. Here -10.5 yields 壹拾圆伍角整 between them.
        QCOMPARE(Print::amountInCapitals(*Decimal4::parse("-10.5"), "(大写)", "(退)"),
                 QStringLiteral("(大写)壹拾圆伍角整(退)"));
        // The positive 10.5 gives the same capitals and no suffix.
        QCOMPARE(Print::amountInCapitals(*Decimal4::parse("10.5"), "大写:", "(退)"),
                 QStringLiteral("大写:壹拾圆伍角整"));
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
