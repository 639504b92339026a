/*
 * Implements the payment and receipt windows, all driven by one MoneySide. PaymentList lists
 * documents under its m_filter and shows the total in status panel 2. Add, change and browse go
 * through openEntry to a PaymentEntry, and the ids that dialog saves are appended to the filter's
 * alsoIds. PaymentEntry checks its document number with lookUp on every edit and saves through
 * Payments::add or Payments::edit. OpenDocChooser picks document numbers. PaymentQuery turns its
 * fields into a Payments::Filter that queryPayments hands to applyFilter, which replaces m_filter.
 */
#include "finance/ui/PaymentWindows.h"

#include "documents/DocStatus.h"
#include "finance/FinanceMessages.h"
#include "finance/FinancePrint.h"
#include "masterdata/ui/PickerEmployees.h"
#include "printing/ui/GridToExcel.h"
#include "printing/ui/GridPrint.h"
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
#include <QVBoxLayout>

namespace {

// Only the code "payment" selects the payment name; every other code selects the receipt name.
QString windowName(const MoneySide& side, const char* payment, const char* receipt)
{
    return QString::fromLatin1(side.code == u"payment" ? payment : receipt);
}

// Titles are paired with fields by index up to the shorter list, so extra fields keep their own
// titles; the id column is hidden either way.
void titleColumns(DataGrid* grid, const QStringList& fields, const QStringList& titles)
{
    for (int i = 0; i < fields.size() && i < titles.size(); ++i)
        grid->setTitle(fields.at(i), titles.at(i));
    grid->setHidden("id");
}

} // namespace

// --- the list ------------------------------------------------------------------------------

PaymentList::PaymentList(AppContext& ctx, const MoneySide& side, QWidget* parent)
    : ListWindow(ctx, windowName(side, "TFfkfx1", "TFskfx1"), side.listCaption, side.legend, parent), m_side(side)
{
    addButton("unaudit", QStringLiteral("反审"), [this] { unaudit(); });
    addButton("add", QStringLiteral("新增"), [this] { addPayment(); });
    addButton("edit", QStringLiteral("修改"), [this] { editPayment(); });
    addButton("delete", QStringLiteral("删除"), [this] { deletePayment(); });
    addButton("query", QStringLiteral("查询"), [this] { queryPayments(); });
    addButton("print", QStringLiteral("打印"), [this] { printList(); });
    addButton("export", QStringLiteral("导出"), [this] { exportList(); });
    addButton("close", QStringLiteral("关闭"), [this] { closeWindow(); });

    DataGrid* g = grid();
    // Panel 2 holds the total: totalText reads it, while applyFilter and sumListed write it.
    g->setStatusPanels({QStringLiteral("总计"), QString(), QStringLiteral("0"), QString()});
    // A row is red when its je is negative and green when its shbj equals DocStatus::Held; a row
    // can be both.
    g->setRowRule([](const DataGrid& grid, int row) {
        DataGrid::RowLook look;
        look.red = grid.number(row, "je").isNegative();
        look.green = grid.text(row, "shbj") == DocStatus::Held;
        return look;
    });
    connect(g, &DataGrid::rowDoubleClicked, this, [this](int) { browsePayment(); });
    // The row argument is ignored, so each menu action works on the grid's current row.
    connect(g, &DataGrid::contextMenuRequested, this, [this](int, const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("删除"), this, [this] { deletePayment(); });
        menu.addAction(QStringLiteral("反审核"), this, [this] { unaudit(); });
        menu.addAction(QStringLiteral("修改"), this, [this] { editPayment(); });
        menu.exec(at);
    });
    keys()->setChain({g});
    // The list opens on today's payments.
    applyFilter(Payments::Filter::onDay(ctx.clock().today()));
}

// value(2) gives an empty string when fewer than three panels exist, which printList then reads as
// zero.
QString PaymentList::totalText() const { return grid()->statusPanels().value(2); }

// The current row is remembered before reloading and restored, clamped to the new row count: row 7
// with five rows left selects row 4. On a load error it warns and skips the titles and tint.
void PaymentList::relist()
{
    const Payments::ListQuery lq = Payments::listQuery(m_side, m_filter);
    const int row = grid()->currentRow();
    if (!grid()->setList(m_ctx.db(), lq.list)) {
        m_ctx.prompt().warn(FinMsg::failed(grid()->lastError()), this);
        return;
    }
    titleColumns(grid(), {"rq", "dh", m_side.partyField, "je", "jsr", "bz", "shbj"},
                 FinancePrint::paymentTitles(m_side));
    grid()->setColumnTint("je", QColor(255, 255, 210));
    if (row >= 0 && grid()->rowCount() > 0)
        grid()->setCurrentRow(std::min(row, grid()->rowCount() - 1));
}

