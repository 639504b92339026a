/*
 * Shows the stock list window: a category tree on the left chooses the condition, and list loads
 * the grid and the status bar totals for it through Inventory. The status bar's quantity and value
 * panels hold the totals last shown, and printing reads them back from there. The buttons check
 * the session's rights and that the list is open, then run zeroing, conversion, assembly,
 * disassembly, the query dialog, printing and export; after zeroing the grid is reloaded, after a
 * conversion it is relisted.
 */
#include "inventory/ui/TFkcfx1.h"

#include "core/Messages.h"
#include "inventory/InventoryMessages.h"
#include "inventory/Recipes.h"
#include "inventory/StockList.h"
#include "inventory/ui/RecipeWindow.h"
#include "inventory/ui/TFxgkcfx2.h"
#include "masterdata/NameLists.h"
#include "masterdata/ui/TFcxsp1.h"
#include "printing/PrintForms.h"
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
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Text of the tree's root item; choosing it lists every goods item.
const QString RootNode = QStringLiteral("全部类别");
const QColor Tint(255, 255, 225);
// Indexes of the grid's status bar panels: a caption, the quantity and value totals, and gaps
// between them.
enum Panel { Word = 0, Gap1 = 1, Quantity = 2, Gap2 = 3, Value = 4, Gap3 = 5 };
} // namespace

