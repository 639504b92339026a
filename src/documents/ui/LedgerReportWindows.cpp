/*
 * Builds a family's two ledger report windows and the query dialog they share. The detail window
 * opens on today's rows and then lists whatever the dialog's filter or a summary's drill-down asks
 * for. The summary window starts with no result and fills only when the dialog runs it. The modal
 * dialog holds a pointer to exactly one of the two windows. For a summary, it pushes the chosen
 * grouping and the ticked date range into the window as they change, and a later drill-down copies
 * them into the row it sends to the detail window.
 */
#include "documents/ui/LedgerReportWindows.h"

#include "core/Messages.h"
#include "documents/DocumentKind.h"
#include "documents/ui/FamilyUi.h"
#include "printing/PrintForms.h"
#include "widgets/AppContext.h"
#include "widgets/ChildWindows.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRange.h"
#include "widgets/KeyNav.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace DocumentReports;

namespace
{

const QString SummaryNotOpen = QStringLiteral("数据表未打开，请先统计！");
const QString NothingToShow = QStringLiteral("没有数据可查阅！");
const QString SummaryDone = QStringLiteral("统计完毕！");

bool administrator(const AppContext& ctx)
{
    return ctx.session().isAdministrator();
}
// Sales lines carry cost and profit: two more totals (blank for other operators).
int panelsOf(Family family)
{
    return kindOf(family).linesCarryCost ? 4 : 2;
}

} // namespace

// Each key is the same object name the window's constructor gives itself, so the frame's find() in
// detailWindow() and openWindow() in drillDown() land on a window built here.
QString detailWindowKey(Family family)
{
    return FamilyUi::of(family).detailWindow;
}
QString summaryWindowKey(Family family)
{
    return FamilyUi::of(family).summaryWindow;
}

// ---------------------------------------------------------------------------------------------
// Detail list

LedgerDetailWindow::LedgerDetailWindow(AppContext& ctx, Family family, QWidget* parent)
    : ReportWindow(ctx, FamilyUi::of(family).detailWindow, detailTitle(family), parent),
      m_family(family)
{
    // The top bar begins with a stretch, so these buttons sit at its right in the order they are
    // added.
    addButton("SB77", QStringLiteral("查询"), [this] { query(); });
    addButton("SB88", QStringLiteral("打印"), [this] { printList(); });
    addButton("SB99", QStringLiteral("导出"), [this] { exportList(); });
    addButton("SB100", QStringLiteral("关闭"), [this] { closeWindow(); });
    addLegend(negativeLegend(family));
    // The list is built with the full panel count, so the cost and profit slots exist even when
    // the administrator flag passed here is false.
    showList(detailOfDay(family, ctx.clock().today(), administrator(ctx)), panels());
}

// For example, a family whose lines carry cost gives 4 (two totals plus cost and profit); every
// other family gives 2.
int LedgerDetailWindow::panels() const
{
    return panelsOf(m_family);
}

// False, after a warning from showList, when the database refuses; the dialog only closes on true.
bool LedgerDetailWindow::showDetail(const LedgerFilter& filter)
{
    return showList(detail(m_family, filter, administrator(m_ctx)), panels());
}

// The drill-down carries the summary row's goods, its group when grouped, and the date range the
// summary remembered.
bool LedgerDetailWindow::showDrillDown(const DrillDown& row)
{
    return showList(DocumentReports::drillDown(m_family, row, administrator(m_ctx)), panels());
}

void LedgerDetailWindow::query()
{
    // The dialog calls back showDetail through its pointer to this window while exec() runs.
    LedgerQueryDialog d(m_ctx, this, this);
    d.exec();
}

void LedgerDetailWindow::printList()
{
    // Without rows there is nothing to print, so the warning replaces the preview.
    if (!m_grid->isOpen()) {
        m_ctx.prompt().warn(CommonMsg::ListNotOpen, this);
        return;
    }
    printGrid(Print::TFdycgfx1(), detailTitle(m_family));
}

void LedgerDetailWindow::exportList()
{
    if (!m_grid->isOpen()) {
        m_ctx.prompt().warn(CommonMsg::ListNotOpen, this);
        return;
    }
    exportGrid(detailTitle(m_family));
}

// ---------------------------------------------------------------------------------------------
// Summary

LedgerSummaryWindow::LedgerSummaryWindow(AppContext& ctx, Family family, QWidget* parent)
    : ReportWindow(ctx, FamilyUi::of(family).summaryWindow, summaryTitle(family), parent),
      m_family(family)
{
    addButton("SB55", QStringLiteral("明细"), [this] { drillDown(); });
    addButton("SB77", QStringLiteral("统计"), [this] { query(); });
    addButton("SB88", QStringLiteral("打印"), [this] { printList(); });
    addButton("SB99", QStringLiteral("导出"), [this] { exportList(); });
    addButton("SB100", QStringLiteral("关闭"), [this] { closeWindow(); });
    addLegend(negativeLegend(family));
    // The clicked row index is ignored; drillDown reads the grid's current row.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { drillDown(); });
    // Starts with no result: the grid is closed and the status bar shows "总计" and blanks.
    closeResult(QString());
}

