/*
 * A modal preview dialog owns a QPrinter and a QPrintPreviewWidget that paints on it. Whenever the
 * widget needs pages it emits paintRequested, and generate renders the form with its slots and
 * rows through Print::render, showing progress in the status bar. Toolbar buttons and the page's
 * context menu share the same actions; set-up and printing first re-apply the form's page layout.
 * Saving as PDF goes through Print::writePdf, not through the on-screen printer.
 */
#include "printing/ui/TFdyPreview1.h"

#include "widgets/AppContext.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString noPrinterMessage() { return QStringLiteral("找不到打印机，请安装打印机！"); }
} // namespace

TFdyPreview1::TFdyPreview1(AppContext& ctx, const Print::PrintForm& form,
                           const Print::Slots& values, const Print::PrintRows& rows,
                           QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_form(form), m_values(values), m_rows(rows)
{
    // Called before any page is generated, since the updatePreview at the end of the constructor
    // already renders.
    Print::installChineseFontSubstitutes();
    setObjectName("TFdyPreview1");
    setWindowTitle(QStringLiteral("打印预览"));
    setModal(true);
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // QPrinter is not a QObject child of the dialog, so the destructor deletes it itself.
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setDocName(QStringLiteral("打印预览"));
    m_printer->setFullPage(true); // the forms place everything from the paper's edge
    m_printer->setPageLayout(m_form.pageLayout());

    m_preview = new QPrintPreviewWidget(m_printer, this);
    m_preview->setObjectName("preview");
    // paintRequested drives generate; previewChanged refreshes the page panel each time the
    // preview changes.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &TFdyPreview1::generate);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &TFdyPreview1::updatePagePanel);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("toolBar");
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The slot is a generic parameter, so one helper connects any member of the dialog; each
    // action's object name lets it be found by name.
    auto add = [this](const QString& text, const char* name, auto slot) {
        QAction* a = m_toolBar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("首页"), "firstAction", &TFdyPreview1::firstPage);
    add(QStringLiteral("上页"), "previousAction", &TFdyPreview1::previousPage);
    add(QStringLiteral("下页"), "nextAction", &TFdyPreview1::nextPage);
    add(QStringLiteral("尾页"), "lastAction", &TFdyPreview1::lastPage);
    QAction* setupAction = add(QStringLiteral("设置"), "setupAction", &TFdyPreview1::setup);
    QAction* printAction = add(QStringLiteral("打印"), "printAction", &TFdyPreview1::print);

    m_zoomMenu = new QMenu(this);
    m_zoomMenu->setObjectName("zoomMenu");
    m_zoomMenu->addAction(QStringLiteral("缩放—全屏"), m_preview, &QPrintPreviewWidget::fitInView);
    m_zoomMenu->addAction(QStringLiteral("缩放—页宽"), m_preview, &QPrintPreviewWidget::fitToWidth);
    m_zoomMenu->addAction(QStringLiteral("缩放—100%（实际打印效果）"), this,
                          [this] { m_preview->setZoomFactor(1.0); });
    m_zoomMenu->addAction(QStringLiteral("缩放—50%"), this, [this] { m_preview->setZoomFactor(0.5); });
    auto* zoomButton = new QToolButton(m_toolBar);
    zoomButton->setObjectName("zoomButton");
    zoomButton->setText(QStringLiteral("缩放"));
    zoomButton->setMenu(m_zoomMenu);
    zoomButton->setPopupMode(QToolButton::InstantPopup); // drops the menu below itself
    m_toolBar->addWidget(zoomButton);

    // Close rejects the dialog, which ends the exec in showPreview.
    QAction* closeAction = add(QStringLiteral("关闭"), "closeAction", &TFdyPreview1::reject);
    m_toolBar->addSeparator();
    QAction* pdfAction = add(QStringLiteral("存为PDF"), "pdfAction", &TFdyPreview1::askSavePdf);

    m_pageMenu = new QMenu(this);
    m_pageMenu->setObjectName("pageMenu");
    // These are the same QAction objects as on the toolbar, so the context menu triggers the same
    // slots.
    m_pageMenu->addAction(printAction);
    m_pageMenu->addAction(setupAction);
    m_pageMenu->addAction(closeAction);
    m_pageMenu->addSeparator();
    m_pageMenu->addAction(pdfAction);
    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_preview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_pageMenu->popup(m_preview->mapToGlobal(pos)); });

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    auto* first = new QLabel(QStringLiteral("打印预览"), status);
    m_pagePanel = new QLabel(status);
    m_pagePanel->setObjectName("pagePanel");
    m_progress = new QProgressBar(status);
    m_progress->setObjectName("progressBar");
    m_progress->setMaximumWidth(240);
    m_progress->setVisible(false);
    status->addWidget(first);
    status->addWidget(m_pagePanel, 1);
    status->addPermanentWidget(m_progress);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);
    layout->addWidget(status);

    // Actual size first.
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(1.0);
    // updatePreview emits paintRequested, so the pages are generated here at a 1:1 zoom.
    m_preview->updatePreview();
}