TFkcfx1::TFkcfx1(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("TFkcfx1");
    setWindowTitle(QStringLiteral("库存明细表"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new QHBoxLayout;
    auto* red = new QLabel(this);
    red->setFixedSize(12, 12);
    red->setStyleSheet(QStringLiteral("background: red;"));
    auto* legend = new QLabel(QStringLiteral("数量＜=0：不正常库存"), this);
    legend->setObjectName("legend");
    bar->addWidget(red);
    bar->addWidget(legend);
    bar->addStretch();
    const QList<QPair<const char*, QString>> buttons{
        {"chaiButton", "拆零"},  {"zuButton", "组装"},     {"zeroButton", "归零"},
        {"convertButton", "换算"}, {"queryButton", "查询"}, {"printButton", "打印"},
        {"exportButton", "导出"}, {"closeButton", "关闭"}};
    // Handlers line up with buttons by index; the null entry belongs to 打印, whose button opens the
    // print menu instead.
    const QList<void (TFkcfx1::*)()> handlers{&TFkcfx1::disassemble, &TFkcfx1::assemble, &TFkcfx1::zero,
                                              &TFkcfx1::convert,     &TFkcfx1::query,    nullptr,
                                              &TFkcfx1::exportList,  &TFkcfx1::closeWindow};
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName("printMenu");
    QAction* p1 = m_printMenu->addAction(QStringLiteral("1、带库存价格打印"));
    QAction* p2 = m_printMenu->addAction(QStringLiteral("2、不带库存价格打印"));
    connect(p1, &QAction::triggered, this, &TFkcfx1::printWithPrices);
    connect(p2, &QAction::triggered, this, &TFkcfx1::printWithoutPrices);
    for (int i = 0; i < buttons.size(); ++i) {
        auto* b = new QPushButton(buttons.at(i).second, this);
        b->setObjectName(QString::fromLatin1(buttons.at(i).first));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        if (const auto handler = handlers.at(i))
            connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        else // 打印 drops its menu down under itself; a click alone does nothing else
            connect(b, &QPushButton::released, this,
                    [this, b] { m_printMenu->popup(b->mapToGlobal(QPoint(0, b->height()))); });
        bar->addWidget(b);
    }

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("TreeView1");
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(200);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { onTreeChoice(item); });

    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setRowRule([](const DataGrid& g, int row) {
        DataGrid::RowLook look;
        // Rows at quantity zero or below are drawn red, matching the legend.
        look.red = g.number(row, "kcsl") <= Decimal4();
        return look;
    });
    // Six panels in Panel order, with the widths below in the same order.
    m_grid->setStatusPanels({QStringLiteral("总计"), QString(), QStringLiteral("0"), QString(), QStringLiteral("0"), QString()});
    m_grid->setStatusPanelWidths({60, 300, 100, 100, 100, 60});
    m_contextMenu = new QMenu(this);
    QAction* n1 = m_contextMenu->addAction(QStringLiteral("单位换算"));
    n1->setObjectName("N1");
    connect(n1, &QAction::triggered, this, &TFkcfx1::convert);
    // A right-click in the grid offers only 单位换算, which runs the same convert as the button.
    connect(m_grid, &DataGrid::contextMenuRequested, this, [this](int, const QPoint& at) { m_contextMenu->popup(at); });

    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(m_grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    resize(980, 560);

    new KeyNav(this); // Esc closes

    // The tree is built before the first list, and the first list shows every goods item.
    buildTree();
    list({});
}

void TFkcfx1::buildTree()
{
    // Built once: categories added later appear when the window is opened again.
    const QSignalBlocker quiet(m_tree);
    m_tree->clear();
    auto* root = new QTreeWidgetItem(m_tree, {RootNode});
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    // A failed category read leaves only the root, so the window still lists all goods.
    try {
        for (const QString& name : NameLists::names(m_ctx.db(), NameListKind::categories()))
            new QTreeWidgetItem(root, {name});
    } catch (const DbError& e) {
        qWarning("category tree: %s", e.what());
    }
    m_tree->expandAll();
}

void TFkcfx1::onTreeChoice(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The root has no parent and lists all goods; a category item filters by its own text.
    list(item->parent() ? Goods::categoryWhere(item->text(0)) : MasterData::SqlFilter{});
}

bool TFkcfx1::list(const MasterData::SqlFilter& filter)
{
    // Set before either query runs, so it holds the requested condition even when loading fails.
    m_filter = filter;
    try {
        // Totals come first; when they fail the method warns with the error's first line and
        // returns false without touching the grid.
        const Inventory::StockTotals t = Inventory::stockTotals(m_ctx.db(), filter, m_ctx.session());
        m_grid->setStatusPanel(Quantity, t.quantity.toPlain());
        m_grid->setStatusPanel(Value, t.value ? t.value->toPlain() : QString());
    } catch (const DbError& e) {
        m_ctx.prompt().warn(QString::fromUtf8(e.what()).section(u'\n', 0, 0), this);
        return false;
    }
    // The descriptor already selects NULL for the price columns without the right; hiding them
    // below also keeps those empty columns out of view.
    const bool ok = m_grid->setList(m_ctx.db(), Inventory::stockList(m_ctx.db(), filter, m_ctx.session()));
    if (!ok)
        m_ctx.prompt().warn(m_grid->lastError(), this);
    const bool prices = m_ctx.session().showsStockPrices();
    for (const QString& f : Inventory::stockPriceFields())
        m_grid->setHidden(f, !prices);
    m_grid->setHidden("id");
    m_grid->setColumnTint("kcsl", Tint);
    m_grid->setColumnTint("kcje", Tint);
    m_grid->setAlignment("dw", Qt::AlignCenter);
    return ok;
}

void TFkcfx1::listByConditions(const Goods::Filter& filter) { list(Goods::where(filter)); }

// Read back from the status bar text, so these are the totals last shown, not a fresh query.
QString TFkcfx1::quantityTotal() const { return m_grid->statusPanels().value(Quantity); }
QString TFkcfx1::valueTotal() const { return m_grid->statusPanels().value(Value); }

bool TFkcfx1::requireOpen()
{
    if (m_grid->isOpen())
        return true;
    m_ctx.prompt().warn(CommonMsg::ListNotOpen, this);
    return false;
}

void TFkcfx1::query()
{
    TFcxsp1 dialog(m_ctx, this);
    dialog.setMode(QStringLiteral("kc"));
    // The stock list lists the conditions itself, so the price columns never leave the database
    // for an operator without the price right.
    connect(&dialog, &TFcxsp1::queried, this, [this, &dialog] { listByConditions(dialog.filter()); });
    dialog.exec();
}

void TFkcfx1::zero()
{
    if (!m_ctx.session().mayZeroStock()) {
        m_ctx.prompt().warn(InventoryMsg::NoZeroRight, this);
        return;
    }
    if (!requireOpen())
        return;
    // An empty list is refused before the confirmation question.
    if (m_grid->recordCount() == 0) {
        m_ctx.prompt().warn(InventoryMsg::NothingToZero, this);
        return;
    }
    if (!m_ctx.prompt().ask(InventoryMsg::ZeroQuestion, Prompt::Buttons::OkCancel, this))
        return;
    // The ids of every row the grid holds are zeroed, i.e. the current condition's list.
    QList<qint64> ids;
    const int n = m_grid->rowCount();
    ids.reserve(n);
    for (int r = 0; r < n; ++r)
        ids << m_grid->value(r, "id").toLongLong();
    const Outcome r = Inventory::zeroStock(m_ctx.db(), m_ctx.session(), ids);
    if (!r.ok) {
        m_ctx.prompt().warn(r.message, this);
        return;
    }
    m_grid->reload();
    // The panels are set to 0 rather than recomputed; the value panel stays blank without the
    // price right, as list leaves it.
    m_grid->setStatusPanel(Quantity, QStringLiteral("0"));
    m_grid->setStatusPanel(Value, m_ctx.session().showsStockPrices() ? QStringLiteral("0") : QString());
}

void TFkcfx1::convert()
{
    if (!m_ctx.session().showsStockPrices()) {
        m_ctx.prompt().warn(InventoryMsg::NoPriceConvert, this);
        return;
    }
    if (!requireOpen())
        return;
    if (m_grid->recordCount() == 0) {
        m_ctx.prompt().warn(InventoryMsg::NothingToConvert, this);
        return;
    }
    // Without a current row the first row is converted.
    const int row = m_grid->currentRow() < 0 ? 0 : m_grid->currentRow();
    TFxgkcfx2 dialog(m_ctx, this);
    dialog.setCurrent(m_grid->value(row, "id").toLongLong(), m_grid->text(row, "txm"), m_grid->text(row, "dw"),
                      m_grid->text(row, "ppgg"), m_grid->text(row, "kcsl"));
    // After a conversion the grid lists just the target by its code, name and unit, replacing the
    // previous condition.
    connect(&dialog, &TFxgkcfx2::converted, this, [this](const MasterData::SqlFilter& target) { list(target); });
    dialog.exec();
}

void TFkcfx1::assemble()
{
    // Whether the window may open comes from Recipes::mayOpen for this kind and session.
    if (const Outcome r = Recipes::mayOpen(RecipeKind::assembly(), m_ctx.session()); !r.ok) {
        m_ctx.prompt().warn(r.message, this);
        return;
    }
    if (!requireOpen())
        return;
    // The dialog runs modally on the stack; the grid is not reloaded afterwards.
    TFzu1 dialog(m_ctx, this);
    dialog.exec();
}

void TFkcfx1::disassemble()
{
    if (const Outcome r = Recipes::mayOpen(RecipeKind::disassembly(), m_ctx.session()); !r.ok) {
        m_ctx.prompt().warn(r.message, this);
        return;
    }
    if (!requireOpen())
        return;
    TFchai1 dialog(m_ctx, this);
    dialog.exec();
}

void TFkcfx1::printWithPrices() { print(true); }
void TFkcfx1::printWithoutPrices() { print(false); }

void TFkcfx1::print(bool withPrices)
{
    if (withPrices && !m_ctx.session().showsStockPrices()) {
        m_ctx.prompt().warn(InventoryMsg::NoPricePrint, this);
        return;
    }
    if (!requireOpen())
        return;
    Print::PrintRows rows;
    DataGrid* g = m_grid;
    rows.fields = g->fields();
    // count and text read the grid at print time, so the print carries the grid's display text
    // rather than raw values.
    rows.count = [g] { return g->rowCount(); };
    rows.text = [g](int row, const QString& field) { return g->displayText(row, field); };
    // Totals are parsed back from the panels, and an empty or unparsable panel gives 0; the value
    // is filled only with the price right, and stockPrintJob uses it only for a print with prices.
    Inventory::StockTotals totals{Decimal4::parseOrZero(quantityTotal()), std::nullopt};
    if (m_ctx.session().showsStockPrices())
        totals.value = Decimal4::parseOrZero(valueTotal());
    Print::PrintJob job;
    // A DbError thrown while building the job is caught here, and only the first line of its
    // message is shown.
    try {
        const Outcome r = Inventory::stockPrintJob(m_ctx.db(), m_ctx.session(), withPrices, rows, totals, &job);
        if (!r.ok) {
            m_ctx.prompt().warn(r.message, this);
            return;
        }
    } catch (const DbError& e) {
        m_ctx.prompt().warn(QString::fromUtf8(e.what()).section(u'\n', 0, 0), this);
        return;
    }
    Print::showPreview(m_ctx, job.form, job.values, job.rows, this);
}

void TFkcfx1::exportList()
{
    if (!requireOpen())
        return;
    // The export carries the same title as the print and uses the window's m_exportOptions.
    GridToExcel(m_ctx, *m_grid, Print::titleFor(m_ctx.db(), Inventory::stockTitleWord()), m_exportOptions);
}

void TFkcfx1::closeWindow()
{
    // Inside an MDI frame the frame is closed; shown alone the widget closes itself, and
    // WA_DeleteOnClose then deletes it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
