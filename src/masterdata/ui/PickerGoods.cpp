/*
 * The goods pickers of the entry and stock windows. GoodsPickerList binds a PickerPanel's search
 * box and category tree to the grid of goods. TFsp2 is a non-modal picker kept as a single
 * instance, either inside the caller's MDI frame through ChildWindows or as one loose top-level
 * window. openFor points it at the latest GoodsPickerTarget and mode, and each choice calls that
 * target's goodsPicked without closing the picker. TFsp3 is modal and returns a PickedGoods;
 * pickInto wraps it with the caller's "xuan"/"sao" marker and copies the result into the caller's
 * named boxes.
 */
#include "masterdata/ui/PickerGoods.h"

#include "masterdata/MasterLists.h"
#include "core/Db.h"
#include "masterdata/Goods.h"
#include "masterdata/NameLists.h"
#include "masterdata/ui/PickerPanel.h"
#include "masterdata/ui/TFtjsp1.h"
#include "widgets/AppContext.h"
#include "widgets/ChildWindows.h"
#include "widgets/DataGrid.h"

#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString NothingToChoose = QStringLiteral("没有商品可选择！");
const QString SearchCaption = QStringLiteral("录入编码、品名、类别查询");

// The price column the goods picker shows for an entry window's mode.
QString priceColumnOf(const QString& mode)
{
    if (mode == u"tjcg")
        return "jj";
    if (mode == u"tjpf")
        return "xjpf";
    if (mode == u"tjxs")
        return "xjls";
    // Any other mode, such as "tjrk", shows "kcjg".
    return "kcjg";
}

// The frame-less case (a picker opened by a window that is not inside the main frame).
QPointer<TFsp2>& looseGoodsPicker()
{
    // The QPointer turns null once the delete-on-close picker is destroyed, so openFor builds a
    // new one.
    static QPointer<TFsp2> p;
    return p;
}

// "新增": the goods dialog in add mode; each article saved there shows in the list at once.
void addGoodsThenReload(AppContext& ctx, QWidget* parent, GoodsPickerList* list)
{
    TFtjsp1 dlg(ctx, parent);
    dlg.setAddMode();
    // The connection's context is the list, so it ends if the list is destroyed while the dialog
    // runs.
    QObject::connect(&dlg, &TFtjsp1::saved, list, [list] { list->reload(); });
    dlg.exec();
    // A reload after the dialog closes also covers the case where nothing was saved.
    list->reload();
}

} // namespace

GoodsPickerList::GoodsPickerList(AppContext& ctx, PickerPanel* panel, const QStringList& columns)
    : QObject(panel), m_ctx(ctx), m_panel(panel), m_columns(columns)
{
    // Search text re-lists by search; a category choice re-lists that category and moves focus to
    // the grid.
    connect(panel, &PickerPanel::searchChanged, this, &GoodsPickerList::search);
    connect(panel, &PickerPanel::categoryChosen, this, [this](const QString& lb) {
        category(lb);
        m_panel->grid()->view()->setFocus();
    });
    // A database error while reading categories leaves an empty tree instead of failing
    // construction.
    try {
        panel->setCategories(NameLists::names(ctx.db(), NameListKind::categories()));
    } catch (const DbError& e) {
        panel->setCategories({}); // the list still works by search; the tree shows the root only
        qWarning("category tree: %s", e.what());
    }
}

void GoodsPickerList::list(const ListDescriptor& rows)
{
    DataGrid* g = m_panel->grid();
    g->setList(m_ctx.db(), rows);
    for (const QString& field : m_columns)
        g->setColumnWidth(field, field == u"ppgg" ? 200 : field == u"txm" ? 110 : 72);
}

void GoodsPickerList::load()
{
    // The search box's signals are blocked while it is cleared, so the one listing comes from the
    // explicit search({}) below.
    const QSignalBlocker quiet(m_panel->searchBox());
    m_panel->searchBox()->clear();
    search({});
}

void GoodsPickerList::search(const QString& text)
{
    list(MasterLists::goodsSearch(m_ctx.db(), m_columns, text));
}

void GoodsPickerList::category(const QString& lb)
{
    // Emptying the search box runs the empty search first, as typing would.
    m_panel->searchBox()->clear();
    // The category listing then replaces whatever the clear has listed.
    list(MasterLists::goodsOfCategory(m_ctx.db(), m_columns, lb));
}

void GoodsPickerList::reload() { m_panel->grid()->reload(); }

