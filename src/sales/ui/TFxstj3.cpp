/*
 * Employee commission window: the employee text and an optional date range go to
 * Commission::report, and the base window runs the result into the grid. The date range counts
 * only while its check box is ticked; otherwise all dates are included. Print and export work only
 * on a grid already filled by a run.
 */
#include "sales/ui/TFxstj3.h"

#include "printing/PrintForms.h"
#include "sales/Commission.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRange.h"
#include "widgets/KeyNav.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace
{
const QString NotOpen = QStringLiteral("数据表未打开，请先统计！");
const QString Done = QStringLiteral("统计完毕！");
const QString Title = QStringLiteral("销售统计表（提成）");
} // namespace

TFxstj3::TFxstj3(AppContext& ctx, QWidget* parent)
    : ReportWindow(ctx, QStringLiteral("TFxstj3"), QStringLiteral("员工提成表"), parent)
{
    m_employee = new QLineEdit(this);
    m_employee->setObjectName("Edit1");
    m_dates = new DateRange(this);
    m_dates->setCheckText(QStringLiteral("日期范围"));
    m_dates->checkBox()->setObjectName("CheckBox1");
    m_dates->fromEdit()->setObjectName("DateTimePicker1");
    m_dates->toEdit()->setObjectName("DateTimePicker2");
    m_dates->setToday(ctx.clock().today());
    topBar()->insertWidget(0, new QLabel(QStringLiteral("员工"), this));
    topBar()->insertWidget(1, m_employee);
    topBar()->insertWidget(2, m_dates);
    addButton("SB77", QStringLiteral("统计"), [this] { run(); });
    addButton("SB88", QStringLiteral("打印"), [this] { printList(); });
    addButton("SB99", QStringLiteral("导出"), [this] { exportList(); });
    addButton("SB100", QStringLiteral("关闭"), [this] { closeWindow(); });
    // The status bar has a label plus one zero panel for each of the three commission totals.
    m_grid->setStatusPanels({QStringLiteral("总计"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                             QStringLiteral("0.00")});
    m_keys->setChain({m_employee, m_dates->checkBox(), m_dates->fromEdit(), m_dates->toEdit()});
    setFixedSize(760, 480);
}

void TFxstj3::showEvent(QShowEvent* e)
{
    ReportWindow::showEvent(e);
    // The employee box gets focus only on the first show, so showing the window again later keeps
    // the operator's place.
    if (m_shown)
        return;
    m_shown = true;
    m_employee->setFocus();
}

void TFxstj3::run()
{
    std::optional<QDate> from, to;
    if (m_dates->isChecked()) {
        from = m_dates->from();
        to = m_dates->to();
    }
    // When showList fails, the completion message is skipped.
    if (!showList(Commission::report(m_employee->text(), from, to)))
        return;
    m_ctx.prompt().info(Done, this);
}

void TFxstj3::printList()
{
    // The grid is not open until a run, so print and export ask the operator to run the report
    // first.
    if (!m_grid->isOpen()) {
        m_ctx.prompt().warn(NotOpen, this);
        return;
    }
    printGrid(Print::TFdyxstj3(), Title);
}

void TFxstj3::exportList()
{
    if (!m_grid->isOpen()) {
        m_ctx.prompt().warn(NotOpen, this);
        return;
    }
    exportGrid(Title);
}
