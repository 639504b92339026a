/*
 * Holds the base of the master-data list windows. It builds the record counter, a button bar wired
 * by index to pure virtual slots, the grid and an empty context menu. It gives subclasses guards
 * (requireOpen, requireRow), reload with reselection, and the delete, print and export flows.
 * Subclasses supply the slot bodies and can fill the context menu and the body row.
 */
#include "masterdata/ui/MasterListWindow.h"
#include "core/Messages.h"

#include "core/Outcome.h"
#include "masterdata/MasterData.h"
#include "masterdata/MasterLists.h"
#include "printing/PrintForms.h"
#include "printing/ui/GridPrint.h"
#include "printing/ui/GridToExcel.h"
#include "printing/ui/TFdyPreview1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/KeyNav.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

MasterListWindow::MasterListWindow(AppContext& ctx, const QString& objectName,
                                   const QString& caption, QWidget* parent)
    : QWidget(parent), m_ctx(ctx)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // Closing the window destroys it.
    setAttribute(Qt::WA_DeleteOnClose);

    m_counter = new QLabel(QStringLiteral("记录数：0"), this);
    m_counter->setObjectName("HJ");
    m_counter->setMinimumWidth(140);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_counter);
    bar->addStretch();
    // buttons and handlers are matched by index, so both lists must keep the same length and
    // order. For example, index 3 pairs SB66 删除 with deleteRecord.
    const QList<QPair<const char*, QString>> buttons{
        {"SB33", "导入"}, {"SB44", "新增"}, {"SB55", "修改"}, {"SB66", "删除"},
        {"SB77", "查询"}, {"SB88", "打印"}, {"SB99", "导出"}, {"SB100", "关闭"}};
    const QList<void (MasterListWindow::*)()> handlers{
        &MasterListWindow::importRecords, &MasterListWindow::addRecord,
        &MasterListWindow::editRecord,    &MasterListWindow::deleteRecord,
        &MasterListWindow::queryRecords,  &MasterListWindow::printList,
        &MasterListWindow::exportList,    &MasterListWindow::closeWindow};
    for (int i = 0; i < buttons.size(); ++i) {
        auto* b = new QPushButton(buttons.at(i).second, this);
        b->setObjectName(QString::fromLatin1(buttons.at(i).first));
        b->setAutoDefault(false);
        // With NoFocus on the buttons, keyboard focus stays with the grid.
        b->setFocusPolicy(Qt::NoFocus);
        const auto handler = handlers.at(i);
        // Calling through a pointer to member dispatches virtually, so the subclass override runs.
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        bar->addWidget(b);
    }

    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setStatusBarVisible(false);
    // The counter is refreshed both when the record count changes and after a reload.
    connect(m_grid, &DataGrid::recordCountChanged, this, &MasterListWindow::updateCounter);
    connect(m_grid, &DataGrid::reloaded, this, &MasterListWindow::updateCounter);
    // A double-click runs the same edit flow as 修改.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { editRecord(); });

    m_menu = new QMenu(this);
    // The menu starts empty; subclasses add their actions through contextMenu().
    connect(m_grid, &DataGrid::contextMenuRequested, this,
            [this](int, const QPoint& at) { m_menu->popup(at); });

    // m_body is kept so that subclasses can insert a panel to the left of the grid.
    m_body = new QHBoxLayout;
    m_body->addWidget(m_grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(m_body, 1);
    resize(900, 520);

    new KeyNav(this); // Esc closes
}

void MasterListWindow::closeWindow()
{
    // Inside an MDI subwindow the frame is closed, so the frame does not stay behind empty.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool MasterListWindow::requireOpen()
{
    if (m_grid->isOpen())
        return true;
    m_ctx.prompt().warn(CommonMsg::ListNotOpen, this);
    return false;
}

bool MasterListWindow::requireRow(const QString& message)
{
    if (!requireOpen())
        return false;
    // Refused when the list is empty or no row is current.
    if (m_grid->recordCount() == 0 || m_grid->currentRow() < 0) {
        m_ctx.prompt().warn(message, this);
        return false;
    }
    return true;
}

qint64 MasterListWindow::currentId() const
{
    const int row = m_grid->currentRow();
    // With no current row the result is 0, which reload() treats as "select nothing".
    return row < 0 ? 0 : m_grid->value(row, "id").toLongLong();
}

void MasterListWindow::reload(qint64 id)
{
    // The order is reload, then reselect, then update the counter, so the counter shows the
    // reloaded count.
    m_grid->reload();
    if (id)
        selectId(id);
    updateCounter();
}

void MasterListWindow::selectId(qint64 id)
{
    // Loaded rows first: a new row is usually near where the operator works.
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass counts up to rowCount() and starts again at row 0, so the loaded rows
        // are checked twice when the id is not among them.
        const int n = pass == 0 ? m_grid->loadedRowCount() : m_grid->rowCount();
        for (int r = 0; r < n; ++r)
            if (m_grid->value(r, "id").toLongLong() == id) {
                m_grid->setCurrentRow(r);
                return;
            }
    }
}

void showRefusalTo(AppContext& ctx, const Outcome& r, QWidget* parent)
{
    // isWarning chooses between a warning and an information box.
    if (MasterData::isWarning(r))
        ctx.prompt().warn(r.message, parent);
    else
        ctx.prompt().info(r.message, parent);
}

void MasterListWindow::showRefusal(const Outcome& r) { showRefusalTo(m_ctx, r, this); }

void MasterListWindow::deleteThrough(const QString& nothingToDelete, const QString& question,
                                     const std::function<Outcome(qint64)>& remove)
{
    if (!requireRow(nothingToDelete))
        return;
    // Cancel stops here, before anything is removed.
    if (!m_ctx.prompt().ask(question, Prompt::Buttons::OkCancel, this))
        return;
    // The row index is kept before removal so the cursor can return to it, clamped to the new last
    // row. Deleting index 4 of 5 rows leaves 4 rows, and the cursor goes to index 3.
    const int row = m_grid->currentRow();
    const Outcome r = remove(currentId());
    if (!r.ok) {
        showRefusal(r);
        return;
    }
    reload();
    if (m_grid->recordCount() > 0)
        m_grid->setCurrentRow(qMin(row, m_grid->rowCount() - 1));
}

void MasterListWindow::printIfOpen(const QString& table)
{
    if (requireOpen())
        printThrough(table);
}

void MasterListWindow::exportIfOpen(const QString& table)
{
    if (requireOpen())
        exportAs(table);
}

void MasterListWindow::updateCounter()
{
    // A grid with no query shows 0 instead of its count.
    m_counter->setText(QStringLiteral("记录数：%1").arg(m_grid->isOpen() ? m_grid->recordCount() : 0));
}

void MasterListWindow::printThrough(const QString& table)
{
    // The rows are taken from the grid in the order they are displayed.
    const Print::PrintJob job = MasterLists::printJob(m_ctx.db(), table, Print::gridRows(*m_grid));
    Print::showPreview(m_ctx, job.form, job.values, job.rows, this);
}

void MasterListWindow::exportAs(const QString& table)
{
    // The workbook title comes from the table's title word.
    GridToExcel(m_ctx, *m_grid, Print::titleFor(m_ctx.db(), MasterLists::titleWord(table)));
}