bool GoodsPickerList::isEmpty() const { return m_panel->grid()->rowCount() == 0; }

qint64 GoodsPickerList::currentId() const
{
    DataGrid* g = m_panel->grid();
    if (g->rowCount() == 0)
        return 0;
    // No current row counts as the first row.
    const int row = g->currentRow() < 0 ? 0 : g->currentRow();
    return g->value(row, "id").toLongLong();
}

// ---------------------------------------------------------------------------------------------

TFsp2::TFsp2(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("TFsp2");
    setWindowTitle(QStringLiteral("选择商品资料"));
    m_panel = new PickerPanel(this, SearchCaption, true);
    // All four price columns are fetched; setMode hides every one but the mode's.
    m_list = new GoodsPickerList(ctx, m_panel,
                                 {"txm", "ppgg", "dw", "kcsl", "jj", "xjpf", "xjls", "kcjg", "ms", "bz", "lb"});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    resize(760, 420);
    connect(m_panel, &PickerPanel::chooseRequested, this, &TFsp2::choose);
    connect(m_panel, &PickerPanel::addRequested, this, &TFsp2::addGoods);
    // Closing closes the enclosing MDI subwindow when there is one, else the widget itself.
    connect(m_panel, &PickerPanel::closeRequested, this, [this] {
        for (QWidget* p = parentWidget(); p; p = p->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
                sub->close();
                return;
            }
        close();
    });
    // The default mode is "tjcg", so the "jj" column shows until openFor sets another mode.
    setMode("tjcg");
}

void TFsp2::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Goods are listed on the first show only; later shows keep the list and the search text.
    if (!m_loaded) {
        m_loaded = true;
        m_list->load();
        m_panel->searchBox()->setFocus();
    }
}

TFsp2* TFsp2::openFor(AppContext& ctx, QWidget* caller, GoodsPickerTarget* target, const QString& mode)
{
    TFsp2* picker = nullptr;
    // Inside a frame, ChildWindows::open returns the frame's picker under TFsp2's key and is given
    // a factory to build one.
    if (ChildWindows* frame = ChildWindows::of(caller)) {
        picker = static_cast<TFsp2*>(frame->open(ChildWindows::keyOf<TFsp2>(),
                                                 [&ctx]() -> QWidget* { return new TFsp2(ctx); }));
    } else {
        // Without a frame, the one loose picker is reused, or else built and set to delete itself
        // when closed.
        QPointer<TFsp2>& loose = looseGoodsPicker();
        if (!loose) {
            loose = new TFsp2(ctx);
            loose->setAttribute(Qt::WA_DeleteOnClose);
        }
        picker = loose;
        picker->show();
        picker->raise();
        picker->activateWindow();
    }
    if (picker) {
        // The target is also kept as a QObject so that choose() can tell when it has been
        // destroyed. A target that is not a QObject gives a null pointer here, and choices then do
        // nothing.
        picker->setTarget(dynamic_cast<QObject*>(target), target);
        picker->setMode(mode);
        // The mode is set before placing, because placeBeside measures the column of the mode's
        // price.
        picker->placeBeside(caller);
        // Brought forward, it takes the keys at the search box, its text ready to be typed over.
        QLineEdit* search = picker->panel()->searchBox();
        search->setFocus(Qt::OtherFocusReason);
        search->selectAll();
    }
    return picker;
}

namespace {

// Where a window of the given size goes in area without covering keys: above them (hugging
// them, at the right), else below, right or left of them; when it fits nowhere, above them as
// tall as there is room, but never lower than minHeight.
QRect spotAvoiding(const QRect& area, const QRect& keys, QSize size, int minHeight)
{
    // Example: with an area of 1000×800 and keys at QRect(600,700,400,50), the strip above is
    // 1000×700. A 500×400 window fits there and lands at (500,300), with its right edge on the
    // area's and its bottom at 699, just over the keys.
    size = size.boundedTo(area.size());
    const QRect above(area.left(), area.top(), area.width(), keys.top() - area.top());
    const QRect below(area.left(), keys.bottom() + 1, area.width(), area.bottom() - keys.bottom());
    const QRect right(keys.right() + 1, area.top(), area.right() - keys.right(), area.height());
    const QRect left(area.left(), area.top(), keys.left() - area.left(), area.height());
    auto fits = [&size](const QRect& r) { return r.width() >= size.width() && r.height() >= size.height(); };
    if (fits(above))
        return {QPoint(above.right() - size.width() + 1, above.bottom() - size.height() + 1), size};
    if (fits(below))
        return {QPoint(below.right() - size.width() + 1, below.top()), size};
    if (fits(right))
        return {right.topLeft(), size};
    if (fits(left))
        return {QPoint(left.right() - size.width() + 1, left.top()), size};
    // When it fits nowhere, the height becomes the taller of the strips above and below, at least
    // minHeight, then capped by the area. The window goes to the right edge on the taller side;
    // placed above, it is clamped to the area's top.
    size.setHeight(qMax(minHeight, qMax(above.height(), below.height())));
    size = size.boundedTo(area.size());
    if (above.height() >= below.height())
        return {QPoint(area.right() - size.width() + 1, qMax(area.top(), above.bottom() - size.height() + 1)), size};
    return {QPoint(area.right() - size.width() + 1, below.top()), size};
}

} // namespace