int LedgerSummaryWindow::panels() const
{
    return panelsOf(m_family);
}

// Closes the grid and resets the bar to "总计" plus panels() blanks, then writes total into panels 1
// to shown. For example, in a sales window a non-administrator with total "0" sees "总计", "0", "0",
// "", "".
void LedgerSummaryWindow::closeResult(const QString& total)
{
    m_grid->closeResult();
    clearSums(panels());
    // Cost and profit totals stay blank for anyone but the administrator.
    const int shown = administrator(m_ctx) ? panels() : 2;
    for (int i = 1; i <= shown; ++i)
        m_grid->setStatusPanel(i, total);
}

void LedgerSummaryWindow::setGrouping(Grouping grouping)
{
    m_grouping = grouping;
    // Rows grouped the old way are closed, so nothing shown disagrees with the new choice until 统计
    // runs again.
    closeResult(QStringLiteral("0"));
}

void LedgerSummaryWindow::startDialog()
{
    // With no range remembered, a drill-down made before the box is ticked asks for every date.
    m_grouping = Grouping::None;
    m_from.reset();
    m_to.reset();
    closeResult(QString());
}

void LedgerSummaryWindow::rememberRange(std::optional<QDate> from, std::optional<QDate> to)
{
    m_from = from;
    m_to = to;
}

bool LedgerSummaryWindow::runSummary(const LedgerFilter& filter)
{
    // The grouping comes from the radio buttons through setGrouping, not from the filter.
    return showList(summary(m_family, filter, m_grouping, administrator(m_ctx)), panels());
}

LedgerDetailWindow* LedgerSummaryWindow::detailWindow() const
{
    // Inside a frame, the frame's registry answers by key. Outside it, the loose window counts
    // only while visible, so a hidden one reads as none.
    if (ChildWindows* frame = ChildWindows::of(this))
        return qobject_cast<LedgerDetailWindow*>(frame->find(detailWindowKey(m_family)));
    auto* w = qobject_cast<LedgerDetailWindow*>(m_looseDetail.data());
    return w && w->isVisible() ? w : nullptr;
}

void LedgerSummaryWindow::drillDown()
{
    if (!m_grid->isOpen()) {
        m_ctx.prompt().warn(SummaryNotOpen, this);
        return;
    }
    const int row = m_grid->currentRow();
    // An open grid can still be empty or have no current row (-1); both give the same warning.
    if (m_grid->recordCount() == 0 || row < 0) {
        m_ctx.prompt().warn(NothingToShow, this);
        return;
    }
    DrillDown d;
    d.txm = m_grid->text(row, QStringLiteral("txm"));
    d.ppgg = m_grid->text(row, QStringLiteral("ppgg"));
    d.dw = m_grid->text(row, QStringLiteral("dw"));
    d.grouping = m_grouping;
    // The fenzu column is read only when a grouping is set; when ungrouped, d.group keeps its
    // default.
    if (m_grouping != Grouping::None)
        d.group = m_grid->text(row, QStringLiteral("fenzu"));
    d.from = m_from;
    d.to = m_to;
    // The factory captures the context by reference and the family by value. Outside a frame, it
    // is called only when m_looseDetail is empty or hidden.
    const Family family = m_family;
    AppContext& ctx = m_ctx;
    QWidget* w = openWindow(
        this, detailWindowKey(family),
        [&ctx, family]() -> QWidget* { return new LedgerDetailWindow(ctx, family); },
        m_looseDetail);
    // The cast yields null if the key holds no detail window, and then the drill-down is dropped.
    if (auto* detail = qobject_cast<LedgerDetailWindow*>(w))
        detail->showDrillDown(d);
}

void LedgerSummaryWindow::query()
{
    LedgerQueryDialog d(m_ctx, this, this);
    d.exec();
}

void LedgerSummaryWindow::printList()
{
    if (!m_grid->isOpen()) {
        m_ctx.prompt().warn(SummaryNotOpen, this);
        return;
    }
    printGrid(Print::TFdycghz1(), summaryTitle(m_family));
}

void LedgerSummaryWindow::exportList()
{
    if (!m_grid->isOpen()) {
        m_ctx.prompt().warn(SummaryNotOpen, this);
        return;
    }
    exportGrid(summaryTitle(m_family));
}

// ---------------------------------------------------------------------------------------------
// Dialogs

