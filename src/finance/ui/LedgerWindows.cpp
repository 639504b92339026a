/*
 * Runs the book of other income and expense: a list of entries with its totals, an entry dialog,
 * an item picker with its add dialog, and a query dialog. LedgerList::applyFilter puts database
 * totals into status panels 2 to 4 and then relists. After an add, edit or delete, the list is
 * relisted and sumListed recomputes the panels from the rows now in the grid. Ids saved by
 * LedgerEntry go into the filter's alsoIds, so a saved entry stays listed under any conditions.
 * The entry dialog's item and handler boxes are read-only and are filled only through their
 * pickers.
 */
#include "finance/ui/LedgerWindows.h"

#include "finance/FinanceMessages.h"
#include "finance/FinancePrint.h"
#include "masterdata/ui/PickerEmployees.h"
#include "printing/PrintForms.h"
#include "printing/ui/GridPrint.h"
#include "printing/ui/GridToExcel.h"
#include "printing/ui/TFdyPreview1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRange.h"
#include "widgets/KeyNav.h"
#include "widgets/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// --- the book ------------------------------------------------------------------------------

LedgerList::LedgerList(AppContext& ctx, QWidget* parent)
    : ListWindow(ctx, "TFszfx1", QStringLiteral("其他收支明细表"), QStringLiteral("支出费用"), parent)
{
    addButton("add", QStringLiteral("新增"), [this] { addEntry(); });
    addButton("edit", QStringLiteral("修改"), [this] { editEntry(); });
    addButton("delete", QStringLiteral("删除"), [this] { deleteEntry(); });
    addButton("query", QStringLiteral("查询"), [this] { queryEntries(); });
    addButton("print", QStringLiteral("打印"), [this] { printList(); });
    addButton("export", QStringLiteral("导出"), [this] { exportList(); });
    addButton("close", QStringLiteral("关闭"), [this] { closeWindow(); });
    DataGrid* g = grid();
    // Panels 2, 3 and 4 hold income, expense and balance; totals() and printList read them back.
    g->setStatusPanels({QStringLiteral("总计"), QString(), QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("0"), QString()});
    g->setRowRule([](const DataGrid& grid, int row) {
        DataGrid::RowLook look;
        // Any entry with a positive ze is drawn red.
        look.red = grid.number(row, "ze") > Decimal4();
        return look;
    });
    connect(g, &DataGrid::rowDoubleClicked, this, [this](int) { editEntry(); });
    // The context menu offers only delete, acting on the current row as the button does.
    connect(g, &DataGrid::contextMenuRequested, this, [this](int, const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("删除"), this, [this] { deleteEntry(); });
        menu.exec(at);
    });
    keys()->setChain({g});
    // The list opens on today's entries only.
    applyFilter(Ledger::Filter::onDay(ctx.clock().today()));
}

QStringList LedgerList::totals() const { return grid()->statusPanels().mid(2, 3); }

void LedgerList::relist()
{
    const Ledger::ListQuery lq = Ledger::listQuery(m_filter);
    // The current row is remembered before the reload so the selection survives it.
    const int row = grid()->currentRow();
    if (!grid()->setList(m_ctx.db(), lq.list)) {
        m_ctx.prompt().warn(FinMsg::failed(grid()->lastError()), this);
        return;
    }
    const QStringList fields{"rq", "lb", "xm", "se", "ze", "jsr", "bz"};
    const QStringList titles = FinancePrint::ledgerTitles();
    for (int i = 0; i < fields.size(); ++i)
        grid()->setTitle(fields.at(i), titles.at(i));
    grid()->setHidden("id");
    grid()->setColumnTint("se", QColor(255, 255, 210));
    grid()->setColumnTint("ze", QColor(255, 255, 210));
    // Clamped to the new last row: row 7 with five rows left selects row 4. An empty list selects
    // nothing.
    if (row >= 0 && grid()->rowCount() > 0)
        grid()->setCurrentRow(std::min(row, grid()->rowCount() - 1));
}

// Sums the grid, not the database. Worked: se 500 and ze 120 give 500, 120 and a balance of 380.
// After a save the grid also holds the alsoIds rows, so the panels match what is shown rather than
// the filter alone.
void LedgerList::sumListed()
{
    const Decimal4 se = grid()->sum("se"), ze = grid()->sum("ze");
    grid()->setStatusPanel(2, se.toPlain());
    grid()->setStatusPanel(3, ze.toPlain());
    grid()->setStatusPanel(4, (se - ze).toPlain());
}