void TFsp2::placeBeside(QWidget* caller)
{
    QMdiSubWindow* sub = nullptr;
    // Only a picker inside an MDI subwindow that has a parent area is moved; otherwise nothing
    // changes.
    for (QWidget* p = parentWidget(); p && !sub; p = p->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(p);
    QWidget* area = sub ? sub->parentWidget() : nullptr;
    if (!sub || !area)
        return;
    // Wide enough for the stock and the price the mode shows, in whatever font the grid has.
    if (QLayout* l = layout())
        l->activate();
    DataGrid* g = m_panel->grid();
    QTableView* view = g->view();
    int needed = 0;
    // needed becomes the right edge of whichever of the stock and price columns reaches furthest,
    // among those not hidden.
    for (const QString& f : {QStringLiteral("kcsl"), priceColumnOf(m_mode)}) {
        const int c = g->columnOf(f);
        if (c >= 0 && !view->isColumnHidden(c))
            needed = qMax(needed, view->horizontalHeader()->sectionPosition(c) + view->columnWidth(c));
    }
    // When no vertical scroll bar shows yet, room for one is reserved.
    if (!view->verticalScrollBar()->isVisible())
        needed += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    QSize size = sub->size();
    // The subwindow grows by what the viewport lacks and never shrinks: needed 700 with a 640-wide
    // viewport adds 60.
    size.rwidth() += qMax(0, needed - view->viewport()->width());
    // Never over the caller's command buttons (F5 … F12, ESC).
    QRect keys;
    // keys is the rectangle, in area coordinates, that covers every visible push button of the
    // caller.
    for (QPushButton* b : caller->findChildren<QPushButton*>())
        if (b->isVisible())
            keys |= QRect(b->mapTo(area, QPoint()), b->size());
    // With no visible buttons, the picker only resizes, capped to the area, and keeps its
    // position.
    if (keys.isEmpty()) {
        sub->resize(size.boundedTo(area->size()));
        return;
    }
    const int minHeight = sub->minimumSizeHint().height();
    sub->setGeometry(spotAvoiding(area->rect(), keys, size, minHeight));
}

TFsp2* TFsp2::current(const QWidget* caller)
{
    if (ChildWindows* frame = ChildWindows::of(caller))
        return static_cast<TFsp2*>(frame->find(ChildWindows::keyOf<TFsp2>()));
    TFsp2* p = looseGoodsPicker().data();
    return p && p->isVisible() ? p : nullptr; // a closed one waits for its deletion
}

void TFsp2::closeFor(const QWidget* caller)
{
    if (ChildWindows* frame = ChildWindows::of(caller)) {
        // Inside a frame, only that frame's picker subwindow is closed, and the loose picker is
        // left alone.
        if (QMdiSubWindow* sub = frame->subWindow(ChildWindows::keyOf<TFsp2>()))
            sub->close();
        return;
    }
    if (TFsp2* p = looseGoodsPicker())
        p->close();
}

void TFsp2::setTarget(QObject* targetObject, GoodsPickerTarget* target)
{
    m_targetObject = targetObject;
    m_target = target;
}

void TFsp2::setMode(const QString& mode)
{
    m_mode = mode;
    // Exactly one of the four price columns stays visible; for example, "tjpf" shows only "xjpf".
    const QString shown = priceColumnOf(mode);
    DataGrid* g = m_panel->grid();
    for (const char* f : {"jj", "xjpf", "xjls", "kcjg"})
        g->setHidden(f, f != shown);
}

void TFsp2::choose()
{
    // An empty list warns and sends nothing to the target.
    if (m_list->isEmpty()) {
        m_ctx.prompt().warn(NothingToChoose, this);
        return;
    }
    // The entry window that opened the picker last; gone when it has closed meanwhile.
    if (!m_targetObject || !m_target)
        return;
    // The picker stays open, so each further choice goes to the same target again.
    m_target->goodsPicked(m_list->currentId());
}

void TFsp2::addGoods()
{
    addGoodsThenReload(m_ctx, this, m_list);
}

// ---------------------------------------------------------------------------------------------

TFsp3::TFsp3(AppContext& ctx, const QString& caption, const QString& mode, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_mode(mode)
{
    setObjectName("TFsp3");
    setWindowTitle(caption);
    m_panel = new PickerPanel(this, SearchCaption, true);
    // Only the "kcjg" price column is fetched here.
    m_list = new GoodsPickerList(ctx, m_panel, {"txm", "ppgg", "dw", "kcsl", "kcjg", "ms", "bz", "lb"});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    resize(720, 420);
    connect(m_panel, &PickerPanel::chooseRequested, this, &TFsp3::choose);
    connect(m_panel, &PickerPanel::addRequested, this, [this] { addGoodsThenReload(m_ctx, this, m_list); });
    connect(m_panel, &PickerPanel::closeRequested, this, &QDialog::reject);
    // Unlike TFsp2, this picker loads its list at construction.
    m_list->load();
}

void TFsp3::choose()
{
    if (m_list->isEmpty()) {
        m_ctx.prompt().warn(NothingToChoose, this);
        return;
    }
    DataGrid* g = m_panel->grid();
    // No current row means the first row.
    const int row = g->currentRow() < 0 ? 0 : g->currentRow();
    PickedGoods p;
    p.id = g->value(row, "id").toLongLong();
    p.txm = g->text(row, "txm");
    p.ppgg = g->text(row, "ppgg");
    p.dw = g->text(row, "dw");
    p.kcsl = g->number(row, "kcsl");
    m_chosen = p;
    accept();
}

std::optional<PickedGoods> TFsp3::pick(AppContext& ctx, QWidget* parent, const QString& caption,
                                       const QString& mode)
{
    TFsp3 dlg(ctx, caption, mode, parent);
    dlg.exec();
    return dlg.chosen();
}

namespace {

void setMarker(QWidget* caller, const QString& value)
{
    // The marker is a child line edit named "sao" when the caller has one, else a dynamic property
    // of that name.
    if (auto* sao = caller->findChild<QLineEdit*>(QStringLiteral("sao")))
        sao->setText(value);
    else
        caller->setProperty("sao", value);
}

// The caller's boxes for code, name, unit, stock and record number, by mode.
QStringList boxesOf(const QString& mode)
{
    // "kchs" fills three boxes only, with code, name and unit; the stock and id values go nowhere.
    if (mode == u"kchs")
        return {"Edit5", "Edit6", "Edit7"};
    // The mode's last character picks the side; for example, "chai2" gives txm2, ppgg2, dw2, kcsl2
    // and spid2.
    const QString n = mode.right(1);
    if (mode == u"zu1" || mode == u"zu2" || mode == u"chai1" || mode == u"chai2")
        return {"txm" + n, "ppgg" + n, "dw" + n, "kcsl" + n, "spid" + n};
    // Any other mode fills nothing.
    return {};
}

} // namespace

std::optional<PickedGoods> TFsp3::pickInto(AppContext& ctx, QWidget* caller, const QString& caption,
                                           const QString& mode)
{
    setMarker(caller, QStringLiteral("xuan"));
    const std::optional<PickedGoods> g = pick(ctx, caller, caption, mode);
    if (g) {
        // The values follow the order of boxesOf: code, name, unit, stock, id. The loop walks the
        // boxes, so a shorter box list leaves later values unused, and a box the caller lacks is
        // skipped.
        const QStringList values{g->txm, g->ppgg, g->dw, g->kcsl.toPlain(), QString::number(g->id)};
        const QStringList boxes = boxesOf(mode);
        for (int i = 0; i < boxes.size(); ++i)
            if (auto* e = caller->findChild<QLineEdit*>(boxes.at(i)))
                e->setText(values.at(i));
    }
    // The marker returns to "sao" whether or not goods were chosen.
    setMarker(caller, QStringLiteral("sao"));
    return g;
}
