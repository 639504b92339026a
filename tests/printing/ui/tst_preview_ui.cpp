/*
 * Opens the TFdyPreview1 print preview on a sales form with n bound lines. It checks the toolbar,
 * menus, page navigation, zoom, behaviour without a printer, PDF saving and closing. The Fixture
 * builds the context first, then the preview with a title slot and the lines, and shows it. It
 * lets pending events run before any check. trigger reaches actions by their object names.
 */
#include "printing/PrintForms.h"
#include "printing/ui/TFdyPreview1.h"
#include "TestDb.h"
#include "widgets/AppContext.h"

#include <QAction>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {
Print::PrintRows lines(int n)
{
    QList<QStringList> rows;
    // Each line has its own name with quantity 1, price 2 and amount 2.
    for (int i = 1; i <= n; ++i)
        rows << QStringList{QStringLiteral("水泥%1").arg(i), "袋", "1", "2", "2"};
    return Print::PrintRows::fromTable({"ppgg", "dw", "sl", "jg", "je"}, rows);
}
} // namespace

class TestPreview : public QObject
{
    Q_OBJECT
    struct Fixture
    {
        TestDb t;
        RecordingPrompt prompt;
        FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 0))};
        AppContext ctx{t.db(), prompt, clock};
        TFdyPreview1 w;
        explicit Fixture(int rows)
            : w(ctx, Print::TFdyxsd1(), {{"title", "东方建材销售单"}}, lines(rows))
        {
            w.show();
            // Lets queued events run once, so the shown preview is ready before the test reads it.
            QTest::qWait(0);
        }
        void trigger(const char* name) { w.findChild<QAction*>(name)->trigger(); }
    };

private slots:
    void looksAsTheOperatorExpects()
    {
        Fixture f(30);
        QCOMPARE(f.w.windowTitle(), QStringLiteral("打印预览"));
        QVERIFY(f.w.isModal());
        QVERIFY(f.w.windowState() & Qt::WindowMaximized);
        QStringList texts;
        const auto* bar = f.w.findChild<QToolBar*>("toolBar");
        for (QAction* a : bar->actions()) {
            // Only tool buttons with text are kept, so separators and unlabeled widgets drop out.
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)); b && !b->text().isEmpty())
                texts << b->text();
        }
        QCOMPARE(texts.mid(0, 8), (QStringList{"首页", "上页", "下页", "尾页", "设置", "打印", "缩放", "关闭"}));
        QStringList zoom;
        for (QAction* a : f.w.zoomMenu()->actions())
            zoom << a->text();
        QCOMPARE(zoom, (QStringList{"缩放—全屏", "缩放—页宽", "缩放—100%（实际打印效果）", "缩放—50%"}));
        // The preview opens at 100%, i.e. zoom factor 1.0.
        QCOMPARE(f.w.previewWidget()->zoomFactor(), 1.0);
        QStringList context;
        for (QAction* a : f.w.pageMenu()->actions())
            if (!a->isSeparator())
                context << a->text();
        QCOMPARE(context.mid(0, 3), (QStringList{"打印", "设置", "关闭"}));
        // A picture of the window for a look at it.
        if (const QString out = qEnvironmentVariable("HUIZHAN_KEEP_OUTPUT"); !out.isEmpty()) {
            f.w.resize(1280, 800);
            QTest::qWait(50);
            f.w.grab().save(out + "/preview.png");
        }
    }

    void pageMovesStayInRange()
    {
        Fixture f(30);
        // 30 lines on this form fill four pages, as in the report tests' paginate data.
        QCOMPARE(f.w.pageCount(), 4);
        QCOMPARE(f.w.pagePanelText(), QStringLiteral(" 第 1 页 共 4 页"));
        // Moving back from the first page stays on page 1. Going next from the last page, and
        // showPage(9), both stay on page 4.
        f.trigger("previousAction");
        QCOMPARE(f.w.currentPage(), 1);
        f.trigger("nextAction");
        QCOMPARE(f.w.pagePanelText(), QStringLiteral(" 第 2 页 共 4 页"));
        f.trigger("lastAction");
        QCOMPARE(f.w.currentPage(), 4);
        f.trigger("nextAction");
        QCOMPARE(f.w.pagePanelText(), QStringLiteral(" 第 4 页 共 4 页"));
        f.w.showPage(9);
        QCOMPARE(f.w.currentPage(), 4);
        f.trigger("firstAction");
        QCOMPARE(f.w.pagePanelText(), QStringLiteral(" 第 1 页 共 4 页"));
    }

    void zoomEntries()
    {
        Fixture f(3);
        // The indexes follow the menu order checked in looksAsTheOperatorExpects: 3 is 50%, 1 page
        // width, 0 full view, 2 100%.
        f.w.zoomMenu()->actions().at(3)->trigger();
        QCOMPARE(f.w.previewWidget()->zoomFactor(), 0.5);
        f.w.zoomMenu()->actions().at(1)->trigger();
        QCOMPARE(f.w.previewWidget()->zoomMode(), QPrintPreviewWidget::FitToWidth);
        f.w.zoomMenu()->actions().at(0)->trigger();
        QCOMPARE(f.w.previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
        f.w.zoomMenu()->actions().at(2)->trigger();
        QCOMPARE(f.w.previewWidget()->zoomFactor(), 1.0);
    }

    void setupAndPrintWithoutPrinter()
    {
        // The printer-less prompt can only be seen on a machine without printers.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed here");
        Fixture f(1);
        f.trigger("setupAction");
        QCOMPARE(f.prompt.last(), QStringLiteral("找不到打印机，请安装打印机！"));
        QCOMPARE(f.prompt.shown().last().look, Prompt::Look::Warn);
        // Clears the recorded prompts, so the print action must produce the message anew.
        f.prompt.clear();
        f.trigger("printAction");
        QCOMPARE(f.prompt.last(), QStringLiteral("找不到打印机，请安装打印机！"));
    }

    void savesThePagesAsPdf()
    {
        Fixture f(30);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("preview.pdf");
        QVERIFY(f.w.savePdf(pdf));
        QProcess p;
        p.start("pdfinfo", {pdf});
        QVERIFY(p.waitForFinished(30000));
        // The \n after 4 stops a count that merely begins with 4 from matching.
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+4\\n")));
        // An unwritable path returns false and puts the path in the prompt.
        QVERIFY(!f.w.savePdf("/nonexistent-dir/x.pdf"));
        QVERIFY(f.prompt.last().contains("/nonexistent-dir/x.pdf"));
    }

    void escapeAndCloseClose()
    {
        Fixture f(1);
        QTest::keyClick(&f.w, Qt::Key_Escape);
        // Escape hides the window; it is shown again to check closeAction the same way.
        QVERIFY(!f.w.isVisible());
        f.w.show();
        f.trigger("closeAction");
        QVERIFY(!f.w.isVisible());
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview_ui.moc"
