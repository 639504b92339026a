/*
 * A modal employee picker built on a PickerPanel. Search text re-lists employees; a choose request
 * takes the current row's name "xm" and accepts; an add request opens the employee add dialog.
 * pick() runs the dialog and returns the name, or nothing when it closes without a choice.
 */
#include "masterdata/ui/PickerEmployees.h"

#include "masterdata/MasterLists.h"
#include "core/Db.h"
#include "masterdata/Employees.h"
#include "masterdata/ui/EmployeeWindows.h"
#include "masterdata/ui/PickerPanel.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"

#include <QLineEdit>
#include <QVBoxLayout>

TFyg2::TFyg2(AppContext& ctx, const QString& mode, QWidget* parent) : QDialog(parent), m_ctx(ctx), m_mode(mode)
{
    setObjectName("TFyg2");
    setWindowTitle(QStringLiteral("选择员工资料"));
    m_panel = new PickerPanel(this, QStringLiteral("录入员工姓名查询"), false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    resize(640, 380);
    connect(m_panel, &PickerPanel::searchChanged, this, &TFyg2::search);
    connect(m_panel, &PickerPanel::chooseRequested, this, &TFyg2::choose);
    connect(m_panel, &PickerPanel::closeRequested, this, &QDialog::reject);
    connect(m_panel, &PickerPanel::addRequested, this, [this] {
        TFtjyg1 dlg(m_ctx, this);
        dlg.setAddMode();
        // Each save reloads the list, and closing the add dialog reloads it once more.
        connect(&dlg, &TFtjyg1::saved, this, [this] { m_panel->grid()->reload(); });
        dlg.exec();
        m_panel->grid()->reload();
    });
    // The empty search is listed at once.
    search({});
    m_panel->searchBox()->setFocus();
}

void TFyg2::search(const QString& text)
{
    DataGrid* g = m_panel->grid();
    g->setList(m_ctx.db(), MasterLists::employeeSearch(text));
}

void TFyg2::choose()
{
    DataGrid* g = m_panel->grid();
    if (g->rowCount() == 0) {
        m_ctx.prompt().warn(Employees::Msg::NothingToChoose, this);
        return;
    }
    // With no current row, the first row is taken.
    const int row = g->currentRow() < 0 ? 0 : g->currentRow();
    m_chosen = g->text(row, "xm");
    accept();
}

std::optional<QString> TFyg2::pick(AppContext& ctx, QWidget* parent, const QString& mode)
{
    TFyg2 dlg(ctx, mode, parent);
    dlg.exec();
    // Only choose() sets chosen(), so a rejected dialog returns nothing.
    return dlg.chosen();
}
