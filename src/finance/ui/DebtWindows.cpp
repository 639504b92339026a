/*
 * Shows one MoneySide's debts, payables or receivables, as a read-only list, together with a query
 * dialog that builds the Debts filter. applyFilter is the one path that loads the grid. It asks
 * Debts for the total into status panel 2, then sets the grid to Debts::listQuery and titles its
 * columns. The constructor calls it with an empty filter, and queryDebts calls it with the
 * dialog's filter. Printing reads the total back from panel 2, so the printed total is whatever
 * applyFilter last set there.
 */
#include "finance/ui/DebtWindows.h"

#include "documents/ui/DocumentListWindow.h"
#include "finance/FinanceMessages.h"
#include "finance/FinancePrint.h"
#include "printing/ui/GridPrint.h"
#include "printing/ui/GridToExcel.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRange.h"
#include "widgets/KeyNav.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// side.code "payment" selects the payables object name and purchase documents; any other code is
// treated as the receivables side.
DebtList::DebtList(AppContext& ctx, const MoneySide& side, QWidget* parent)
    : ListWindow(ctx, side.code == u"payment" ? "TFyffx1" : "TFysfx1", side.debtCaption, side.debtLegend, parent),
      m_side(side)
{
    addButton("open", QStringLiteral("查单"), [this] { openDocument(); });
    addButton("query", QStringLiteral("查询"), [this] { queryDebts(); });
    addButton("print", QStringLiteral("打印"), [this] { printList(); });
    addButton("export", QStringLiteral("导出"), [this] { exportList(); });
    addButton("close", QStringLiteral("关闭"), [this] { closeWindow(); });
    DataGrid* g = grid();
    // Panel 2 holds the total; totalText and printList read it back from there.
    g->setStatusPanels({QStringLiteral("总计"), QString(), QStringLiteral("0"), QString(),
                        QStringLiteral("默认显示全部数据")});
    g->setRedWhenNegative({"qk"});
    connect(g, &DataGrid::rowDoubleClicked, this, [this](int) { openDocument(); });
    keys()->setChain({g});
    // Esc prints here; it does not close.
    keys()->onEscape([this] { printList(); });
    // An empty filter lists everything, matching the last panel's text.
    applyFilter({});
}

QString DebtList::totalText() const { return grid()->statusPanels().value(2); }

void DebtList::applyFilter(const Debts::Filter& filter)
{
    m_filter = filter;
    try {
        // A failed total only warns; the list is still loaded.
        grid()->setStatusPanel(2, Debts::total(m_ctx.db(), m_side, m_filter).toPlain());
    } catch (const DbError& e) {
        m_ctx.prompt().warn(FinMsg::failed(QString::fromUtf8(e.what())), this);
    }
    const Debts::ListQuery lq = Debts::listQuery(m_side, m_filter);
    // When the query fails, titles and tints are left as they were and the method stops.
    if (!grid()->setList(m_ctx.db(), lq.list)) {
        m_ctx.prompt().warn(FinMsg::failed(grid()->lastError()), this);
        return;
    }
    // fields and titles are paired by index, so debtTitles must give at least these eight titles
    // in this order.
    const QStringList fields{"rq", "dh", m_side.partyField, m_side.dueField, m_side.paidField, "qk", "jsr", "bz"};
    const QStringList titles = FinancePrint::debtTitles(m_side);
    for (int i = 0; i < fields.size(); ++i)
        grid()->setTitle(fields.at(i), titles.at(i));
    grid()->setHidden("id");
    grid()->setColumnTint("qk", QColor(255, 255, 210));
}

void DebtList::openDocument()
{
    // Needs a loaded grid and then a current row, checked in that order so the not-open warning
    // comes first.
    if (!requireOpen(FinMsg::ListNotOpen) || !requireRow(m_side.nothingToOpen))
        return;
    DocumentBrowseWindow::showFor(m_ctx,
                                  m_side.code == u"payment" ? DocumentReports::Family::Purchase
                                                            : DocumentReports::Family::Sales,
                                  grid(), this, m_looseBrowse);
}

void DebtList::queryDebts()
{
    DebtQuery q(m_ctx, m_side, this);
    if (q.exec() == QDialog::Accepted)
        applyFilter(q.filter());
}

void DebtList::printList()
{
    // The total for the print slots is parsed back from panel 2; a blank or unparsable panel
    // prints as zero.
    Print::previewGrid(m_ctx, *grid(), FinancePrint::debtListForm(m_side),
                       FinancePrint::debtListSlots(m_ctx.db(), m_side, Decimal4::parseOrZero(totalText())), this);
}

void DebtList::exportList()
{
    if (!requireOpen(FinMsg::ListNotOpen))
        return;
    GridToExcel(m_ctx, *grid(), m_side.debtCaption);
}

DebtQuery::DebtQuery(AppContext& ctx, const MoneySide& side, QWidget* parent) : QDialog(parent)
{
    setObjectName(side.code == u"payment" ? "TFcxyffx1" : "TFcxysfx1");
    m_dates = FinanceUi::queryDates(this, ctx.clock());
    m_party = new QLineEdit(this);
    m_party->setObjectName("party");
    m_jsr = new QLineEdit(this);
    m_jsr->setObjectName("jsr");
    m_dh = new QLineEdit(this);
    m_dh->setObjectName("dh");
    m_type = new QComboBox(this);
    m_type->setObjectName("type");
    m_type->addItems(side.debtTypeItems);
    KeyNav* keys = FinanceUi::layOutQuery(this, m_dates,
                                          {{side.partyCaption, m_party},
                                           {QStringLiteral("员工"), m_jsr},
                                           {QStringLiteral("单号"), m_dh},
                                           {QStringLiteral("类型"), m_type}});
    keys->setChain({m_dates->checkBox(), m_dates->fromEdit(), m_dates->toEdit(), m_party, m_jsr, m_dh, m_type});
    // Enter on the number box accepts. Enter on the type box, last in the chain, returns to the
    // party box.
    keys->onEnter(m_dh, [this] { accept(); });
    keys->onEnter(m_type, [this] { m_party->setFocus(); });
    keys->onEscape([this] { reject(); });
    m_party->setFocus();
}

Debts::Filter DebtQuery::filter() const
{
    Debts::Filter f;
    f.party = m_party->text();
    f.jsr = m_jsr->text();
    f.dh = m_dh->text();
    // The combo index becomes the filter type directly, so side.debtTypeItems must list its items
    // in the order of Debts::Filter::Type.
    f.type = Debts::Filter::Type(m_type->currentIndex());
    // Dates count only while the range is ticked; otherwise from and to stay invalid.
    if (m_dates->isChecked()) {
        f.from = m_dates->from();
        f.to = m_dates->to();
    }
    return f;
}