LedgerQueryDialog::LedgerQueryDialog(AppContext& ctx, LedgerDetailWindow* detail, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_detail(detail)
{
    // The pointer for the other window kind stays nullptr, and run() uses that to tell detail from
    // summary.
    build(detail->family(), false);
}

LedgerQueryDialog::LedgerQueryDialog(AppContext& ctx, LedgerSummaryWindow* summary, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_summary(summary)
{
    build(summary->family(), true);
}

void LedgerQueryDialog::build(Family family, bool summary)
{
    const FamilyUi& ui = FamilyUi::of(family);
    setObjectName(summary ? ui.summaryDialog : ui.detailDialog);
    setWindowTitle(summary ? QStringLiteral("按条件统计") : QStringLiteral("按条件查询"));

    m_dates = new DateRange(this);
    m_dates->setCheckText(QStringLiteral("日期从"));
    m_dates->checkBox()->setObjectName("CheckBox1");
    m_dates->fromEdit()->setObjectName("DateTimePicker1");
    m_dates->toEdit()->setObjectName("DateTimePicker2");
    // The range starts unticked, so filter() sends no dates until the box is checked.
    m_dates->setToday(m_ctx.clock().today());
    m_dates->setChecked(false);
    // The sales detail query takes a reversed range as typed (an empty period).
    if (!summary && family == Family::Sales)
        m_dates->setKeepsOrder(false);
    m_type = new QComboBox(this);
    m_type->setObjectName("ComboBox1");
    // The item order matters: filter() maps index 1 to sign 1, index 2 to -1 and anything else to
    // 0.
    m_type->addItems(ui.typeItems);

    auto* form = new QFormLayout;
    form->addRow(m_dates);
    form->addRow(QStringLiteral("类型"), m_type);
    const QStringList captions{ui.ledgerPartyCaption, QStringLiteral("员工"),
                               QStringLiteral("商品编码"), QStringLiteral("商品名称"),
                               QStringLiteral("单号")};
    // Edit1 to Edit5 hold party, handler, goods code, goods name and number; filter() reads them
    // by these indexes.
    for (int i = 0; i < 5; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        form->addRow(captions.at(i), m_edits[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto* keys = new KeyNav(this);
    if (summary) {
        auto* groups = new QHBoxLayout;
        for (int i = 0; i < 3; ++i) {
            m_groups[i] = new QRadioButton(ui.groupItems.at(i), this);
            m_groups[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
            groups->addWidget(m_groups[i]);
            // Enter on any grouping button moves on to the party field.
            keys->onEnter(m_groups[i], [this] { m_edits[0]->setFocus(); });
        }
        // The first button is checked before the toggled connections exist, so this check triggers
        // no setGrouping; startDialog then sets the grouping to None.
        m_groups[0]->setChecked(true);
        for (int i = 0; i < 3; ++i)
            connect(m_groups[i], &QRadioButton::toggled, this, [this, i](bool on) {
                // toggled fires for both the button losing the check and the one gaining it; only
                // the gaining one applies, as Grouping(i) by its index.
                if (on)
                    m_summary->setGrouping(Grouping(i));
            });
        layout->addLayout(groups);
        // Shown, the dialog starts ungrouped with the summary's result closed.
        m_summary->startDialog();
        // The range is mirrored as soon as it or its box changes, not when 统计 runs.
        connect(m_dates, &DateRange::changed, this, [this] {
            if (m_dates->isChecked())
                m_summary->rememberRange(m_dates->from(), m_dates->to());
            else
                m_summary->rememberRange(std::nullopt, std::nullopt);
        });
    }
    auto* runButton =
        new QPushButton(summary ? QStringLiteral("统计") : QStringLiteral("查询"), this);
    runButton->setObjectName("BitBtn1");
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("BitBtn2");
    // Auto-default is off, so Enter in a field reaches KeyNav's handlers instead of pressing a
    // button.
    for (QPushButton* b : {runButton, close})
        b->setAutoDefault(false);
    connect(runButton, &QPushButton::clicked, this, &LedgerQueryDialog::run);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(runButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // This chain is the order in which KeyNav moves focus between the fields.
    keys->setChain({m_dates->checkBox(), m_dates->fromEdit(), m_dates->toEdit(), m_type, m_edits[0],
                    m_edits[1], m_edits[2], m_edits[3], m_edits[4]});
    keys->onEnter(m_type, [this] { m_edits[0]->setFocus(); });
    // Enter on the last field runs the query, the same as the run button.
    keys->onEnter(m_edits[4], [this] { run(); });
    m_edits[0]->setFocus();
}

LedgerFilter LedgerQueryDialog::filter() const
{
    LedgerFilter f;
    // Dates count only while the box is ticked; otherwise from and to stay unset.
    if (m_dates->isChecked()) {
        f.from = m_dates->from();
        f.to = m_dates->to();
    }
    const int type = m_type->currentIndex();
    // For example, index 2 gives -1. Index 0, or -1 for an empty combo, gives 0.
    f.sign = type == 1 ? 1 : type == 2 ? -1 : 0;
    f.party = m_edits[0]->text();
    f.handler = m_edits[1]->text();
    f.txm = m_edits[2]->text();
    f.ppgg = m_edits[3]->text();
    f.dh = m_edits[4]->text();
    return f;
}

void LedgerQueryDialog::run()
{
    // On failure the dialog stays open so the user can correct the filter. Only a summary adds the
    // "统计完毕！" notice before closing.
    if (m_detail) {
        if (m_detail->showDetail(filter()))
            accept();
        return;
    }
    if (!m_summary->runSummary(filter()))
        return;
    m_ctx.prompt().info(SummaryDone, this);
    accept();
}