void LedgerList::applyFilter(const Ledger::Filter& filter)
{
    m_filter = filter;
    try {
        // Totals under the filter come from the database; a failure only warns, and the list is
        // still loaded.
        const Ledger::Totals t = Ledger::totals(m_ctx.db(), m_filter);
        grid()->setStatusPanel(2, t.income.toPlain());
        grid()->setStatusPanel(3, t.expense.toPlain());
        grid()->setStatusPanel(4, t.balance().toPlain());
    } catch (const DbError& e) {
        m_ctx.prompt().warn(FinMsg::failed(QString::fromUtf8(e.what())), this);
    }
    relist();
}

void LedgerList::addEntry()
{
    LedgerEntry entry(m_ctx, std::nullopt, this);
    entry.exec();
    // An empty saved list means the dialog closed with nothing saved, and the list is left alone.
    if (entry.saved().isEmpty())
        return;
    // alsoIds keeps the new rows listed even when they fall outside the filter, such as an entry
    // dated another day than the listed one.
    m_filter.alsoIds << entry.saved();
    relist();
    sumListed();
    grid()->setCurrentRow(grid()->rowCount() - 1);
}

void LedgerList::editEntry()
{
    if (!requireOpen(FinMsg::LedgerNotOpen) || !requireRow(FinMsg::LedgerNothingToEdit))
        return;
    // The entry is read fresh. If it is gone, the warning is followed by a relist that drops the
    // stale row.
    const auto e = Ledger::read(m_ctx.db(), currentId());
    if (!e) {
        m_ctx.prompt().warn(FinMsg::LedgerNothingToEdit, this);
        relist();
        return;
    }
    LedgerEntry entry(m_ctx, *e, this);
    entry.exec();
    if (entry.saved().isEmpty())
        return;
    m_filter.alsoIds << entry.saved();
    relist();
    sumListed();
}

void LedgerList::deleteEntry()
{
    if (!requireOpen(FinMsg::LedgerNotOpen) || !requireRow(FinMsg::LedgerNothingToDelete))
        return;
    if (!m_ctx.prompt().ask(FinMsg::LedgerDeleteQuestion, Prompt::Buttons::OkCancel, this))
        return;
    const Outcome r = Ledger::remove(m_ctx.db(), currentId());
    if (!r.ok)
        m_ctx.prompt().warn(r.message, this);
    // Relisted and summed even after a failed delete, so the grid shows the database as it now is.
    relist();
    sumListed();
}

void LedgerList::queryEntries()
{
    LedgerQuery q(m_ctx, this);
    if (q.exec() == QDialog::Accepted)
        applyFilter(q.filter());
}

void LedgerList::printList()
{
    if (!requireOpen(FinMsg::LedgerNotOpen))
        return;
    const QStringList t = totals();
    // Only income and expense go to the print slots; the balance is not passed.
    Print::previewGrid(m_ctx, *grid(), Print::TFdyszfx1(),
                       FinancePrint::ledgerListSlots(m_ctx.db(), {Decimal4::parseOrZero(t.value(0)),
                                                                  Decimal4::parseOrZero(t.value(1))}),
                       this);
}

void LedgerList::exportList()
{
    if (!requireOpen(FinMsg::LedgerNotOpen))
        return;
    GridToExcel(m_ctx, *grid(), QStringLiteral("其他收支明细表"));
}

// --- the entry window ----------------------------------------------------------------------