// This sums the je of the rows shown, which includes rows kept by alsoIds. applyFilter instead
// asks the database for the total under the filter.
void PaymentList::sumListed() { grid()->setStatusPanel(2, grid()->sum("je").toPlain()); }

void PaymentList::applyFilter(const Payments::Filter& filter)
{
    m_filter = filter;
    // A database error only leaves the panel's old total and a warning; the list is still reloaded
    // below.
    try {
        grid()->setStatusPanel(2, Payments::total(m_ctx.db(), m_side, m_filter).toPlain());
    } catch (const DbError& e) {
        m_ctx.prompt().warn(FinMsg::failed(QString::fromUtf8(e.what())), this);
    }
    relist();
}

void PaymentList::unaudit()
{
    if (!requireOpen(FinMsg::ListNotOpen) || !requireRow(FinMsg::NothingToUnaudit))
        return;
    // A row already marked Held is refused before asking, so the question only appears for rows
    // that can change.
    if (grid()->text(grid()->currentRow(), "shbj") == DocStatus::Held) {
        m_ctx.prompt().warn(FinMsg::AlreadyUnaudited, this);
        return;
    }
    if (!m_ctx.prompt().ask(FinMsg::UnauditQuestion, Prompt::Buttons::OkCancel, this))
        return;
    const Outcome r = Payments::unaudit(m_ctx.db(), m_side, currentId());
    if (!r.ok)
        m_ctx.prompt().warn(r.message, this);
    // The list is reloaded even when the unaudit failed, so the shown status matches the database.
    relist();
}

// Mode arrives as an int and is cast to PaymentEntry::Mode. Change and browse read the current
// record first; if it can no longer be read, the list warns and reloads instead of opening an
// empty dialog. Nothing is refreshed when the dialog saved nothing.
void PaymentList::openEntry(int mode)
{
    PaymentEntry entry(m_ctx, m_side, PaymentEntry::Mode(mode), this);
    if (mode != PaymentEntry::Add) {
        const auto p = Payments::read(m_ctx.db(), m_side, currentId());
        if (!p) {
            m_ctx.prompt().warn(mode == PaymentEntry::Change ? FinMsg::NothingToEdit : FinMsg::NothingToBrowse, this);
            relist();
            return;
        }
        entry.load(*p);
    }
    entry.exec();
    if (entry.saved().isEmpty())
        return;
    // Saved ids join alsoIds without duplicates, so new or changed rows stay listed even if they
    // fall outside the filter's other conditions, such as another day.
    for (qint64 id : entry.saved())
        if (!m_filter.alsoIds.contains(id))
            m_filter.alsoIds << id;
    relist();
    // The total is re-summed after relist so it matches the rows now shown, including those kept
    // by alsoIds.
    sumListed();
    // After adding, the last row is selected.
    if (mode == PaymentEntry::Add && grid()->rowCount() > 0)
        grid()->setCurrentRow(grid()->rowCount() - 1);
}

void PaymentList::addPayment() { openEntry(PaymentEntry::Add); }

void PaymentList::editPayment()
{
    if (!requireOpen(FinMsg::ListNotOpen) || !requireRow(FinMsg::NothingToEdit))
        return;
    // Finished documents cannot be changed; browsing, which has no status check, is still open to
    // them.
    if (grid()->text(grid()->currentRow(), "shbj") == DocStatus::Finished) {
        m_ctx.prompt().warn(FinMsg::AuditedNoEdit, this);
        return;
    }
    openEntry(PaymentEntry::Change);
}

void PaymentList::browsePayment()
{
    if (!requireOpen(FinMsg::ListNotOpen) || !requireRow(FinMsg::NothingToBrowse))
        return;
    openEntry(PaymentEntry::Browse);
}