TFdyPreview1::~TFdyPreview1()
{
    delete m_preview; // before the printer it paints on
    // Once deleted, the widget is no longer among the dialog's children, so QDialog's own cleanup
    // does not delete it again.
    m_preview = nullptr;
    delete m_printer;
}

void TFdyPreview1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    updatePagePanel();
}

void TFdyPreview1::generate(QPrinter* printer)
{
    // Whatever page layout is set on the printer is replaced by the form's before each render.
    printer->setFullPage(true);
    printer->setPageLayout(m_form.pageLayout());
    // m_pagesMade counts the pages rendered so far; the callback always returns true, so rendering
    // is never cut short from here.
    m_pagesMade = 0;
    m_progress->setValue(0);
    m_progress->setVisible(true);
    Print::render(*printer, m_form, m_values, m_rows, [this](int done, int total) {
        m_pagesMade = done;
        m_progress->setMaximum(total);
        m_progress->setValue(done);
        // Let the bar and the page count repaint between pages; no input meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    m_progress->setVisible(false);
}

int TFdyPreview1::currentPage() const { return m_preview->currentPage(); }

int TFdyPreview1::pageCount() const { return m_preview->pageCount(); }

QString TFdyPreview1::pagePanelText() const { return m_pagePanel->text(); }

void TFdyPreview1::updatePagePanel()
{
    // For example, page 2 of 5 reads " 第 2 页 共 5 页".
    m_pagePanel->setText(QStringLiteral(" 第 %1 页 共 %2 页").arg(currentPage()).arg(pageCount()));
}

void TFdyPreview1::showPage(int page)
{
    // With no pages, nextPage and lastPage ask for page 0 and nothing happens.
    if (page < 1 || page > pageCount())
        return;
    m_preview->setCurrentPage(page);
    updatePagePanel();
}

void TFdyPreview1::firstPage() { showPage(1); }
// Moves are clamped: previousPage on the first page stays on page 1, and nextPage on the last page
// stays on the last.
void TFdyPreview1::previousPage() { showPage(qMax(1, currentPage() - 1)); }
void TFdyPreview1::nextPage() { showPage(qMin(pageCount(), currentPage() + 1)); }
void TFdyPreview1::lastPage() { showPage(pageCount()); }

bool TFdyPreview1::havePrinter()
{
    // Both setup and print stop here, after a warning, when the system lists no printer.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        return true;
    m_ctx.prompt().warn(noPrinterMessage(), this);
    return false;
}

void TFdyPreview1::setup()
{
    if (!havePrinter())
        return;
    QPrintDialog dialog(m_printer, this);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    if (dialog.exec() == QDialog::Accepted) {
        // The form's own paper stays whatever the printer suggests.
        m_printer->setFullPage(true);
        m_printer->setPageLayout(m_form.pageLayout());
        m_preview->updatePreview();
    }
}

void TFdyPreview1::print()
{
    if (!havePrinter())
        return;
    // Any page layout chosen in set-up is overridden by the form's before the preview prints its
    // pages.
    m_printer->setFullPage(true);
    m_printer->setPageLayout(m_form.pageLayout());
    m_preview->print();
}

bool TFdyPreview1::savePdf(const QString& path)
{
    QString error;
    // Renders the form a second time, straight into the file and independent of the preview's
    // pages; any error text is shown to the user.
    if (!Print::writePdf(path, m_form, m_values, m_rows, &error)) {
        m_ctx.prompt().info(error, this);
        return false;
    }
    return true;
}

void TFdyPreview1::askSavePdf()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("存为PDF"), QString(),
                                                QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // The extension is added only when it is missing in any letter case: "a.PDF" stays, "a"
    // becomes "a.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    savePdf(path);
}

namespace Print {
void showPreview(AppContext& ctx, const PrintForm& form, const Slots& values, const PrintRows& rows,
                 QWidget* parent)
{
    // The dialog lives on the stack and exec blocks until it closes, so it is destroyed, printer
    // and all, on return.
    TFdyPreview1 preview(ctx, form, values, rows, parent);
    preview.showMaximized();
    preview.exec();
}
} // namespace Print