LedgerEntry::LedgerEntry(AppContext& ctx, std::optional<Ledger::Entry> editing, QWidget* parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName("TFtjszfx1");
    // editing carries an existing entry; without it, the dialog adds.
    setWindowTitle(editing ? QStringLiteral("修改其他收支") : QStringLiteral("新增其他收支"));
    m_date = new QDateEdit(ctx.clock().today(), this);
    m_date->setObjectName("rq");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_lb = new QComboBox(this);
    m_lb->setObjectName("lb");
    m_lb->addItems(Ledger::categories());
    // A new entry starts in the Expense category.
    m_lb->setCurrentText(Ledger::Expense);
    m_xm = new QLineEdit(this);
    m_xm->setObjectName("xm");
    // Read-only: xm is set only by the item picker, reached through its button, a double click, or
    // Enter on an empty box.
    m_xm->setReadOnly(true);
    m_amount = new NumberEdit(this);
    m_amount->setObjectName("je");
    m_amount->setFixed2OnLeave(true);
    m_jsr = new QLineEdit(this);
    m_jsr->setObjectName("jsr");
    // Likewise, jsr is set only by the employee picker.
    m_jsr->setReadOnly(true);
    m_bz = new QLineEdit(this);
    m_bz->setObjectName("bz");
    auto* pickItem = new QToolButton(this);
    pickItem->setObjectName("pickItem");
    pickItem->setText("…");
    pickItem->setToolTip(QStringLiteral("选择收支项目"));
    auto* pickJsr = new QToolButton(this);
    pickJsr->setObjectName("pickHandler");
    pickJsr->setText("…");
    pickJsr->setToolTip(QStringLiteral("选择经办人"));
    auto* printButton = FinanceUi::button(this, "print", QStringLiteral("打印"));
    auto* saveButton = FinanceUi::button(this, "save", QStringLiteral("保存"));
    auto* closeButton = FinanceUi::button(this, "close", QStringLiteral("关闭"));

    auto* form = new QGridLayout;
    // r is the next form row; each call of row puts a label, a box and an optional picker button
    // on it and moves r on.
    int r = 0;
    auto row = [&](const QString& label, QWidget* box, QWidget* extra = nullptr) {
        form->addWidget(new QLabel(label, this), r, 0);
        form->addWidget(box, r, 1);
        if (extra)
            form->addWidget(extra, r, 2);
        ++r;
    };
    row(QStringLiteral("日期"), m_date);
    row(QStringLiteral("类别"), m_lb);
    row(QStringLiteral("项目"), m_xm, pickItem);
    row(QStringLiteral("金额"), m_amount);
    row(QStringLiteral("经办人"), m_jsr, pickJsr);
    row(QStringLiteral("备注说明"), m_bz);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {printButton, saveButton, closeButton})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(pickItem, &QToolButton::clicked, this, [this] { chooseItem(); });
    connect(pickJsr, &QToolButton::clicked, this, [this] { chooseHandler(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    FinanceUi::onDoubleClick(m_xm, [this] { chooseItem(); });
    FinanceUi::onDoubleClick(m_jsr, [this] { chooseHandler(); });

    auto* keys = new KeyNav(this);
    keys->setChain({m_date, m_lb, m_xm, m_amount, m_jsr, m_bz});
    keys->onEnter(m_lb, [this] { m_xm->setFocus(); });
    // Enter on an empty item box opens the picker; when an item is set, Enter moves on along the
    // chain.
    keys->onEnter(m_xm, [this, keys] {
        if (m_xm->text().trimmed().isEmpty())
            chooseItem();
        else
            keys->focusNext(m_xm);
    });
    keys->onEnter(m_jsr, [this, keys] {
        if (m_jsr->text().trimmed().isEmpty())
            chooseHandler();
        else
            keys->focusNext(m_jsr);
    });
    // Enter on the remark saves.
    keys->onEnter(m_bz, [this] { save(); });
    keys->onEscape([this] { reject(); });

    if (editing) {
        // A set m_id makes save edit this entry instead of adding one.
        m_id = editing->id;
        m_date->setDate(editing->rq);
        m_lb->setCurrentText(editing->lb);
        m_xm->setText(editing->xm);
        m_amount->setText(editing->amount().toPlain());
        m_jsr->setText(editing->jsr);
        m_bz->setText(editing->bz);
    }
    m_lb->setFocus();
}

// Maps the field an Outcome names to its box; "bz" or any unknown name leaves focus where it is.
void LedgerEntry::focusField(const QString& field)
{
    QWidget* w = field == "lb" ? static_cast<QWidget*>(m_lb)
                 : field == "xm"  ? static_cast<QWidget*>(m_xm)
                 : field == "je"  ? static_cast<QWidget*>(m_amount)
                 : field == "jsr" ? static_cast<QWidget*>(m_jsr)
                 : field == "rq"  ? static_cast<QWidget*>(m_date)
                                  : nullptr;
    if (w)
        w->setFocus();
}

void LedgerEntry::save()
{
    // Normalized first, so the text saved is the text the box shows.
    m_amount->normalize();
    const Ledger::Draft d{m_date->date(), m_lb->currentText(), m_xm->text(), m_amount->text(), m_jsr->text(),
                          m_bz->text()};
    const Outcome r = m_id ? Ledger::edit(m_ctx.db(), m_id, d) : Ledger::add(m_ctx.db(), d);
    if (!r.ok) {
        m_ctx.prompt().info(r.message, this);
        // The refused field takes focus so the user can correct it.
        focusField(r.field);
        return;
    }
    // r.detail carries the saved id as text; the list reads these ids through saved().
    m_saved << r.detail.toLongLong();
    // In edit mode, one save closes the dialog with accept.
    if (m_id) {
        accept();
        return;
    }
    // The next entry keeps date, category, handler and remark.
    m_xm->clear();
    m_amount->setText(QStringLiteral("0"));
    m_xm->setFocus();
}

void LedgerEntry::print()
{
    // Prints what the form shows now, whether saved or not, with the session's operator name.
    const Print::PrintJob job = FinancePrint::ledgerVoucher(
        m_ctx.db(), {m_date->date(), m_lb->currentText(), m_xm->text(), m_amount->text(), m_bz->text(), m_jsr->text()},
        m_ctx.session().operatorName);
    Print::showPreview(m_ctx, job.form, job.values, job.rows, this);
}

void LedgerEntry::chooseItem()
{
    ItemList items(m_ctx, this);
    // Only an accepted pick with a chosen item changes the form; closing the picker leaves the
    // form as it was.
    if (items.exec() == QDialog::Accepted && items.chosen()) {
        m_xm->setText(items.chosen()->xm);
        // An item belongs to one category: the entry takes it along.
        m_lb->setCurrentText(items.chosen()->lb);
        m_amount->setFocus();
    }
}

void LedgerEntry::chooseHandler()
{
    // The name replaces jsr only when the picker returns one.
    if (const auto name = TFyg2::pick(m_ctx, this, QStringLiteral("tjszfx")))
        m_jsr->setText(*name);
}

// --- items ---------------------------------------------------------------------------------

ItemList::ItemList(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName("TFszxm1");
    setWindowTitle(QStringLiteral("收支项目设置"));
    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setStatusBarVisible(false);
    auto* chooseButton = FinanceUi::button(this, "choose", QStringLiteral("选择"));
    auto* addButton = FinanceUi::button(this, "add", QStringLiteral("新增"));
    auto* deleteButton = FinanceUi::button(this, "delete", QStringLiteral("删除"));
    auto* closeButton = FinanceUi::button(this, "close", QStringLiteral("关闭"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {chooseButton, addButton, deleteButton, closeButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    resize(420, 380);
    connect(chooseButton, &QPushButton::clicked, this, &ItemList::choose);
    connect(addButton, &QPushButton::clicked, this, &ItemList::addItems);
    connect(deleteButton, &QPushButton::clicked, this, &ItemList::deleteItem);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing is reachable by the button, a double click and Enter on the grid.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { choose(); });
    auto* keys = new KeyNav(this);
    keys->setChain({m_grid});
    keys->onEnter(m_grid, [this] { choose(); });
    keys->onEscape([this] { reject(); });
    // Loaded before the dialog shows, with focus placed in the grid view.
    reload();
    m_grid->view()->setFocus();
}

void ItemList::reload()
{
    // Titles and the hidden id are set again after each query.
    m_grid->setQuery(m_ctx.db(), Ledger::itemsSql(), {}, "szxm");
    m_grid->setTitle("lb", QStringLiteral("类别"));
    m_grid->setTitle("xm", QStringLiteral("收支项目"));
    m_grid->setHidden("id");
}

void ItemList::choose()
{
    const int row = m_grid->currentRow();
    // An empty grid and a grid with no current row give the same warning.
    if (m_grid->rowCount() == 0 || row < 0) {
        m_ctx.prompt().warn(FinMsg::NoItemToChoose, this);
        return;
    }
    // m_chosen is set only here, right before accept.
    m_chosen = Ledger::Item{m_grid->value(row, "id").toLongLong(), m_grid->text(row, "lb"), m_grid->text(row, "xm")};
    accept();
}

void ItemList::addItems()
{
    ItemAdd add(m_ctx, this);
    // ItemAdd stays open after each save, so added can fire several times; each reload selects the
    // last row.
    connect(&add, &ItemAdd::added, this, [this] {
        reload();
        m_grid->setCurrentRow(m_grid->rowCount() - 1);
    });
    add.exec();
}

void ItemList::deleteItem()
{
    const int row = m_grid->currentRow();
    if (m_grid->rowCount() == 0 || row < 0) {
        m_ctx.prompt().warn(FinMsg::NoItemToDelete, this);
        return;
    }
    if (!m_ctx.prompt().ask(FinMsg::ItemDeleteQuestion, Prompt::Buttons::OkCancel, this))
        return;
    const Outcome r = Ledger::removeItem(m_ctx.db(), m_grid->value(row, "id").toLongLong());
    if (!r.ok)
        m_ctx.prompt().warn(r.message, this);
    reload();
    // Worked: deleting row 2 of three leaves two rows and selects row 1; an emptied list selects
    // nothing.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(std::min(row, m_grid->rowCount() - 1));
}

ItemAdd::ItemAdd(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName("TFtjszxm1");
    setWindowTitle(QStringLiteral("新增收支项目"));
    m_lb = new QComboBox(this);
    m_lb->setObjectName("lb");
    m_lb->addItems(Ledger::categories());
    m_xm = new QLineEdit(this);
    m_xm->setObjectName("xm");
    auto* saveButton = FinanceUi::button(this, "save", QStringLiteral("保存"));
    auto* closeButton = FinanceUi::button(this, "close", QStringLiteral("关闭"));
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("类别"), this), 0, 0);
    form->addWidget(m_lb, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("项目"), this), 1, 0);
    form->addWidget(m_xm, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, &ItemAdd::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* keys = new KeyNav(this);
    keys->setChain({m_lb, m_xm});
    keys->onEnter(m_lb, [this] { m_xm->setFocus(); });
    keys->onEnter(m_xm, [this] { save(); });
    keys->onEscape([this] { reject(); });
    m_xm->setFocus();
}

void ItemAdd::save()
{
    const Outcome r = Ledger::addItem(m_ctx.db(), m_lb->currentText(), m_xm->text());
    if (!r.ok) {
        // A duplicate item gets a warning; other refusals get an information prompt.
        if (r.message == FinMsg::DuplicateItem)
            m_ctx.prompt().warn(r.message, this);
        else
            m_ctx.prompt().info(r.message, this);
        (r.field == "lb" ? static_cast<QWidget*>(m_lb) : m_xm)->setFocus();
        return;
    }
    // On success, the box clears for the next item and added tells ItemList to reload.
    m_xm->clear();
    m_xm->setFocus();
    emit added();
}

// --- the query window ----------------------------------------------------------------------

LedgerQuery::LedgerQuery(AppContext& ctx, QWidget* parent) : QDialog(parent)
{
    setObjectName("TFcxszfx1");
    m_dates = FinanceUi::queryDates(this, ctx.clock());
    m_xm = new QLineEdit(this);
    m_xm->setObjectName("xm");
    m_jsr = new QLineEdit(this);
    m_jsr->setObjectName("jsr");
    m_lb = new QComboBox(this);
    m_lb->setObjectName("lb");
    m_lb->addItems(QStringList{QStringLiteral("全部")} + Ledger::categories());
    KeyNav* keys = FinanceUi::layOutQuery(
        this, m_dates, {{QStringLiteral("收支项目"), m_xm}, {QStringLiteral("员工"), m_jsr}, {QStringLiteral("类别"), m_lb}});
    // The chain runs xm, lb, jsr, not the layout's order, so Enter on jsr, last in the chain,
    // accepts.
    keys->setChain({m_dates->checkBox(), m_dates->fromEdit(), m_dates->toEdit(), m_xm, m_lb, m_jsr});
    keys->onEnter(m_jsr, [this] { accept(); });
    // Esc does not close this query dialog.
    keys->disableEscape();
    m_xm->setFocus();
}

Ledger::Filter LedgerQuery::filter() const
{
    Ledger::Filter f;
    f.xm = m_xm->text();
    f.jsr = m_jsr->text();
    // Index 0 is the leading "全部" item and gives an empty lb, so only a real category narrows the
    // list.
    f.lb = m_lb->currentIndex() == 0 ? QString() : m_lb->currentText();
    // Dates count only while the range is ticked.
    if (m_dates->isChecked()) {
        f.from = m_dates->from();
        f.to = m_dates->to();
    }
    return f;
}