void PaymentList::deletePayment()
{
    if (!requireOpen(FinMsg::ListNotOpen) || !requireRow(FinMsg::NothingToDelete))
        return;
    if (!m_ctx.prompt().ask(FinMsg::DeleteQuestion, Prompt::Buttons::OkCancel, this))
        return;
    const Outcome r = Payments::remove(m_ctx.db(), m_side, currentId());
    if (!r.ok)
        m_ctx.prompt().warn(r.message, this);
    // The list and total are refreshed whether or not the removal succeeded.
    relist();
    sumListed();
}

void PaymentList::queryPayments()
{
    PaymentQuery q(m_ctx, m_side, this);
    if (q.exec() == QDialog::Accepted)
        applyFilter(q.filter());
}

void PaymentList::printList()
{
    // An empty or unreadable panel text prints as a zero total.
    const Decimal4 total = Decimal4::parseOrZero(totalText());
    Print::previewGrid(m_ctx, *grid(), FinancePrint::paymentListForm(m_side),
                       FinancePrint::paymentListSlots(m_ctx.db(), m_side, total), this);
}

void PaymentList::exportList()
{
    if (!requireOpen(FinMsg::ListNotOpen))
        return;
    GridToExcel(m_ctx, *grid(), m_side.listCaption);
}

// --- the entry window ----------------------------------------------------------------------

