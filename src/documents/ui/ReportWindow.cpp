/*
 * Supplies the common frame of the report windows: a top bar where subclasses append buttons,
 * optional legends, and a grid whose status bar holds the sums. Listing runs in two steps, the
 * sums through DocumentReports::sumsOf first and then the rows. A database error in either step
 * gives a warning and false. The sums, kept by field, become the total slots of later prints.
 * openWindow finds or creates a child window, either through the frame or in a loose pointer held
 * by the caller.
 */
#include "documents/ui/ReportWindow.h"

#include "documents/DocumentMessages.h"
#include "documents/DocumentReports.h"
#include "printing/PrintForms.h"
#include "printing/ui/GridPrint.h"
#include "printing/ui/TFdyPreview1.h"
#include "widgets/AppContext.h"
#include "widgets/ChildWindows.h"
#include "widgets/DataGrid.h"
#include "widgets/KeyNav.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

ReportWindow::ReportWindow(AppContext& ctx, const QString& objectName, const QString& caption,
                           QWidget* parent)
    : QWidget(parent), m_ctx(ctx)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // Closing deletes the window, so any QPointer to it becomes null.
    setAttribute(Qt::WA_DeleteOnClose);

    m_top = new QHBoxLayout;
    m_top->addStretch();
    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(m_top);
    m_layout->addWidget(m_grid, 1);
    resize(900, 520);

    m_keys = new KeyNav(this); // Esc closes
}

QPushButton* ReportWindow::addButton(const char* name, const QString& text,
                                     std::function<void()> action)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    // NoFocus keeps keyboard focus in the grid when a button is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    m_top->addWidget(b);
    return b;
}

void ReportWindow::addLegend(const QString& text, const QColor& square)
{
    auto* row = new QHBoxLayout;
    if (square.isValid()) {
        auto* box = new QLabel(this);
        box->setObjectName("legendSquare");
        box->setFixedSize(14, 14);
        box->setAutoFillBackground(true);
        box->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid gray;").arg(square.name()));
        row->addWidget(box);
    }
    auto* label = new QLabel(text, this);
    label->setObjectName("legend");
    row->addWidget(label);
    row->addStretch();
    // Index 0 is the top bar, so the legend goes between the bar and the grid; a later legend goes
    // above an earlier one.
    m_layout->insertLayout(1, row);
}

QStringList ReportWindow::statusTexts() const
{
    return m_grid->statusPanels();
}

void ReportWindow::clearSums(int panels)
{
    m_sums.clear();
    QStringList texts{QStringLiteral("总计")};
    // For example, panels 2 gives "总计", "", "".
    for (int i = 0; i < panels; ++i)
        texts << QString();
    m_grid->setStatusPanels(texts);
}

bool ReportWindow::showList(const ListDescriptor& d, int panels)
{
    // Sums come first; if they fail, the grid keeps its previous rows.
    if (!showSums(d, panels))
        return false;
    if (!m_grid->setList(m_ctx.db(), d)) {
        m_ctx.prompt().warn(DocMsg::operationFailed(m_grid->lastError()), this);
        return false;
    }
    return true;
}

bool ReportWindow::reloadList(int panels)
{
    // With no list set, this returns false without a warning.
    if (!m_grid->rows() || !showSums(m_grid->rows()->list(), panels))
        return false;
    // A reload that returns false with an empty lastError is not treated as a failure.
    if (!m_grid->reload() && !m_grid->lastError().isEmpty()) {
        m_ctx.prompt().warn(DocMsg::operationFailed(m_grid->lastError()), this);
        return false;
    }
    return true;
}

bool ReportWindow::showSums(const ListDescriptor& d, int panels)
{
    QList<Decimal4> sums;
    try {
        sums = DocumentReports::sumsOf(m_ctx.db(), d);
    } catch (const DbError& e) {
        m_ctx.prompt().warn(
            DocMsg::operationFailed(QString::fromUtf8(e.what()).section(u'\n', 0, 0)), this);
        return false;
    }
    m_sums.clear();
    QStringList texts{QStringLiteral("总计")};
    for (int i = 0; i < d.totals.size(); ++i) {
        // If sumsOf returns fewer values than there are totals, value(i) gives a default Decimal4.
        m_sums.insert(d.totals.at(i), sums.value(i));
        texts << sums.value(i).toPlain();
    }
    // For example, one total with panels 4 gives "总计", the sum and three blanks; a panel count
    // below the number of totals adds nothing.
    while (texts.size() < panels + 1)
        texts << QString();
    m_grid->setStatusPanels(texts);
    return true;
}

void ReportWindow::printGrid(const Print::PrintForm& form, const QString& titleWord,
                             Print::Slots values, const QHash<QString, QString>& aliases)
{
    // The form is copied so the aliases do not change the caller's form.
    Print::PrintForm f = form;
    for (auto it = aliases.begin(); it != aliases.end(); ++it)
        f.bindField(it.key(), it.value());
    values.insert(QStringLiteral("title"), Print::titleFor(m_ctx.db(), titleWord));
    // Sums and the title overwrite any caller slot with the same name.
    for (auto it = m_sums.begin(); it != m_sums.end(); ++it)
        values.insert(it.key(), it.value().toPlain());
    const Print::PrintRows rows = Print::gridRows(*m_grid);
    if (m_preview)
        m_preview(f, values, rows);
    else
        Print::showPreview(m_ctx, f, values, rows, this);
}

void ReportWindow::exportGrid(const QString& titleWord)
{
    m_lastExport =
        GridToExcel(m_ctx, *m_grid, Print::titleFor(m_ctx.db(), titleWord), m_exportOptions);
}

void ReportWindow::closeWindow()
{
    // Inside an MDI frame, the subwindow is closed so the frame drops the whole child.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

QWidget* openWindow(QWidget* caller, const QString& key, const std::function<QWidget*()>& create,
                    QPointer<QWidget>& loose)
{
    if (ChildWindows* frame = ChildWindows::of(caller))
        return frame->open(key, create);
    // A missing or hidden loose window is replaced: a hidden one is deleted later and create()
    // runs again.
    if (!loose || !loose->isVisible()) {
        if (loose)
            loose->deleteLater();
        loose = create();
    }
    // If create() returns null, nothing is shown and null is returned.
    if (loose) {
        loose->show();
        loose->raise();
        loose->activateWindow();
    }
    return loose;
}