PaymentEntry::PaymentEntry(AppContext& ctx, const MoneySide& side, Mode mode, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_side(side), m_mode(mode)
{
    setObjectName(windowName(side, "TFtjfkfx1", "TFtjskfx1"));
    // The title follows the mode: Add, Change, and anything else as browse.
    setWindowTitle(mode == Add ? side.addCaption : mode == Change ? side.editCaption : side.browseCaption);
    m_date = new QDateEdit(ctx.clock().today(), this);
    m_date->setObjectName("rq");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_dh = new QLineEdit(this);
    m_dh->setObjectName("dh");
    m_party = new QLineEdit(this);
    m_party->setObjectName("party");
    // Party, debt and the jsr field are read-only; they are filled by lookUp, load or the
    // choosers.
    m_party->setReadOnly(true);
    m_debt = new QLineEdit(QStringLiteral("0"), this);
    m_debt->setObjectName("qk");
    m_debt->setReadOnly(true);
    m_amount = new NumberEdit(this);
    m_amount->setObjectName("je");
    m_amount->setAllowNegative(true);
    m_amount->setFixed2OnLeave(true);
    // Sides whose emptyAmount is "0" skip this. For the others, clearing the field puts
    // emptyAmount back and selects it while focused, so the next keystroke replaces it.
    if (side.emptyAmount != u"0") {
        // The receipts' emptied amount reads "0.00".
        connect(m_amount, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (t.isEmpty()) {
                m_amount->setText(m_side.emptyAmount);
                if (m_amount->hasFocus())
                    m_amount->selectAll();
            }
        });
    }
    m_jsr = new QLineEdit(this);
    m_jsr->setObjectName("jsr");
    m_jsr->setReadOnly(true);
    m_bz = new QLineEdit(this);
    m_bz->setObjectName("bz");

    auto* pickDoc = FinanceUi::button(this, "pickDocument", QStringLiteral("选择欠款帐单"));
    auto* pickJsr = FinanceUi::button(this, "pickHandler", QStringLiteral("选择经办人"));
    auto* printButton = FinanceUi::button(this, "print", QStringLiteral("打印"));
    m_save = FinanceUi::button(this, "save", QStringLiteral("保存"));
    m_save->setToolTip(QStringLiteral("保存并审核"));
    // Browse disables saving here; save also returns early in Browse, and Enter on the last field
    // checks this state.
    m_save->setEnabled(mode != Browse);
    auto* closeButton = FinanceUi::button(this, "close", QStringLiteral("关闭"));

    auto* form = new QGridLayout;
    int r = 0;
    // Each call fills one grid row: label in column 0, field in column 1, optional extra in column
    // 2, then moves r on.
    auto row = [&](const QString& label, QWidget* box, QWidget* extra = nullptr) {
        form->addWidget(new QLabel(label, this), r, 0);
        form->addWidget(box, r, 1);
        if (extra)
            form->addWidget(extra, r, 2);
        ++r;
    };
    row(QStringLiteral("日期"), m_date);
    row(QStringLiteral("单号"), m_dh, pickDoc);
    row(side.partyCaption, m_party);
    row(QStringLiteral("欠款"), m_debt);
    row(side.amountLabel, m_amount, FinanceUi::legend(side.legend, this));
    row(QStringLiteral("经办人"), m_jsr, pickJsr);
    row(QStringLiteral("备注说明"), m_bz);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {printButton, m_save, closeButton})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Every edit of the document number looks it up, so party and debt follow the text as it is
    // typed.
    connect(m_dh, &QLineEdit::textChanged, this, [this] { lookUp(); });
    connect(pickDoc, &QPushButton::clicked, this, [this] { chooseDocument(); });
    connect(pickJsr, &QPushButton::clicked, this, [this] { chooseHandler(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    FinanceUi::onDoubleClick(m_dh, [this] { chooseDocument(); });
    FinanceUi::onDoubleClick(m_jsr, [this] { chooseHandler(); });

    auto* keys = new KeyNav(this);
    keys->setChain({m_date, m_dh, m_party, m_debt, m_amount, m_jsr, m_bz});
    // Enter on the number opens the chooser while no party has been found; otherwise it moves on.
    keys->onEnter(m_dh, [this, keys] {
        if (m_party->text().trimmed().isEmpty())
            chooseDocument();
        else
            keys->focusNext(m_dh);
    });
    // Enter on the read-only party and debt fields jumps straight to the amount.
    keys->onEnter(m_party, [this] { m_amount->setFocus(); });
    keys->onEnter(m_debt, [this] { m_amount->setFocus(); });
    keys->onEnter(m_jsr, [this, keys] {
        if (m_jsr->text().trimmed().isEmpty())
            chooseHandler();
        else
            keys->focusNext(m_jsr);
    });
    keys->onEnter(m_bz, [this] {
        if (m_save->isEnabled())
            save();
    });
    keys->onEscape([this] { reject(); });
    m_dh->setFocus();
}

// A database error is handled like an unknown number: party cleared and debt shown as "0". An
// empty number is looked up as well.
void PaymentEntry::lookUp()
{
    std::optional<Payments::OpenDocument> doc;
    try {
        doc = Payments::lookUpOpen(m_ctx.db(), m_side, m_dh->text().trimmed());
    } catch (const DbError&) {
    }
    m_party->setText(doc ? doc->party : QString());
    m_debt->setText(doc ? doc->qk.toPlain() : QStringLiteral("0"));
}

// Setting dh fires lookUp, which fills party and debt; party is then set from the stored payment.
// Swapping these lines would let lookUp overwrite the stored party. Debt is only ever set by
// lookUp.
void PaymentEntry::load(const Payments::Payment& p)
{
    m_id = p.id;
    m_date->setDate(p.rq);
    m_dh->setText(p.dh);
    m_party->setText(p.party);
    m_amount->setText(p.je.toPlain());
    m_jsr->setText(p.jsr);
    m_bz->setText(p.bz);
}

// Maps the field name reported by a failed save to its widget; any other name, such as "bz",
// leaves the focus where it is.
void PaymentEntry::focusField(const QString& field)
{
    QWidget* w = field == "dh" ? static_cast<QWidget*>(m_dh)
                 : field == "qk"  ? static_cast<QWidget*>(m_debt)
                 : field == "je"  ? static_cast<QWidget*>(m_amount)
                 : field == "jsr" ? static_cast<QWidget*>(m_jsr)
                 : field == "rq"  ? static_cast<QWidget*>(m_date)
                                  : nullptr;
    if (w)
        w->setFocus();
}

void PaymentEntry::save()
{
    if (m_mode == Browse)
        return;
    // The amount is normalized before its text is read, so the draft carries the normalized form.
    m_amount->normalize();
    const Payments::Draft d{m_date->date(), m_dh->text(), m_amount->text(), m_jsr->text(), m_bz->text()};
    const Outcome r = m_mode == Add ? Payments::add(m_ctx.db(), m_side, d) : Payments::edit(m_ctx.db(), m_side, m_id, d);
    if (!r.ok) {
        m_ctx.prompt().info(r.message, this);
        focusField(r.field);
        return;
    }
    // r.detail is read as the saved id; text that is not a number yields 0.
    m_saved << r.detail.toLongLong();
    if (m_mode == Change) {
        accept();
        return;
    }
    // Ready for the next payment: the date and the handler stay.
    m_dh->clear();
    // Setting "0" is not empty, so the emptyAmount refill does not fire here.
    m_amount->setText(QStringLiteral("0"));
    m_bz->clear();
    m_dh->setFocus();
}

void PaymentEntry::print()
{
    // The voucher is built from the fields as they stand, so unsaved edits are printed too.
    const Print::PrintJob job = FinancePrint::paymentVoucher(
        m_ctx.db(), m_side, {m_date->date(), m_party->text(), m_dh->text(), m_amount->text(), m_bz->text(), m_jsr->text()},
        m_ctx.session().operatorName);
    Print::showPreview(m_ctx, job.form, job.values, job.rows, this);
}

void PaymentEntry::chooseDocument()
{
    OpenDocChooser chooser(m_ctx, m_side, m_party->text(), this);
    // The dialog must be accepted and hold a choice; setting dh then triggers lookUp for party and
    // debt.
    if (chooser.exec() == QDialog::Accepted && chooser.chosen()) {
        m_dh->setText(*chooser.chosen());
        m_amount->setFocus();
    }
}

void PaymentEntry::chooseHandler()
{
    // A cancelled pick leaves the current text.
    if (const auto name = TFyg2::pick(m_ctx, this, m_side.pickerMode))
        m_jsr->setText(*name);
}

// --- the chooser ---------------------------------------------------------------------------

namespace {

DocumentChooser::Setup openDocSetup(const MoneySide& side)
{
    DocumentChooser::Setup s;
    s.objectName = windowName(side, "TFxzyf1", "TFxzys1");
    s.title = side.chooserCaption;
    s.partyCaption = side.partyCaption;
    s.partyObjectName = QStringLiteral("party");
    s.filterOnTop = true;
    s.nothingToChoose = FinMsg::NothingToChoose;
    // side is captured by reference, so the MoneySide must outlive every call the chooser makes to
    // this list function.
    s.list = [&side](const QString& party, QDate from, QDate to) { return Payments::chooserList(side, party, from, to); };
    s.failed = FinMsg::failed;
    return s;
}

} // namespace

OpenDocChooser::OpenDocChooser(AppContext& ctx, const MoneySide& side, const QString& partyText, QWidget* parent)
    : DocumentChooser(ctx, openDocSetup(side), partyText, parent)
{
}

// --- the query window ----------------------------------------------------------------------

PaymentQuery::PaymentQuery(AppContext& ctx, const MoneySide& side, QWidget* parent) : QDialog(parent)
{
    setObjectName(windowName(side, "TFcxfkfx1", "TFcxskfx1"));
    m_dates = FinanceUi::queryDates(this, ctx.clock());
    m_party = new QLineEdit(this);
    m_party->setObjectName("party");
    m_jsr = new QLineEdit(this);
    m_jsr->setObjectName("jsr");
    m_dh = new QLineEdit(this);
    m_dh->setObjectName("dh");
    m_audit = new QComboBox(this);
    m_audit->setObjectName("shbj");
    m_audit->addItems({QStringLiteral("全部"), DocStatus::Held, DocStatus::Finished});
    m_type = new QComboBox(this);
    m_type->setObjectName("type");
    m_type->addItems(side.typeItems);
    KeyNav* keys = FinanceUi::layOutQuery(this, m_dates,
                                          {{side.partyCaption, m_party},
                                           {QStringLiteral("员工"), m_jsr},
                                           {QStringLiteral("单号"), m_dh},
                                           {QStringLiteral("审核"), m_audit},
                                           {QStringLiteral("类型"), m_type}});
    keys->setChain({m_dates->checkBox(), m_dates->fromEdit(), m_dates->toEdit(), m_party, m_jsr, m_dh, m_audit, m_type});
    // Enter on the number or on the type field accepts the query.
    keys->onEnter(m_dh, [this] { accept(); });
    keys->onEnter(m_type, [this] { accept(); });
    keys->onEscape([this] { reject(); });
    m_party->setFocus();
}

Payments::Filter PaymentQuery::filter() const
{
    Payments::Filter f;
    f.party = m_party->text();
    f.jsr = m_jsr->text();
    f.dh = m_dh->text();
    // Combo indexes are cast straight to the enums, so the item order (全部, Held, Finished, and
    // side.typeItems) must match the Audit and Sign enum orders.
    f.audit = Payments::Filter::Audit(m_audit->currentIndex());
    f.sign = Payments::Filter::Sign(m_type->currentIndex());
    // Dates apply only when the checkbox is ticked; otherwise from and to keep the Filter's
    // defaults.
    if (m_dates->isChecked()) {
        f.from = m_dates->from();
        f.to = m_dates->to();
    }
    return f;
}
