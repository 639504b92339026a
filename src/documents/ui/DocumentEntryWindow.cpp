/*
 * Builds the entry window of one document kind, wires its buttons, double-clicks and KeyNav keys
 * to the commands, and hands each command to a free document-domain function on m_ctx.db(),
 * showing the returned Outcome. The document number in m_dh ties the work together: the first show
 * runs startNew, which gets a number from startDocument, and setNumber then loads the staged lines
 * and totals. m_editing separates a new document from a held one taken up by takeUpHeld, and it is
 * passed to every line and grid query. Line commands reload the grid and totals after each change.
 * save checks the draft, writes it, then moves on to the next number or back to a new document,
 * and closing abandons the current number's unsaved lines.
 */
#include "documents/ui/DocumentEntryWindow.h"

#include "core/Schema.h"
#include "documents/DocStatus.h"
#include "documents/DocumentLines.h"
#include "documents/DocumentMessages.h"
#include "documents/Documents.h"
#include "documents/Numbering.h"
#include "documents/ui/TFxgmx1.h"
#include "documents/ui/DocumentPreview.h"
#include "masterdata/ui/PickerEmployees.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/KeyNav.h"
#include "widgets/NumberEdit.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Mode label texts: startNew shows NewMode with m_editing false, and takeUpHeld shows EditMode
// once a held document is loaded.
const QString NewMode = QStringLiteral("新增");
const QString EditMode = QStringLiteral("修改");

// The object name matters, because focusField and findChild locate boxes by it.
QLineEdit* readOnlyBox(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// The negative flag decides whether a minus sign is accepted: the write-off, due, paid and
// quantity boxes allow it, and the price box does not.
NumberEdit* numberBox(QWidget* parent, const QString& name, bool negative)
{
    auto* e = new NumberEdit(parent);
    e->setObjectName(name);
    e->setAllowNegative(negative);
    e->setFixed2OnLeave(true); // a rounded price, quantity or amount reads "3.00", not "3"
    return e;
}

// A command button takes no focus, so clicking it leaves the cursor in the box it was in and the
// KeyNav chain goes on from there.
QPushButton* commandButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The "…" picker button, also without focus, for the same reason as the command buttons.
QToolButton* speedButton(QWidget* parent, const QString& name, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("…"));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Exact value of a box's text as typed (a lone "-" or "" counts as zero).
Decimal4 typed(const QLineEdit* e) { return Decimal4::parseOrZero(e->text()); }

// A read of the database that failed (a locked or damaged file): the operator is told and the
// command stops; nothing escapes the window.
template <typename F>
bool readOk(Prompt& prompt, QWidget* parent, F&& read)
{
    try {
        read();
        return true;
    } catch (const DbError& e) {
        // Only DbError is caught. Returning false lets the caller leave its boxes as they were.
        prompt.info(DocMsg::operationFailed(QString::fromUtf8(e.what())), parent);
        return false;
    }
}

} // namespace

// m_kind and m_ui are references, so the kind passed in must outlive the window. No number is
// taken here; that is left to the first showEvent.
DocumentEntryWindow::DocumentEntryWindow(AppContext& ctx, const DocumentKind& kind, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_kind(kind), m_ui(DocumentKindUi::of(kind))
{
    setObjectName(m_ui.entryWindow);
    setWindowTitle(m_ui.captionNew);
    buildWindow();
    bindKeys();
}

DocumentEntryWindow::~DocumentEntryWindow() = default;

void DocumentEntryWindow::buildWindow()
{
    // The write-off, due and paid boxes exist only for kinds with money and stay null otherwise.
    // Every use in this file is guarded by hasMoney().
    const bool money = m_kind.hasMoney();

    m_kindLabel = new QLabel(m_ui.kindLabel, this);
    m_kindLabel->setObjectName("Label1");
    QFont big = m_kindLabel->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_kindLabel->setFont(big);
    m_mode = new QLabel(NewMode, this);
    m_mode->setObjectName("ztbj");
    m_status = new QLabel(DocStatus::Held, this);
    m_status->setObjectName("shbj");
    m_status->setStyleSheet("color: red;");

    m_dh = readOnlyBox(this, "dh");
    m_date = new QDateEdit(this);
    m_date->setObjectName("DateTimePicker1");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_jsr = readOnlyBox(this, "jsr");
    m_party = new QLineEdit(this);
    // The party box is named after the kind's party field, so focusField can reach it from a
    // refusal's field name.
    m_party->setObjectName(m_kind.partyField);
    m_party->setReadOnly(true);
    m_bz = new QLineEdit(this);
    m_bz->setObjectName("bz");

    auto* top = new QHBoxLayout;
    top->addWidget(m_kindLabel);
    top->addStretch(1);
    top->addWidget(m_status);
    top->addWidget(m_mode);

    auto* head = new QGridLayout;
    auto label = [this](const QString& t) { return new QLabel(t, this); };
    head->addWidget(label(QStringLiteral("单号")), 0, 0);
    head->addWidget(m_dh, 0, 1);
    head->addWidget(label(QStringLiteral("日期")), 0, 2);
    head->addWidget(m_date, 0, 3);
    head->addWidget(label(QStringLiteral("经办人")), 0, 4);
    auto* jsrRow = new QHBoxLayout;
    jsrRow->addWidget(m_jsr);
    jsrRow->addWidget(speedButton(this, "SpeedButton1", QStringLiteral("选择经办人")));
    head->addLayout(jsrRow, 0, 5);
    head->addWidget(label(Schema::caption(m_kind.headerTable, m_kind.partyField)), 0, 6);
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(m_party);
    partyRow->addWidget(speedButton(this, "SpeedButton2", m_ui.partyPickerHint));
    head->addLayout(partyRow, 0, 7);
    // The money boxes fill row 1, columns 0 to 5, of the header grid.
    if (money) {
        m_yhe = numberBox(this, "yhe", true);
        m_yhe->setToolTip(QStringLiteral("正负方向必须跟总金额一致"));
        m_due = numberBox(this, m_kind.dueField, true);
        m_due->setReadOnly(true);
        m_due->setToolTip(QStringLiteral("%1＜0：表示应退款").arg(m_kind.dueWord));
        m_paid = numberBox(this, m_kind.paidField, true);
        if (!m_ui.paidHint.isEmpty())
            m_paid->setToolTip(m_ui.paidHint);
        head->addWidget(label(QStringLiteral("抹零额")), 1, 0);
        head->addWidget(m_yhe, 1, 1);
        head->addWidget(label(m_kind.dueWord), 1, 2);
        head->addWidget(m_due, 1, 3);
        head->addWidget(label(m_kind.paidWord), 1, 4);
        head->addWidget(m_paid, 1, 5);
    }
    // The explanation box goes in row 1 at column 1 and spans five columns. It is read-only and
    // takes no focus.
    if (!m_ui.explanation.isEmpty()) {
        QLineEdit* sm = readOnlyBox(this, "sm");
        sm->setText(m_ui.explanation);
        sm->setFocusPolicy(Qt::NoFocus);
        head->addWidget(label(QStringLiteral("异动说明")), 1, 0);
        head->addWidget(sm, 1, 1, 1, 5);
    }
    head->addWidget(label(QStringLiteral("备注")), 1, 6);
    head->addWidget(m_bz, 1, 7);

    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setToolTip(QStringLiteral("双点列表可修改明细"));
    m_grid->setStatusBarVisible(false);
    m_grid->setRedWhenNegative({"sl"});
    // The grid takes focus only on a click, so keyboard navigation stays in the input boxes.
    m_grid->view()->setFocusPolicy(Qt::ClickFocus);

    m_hjsl = readOnlyBox(this, "hjsl");
    m_hjje = readOnlyBox(this, "hjje");
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(label(QStringLiteral("总数量:")));
    totals->addWidget(m_hjsl);
    totals->addWidget(label(QStringLiteral("总金额:")));
    totals->addWidget(m_hjje);

    m_txm = new QLineEdit(this);
    m_txm->setObjectName("txm");
    m_ppgg = readOnlyBox(this, "ppgg");
    m_jg = numberBox(this, "jg", false);
    m_sl = numberBox(this, "sl", true);
    m_sl->setToolTip(m_ui.quantityHint);
    m_kcsl = readOnlyBox(this, "kcsl");
    m_kcsl->setToolTip(QStringLiteral("库存数量"));
    m_kcsl->setStyleSheet("color: purple;");
    m_kcsl->setFocusPolicy(Qt::NoFocus);
    m_dw = readOnlyBox(this, "dw");
    // The unit and cost boxes are hidden. lookUpCode fills them so that addLine can pass the unit,
    // and the cost for kinds with linesCarryCost.
    m_dw->hide();
    m_cbjg = readOnlyBox(this, "cbjg");
    m_cbjg->hide();

    auto* line = new QHBoxLayout;
    line->addWidget(label(QStringLiteral("编码")));
    line->addWidget(m_txm, 2);
    line->addWidget(speedButton(this, "SpeedButton3", QStringLiteral("选择商品")));
    line->addWidget(label(QStringLiteral("品名")));
    line->addWidget(m_ppgg, 3);
    line->addWidget(label(QStringLiteral("单价")));
    line->addWidget(m_jg, 1);
    line->addWidget(label(QStringLiteral("数量")));
    line->addWidget(m_sl, 1);
    line->addWidget(m_kcsl, 1);
    line->addWidget(commandButton(this, "SB1", QStringLiteral("F10"), QStringLiteral("新增明细")));
    line->addWidget(commandButton(this, "SB2", QStringLiteral("F11"), QStringLiteral("删除明细")));
    line->addWidget(commandButton(this, "SB3", QStringLiteral("F12"), QStringLiteral("修改明细")));

    auto* commands = new QHBoxLayout;
    commands->addWidget(commandButton(this, "BB1", QStringLiteral("开单-F5"), QStringLiteral("新增单据")));
    commands->addWidget(commandButton(this, "BB2", QStringLiteral("取单-F6"), QStringLiteral("打开挂单")));
    commands->addWidget(commandButton(this, "BB3", QStringLiteral("打印-F7"), QStringLiteral("打印单据")));
    commands->addWidget(
        commandButton(this, "BB4", QStringLiteral("结单-F8"), QStringLiteral("正式保存并审核，收款，过帐")));
    commands->addWidget(
        commandButton(this, "BB5", QStringLiteral("挂单-F9"), QStringLiteral("临时保存不审核，不收款，不过帐")));
    commands->addWidget(commandButton(this, "BB6", QStringLiteral("关闭-ESC"), QString()));
    // The two routines of the mechanism, kept as named (hidden) buttons.
    auto* newButton = commandButton(this, "new", QStringLiteral("新开单"), QString());
    newButton->hide();
    auto* postButton = commandButton(this, "shenhe", QString(), QString());
    postButton->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(head);
    layout->addWidget(m_grid, 1);
    layout->addLayout(totals);
    layout->addLayout(line);
    layout->addLayout(commands);
    // The window has a fixed size; the layout does not resize it.
    setFixedSize(860, 520);

    // Buttons are found again by the object names given above, so each name here must match one
    // used in commandButton or speedButton.
    auto button = [this](const char* name) { return findChild<QAbstractButton*>(QString::fromLatin1(name)); };
    connect(button("BB1"), &QAbstractButton::clicked, this, &DocumentEntryWindow::newDocument);
    connect(button("BB2"), &QAbstractButton::clicked, this, &DocumentEntryWindow::openHeld);
    connect(button("BB3"), &QAbstractButton::clicked, this, &DocumentEntryWindow::print);
    connect(button("BB4"), &QAbstractButton::clicked, this, &DocumentEntryWindow::finish);
    connect(button("BB5"), &QAbstractButton::clicked, this, &DocumentEntryWindow::hold);
    connect(button("BB6"), &QAbstractButton::clicked, this, &DocumentEntryWindow::closeWindow);
    connect(button("SB1"), &QAbstractButton::clicked, this, &DocumentEntryWindow::addLine);
    connect(button("SB2"), &QAbstractButton::clicked, this, &DocumentEntryWindow::deleteLine);
    connect(button("SB3"), &QAbstractButton::clicked, this, &DocumentEntryWindow::modifyLine);
    connect(button("SpeedButton1"), &QAbstractButton::clicked, this, &DocumentEntryWindow::pickHandler);
    connect(button("SpeedButton2"), &QAbstractButton::clicked, this, &DocumentEntryWindow::pickParty);
    connect(button("SpeedButton3"), &QAbstractButton::clicked, this, &DocumentEntryWindow::pickGoods);
    connect(newButton, &QAbstractButton::clicked, this, &DocumentEntryWindow::startNew);

    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { modifyLine(); });
    // Right-clicking a row makes it current first, so the menu's delete removes that row. On empty
    // space (row < 0), deleteLine acts on the current or last row.
    connect(m_grid, &DataGrid::contextMenuRequested, this, [this](int row, const QPoint& pos) {
        if (row >= 0)
            m_grid->setCurrentRow(row);
        QMenu menu(this);
        QAction* del = menu.addAction(QStringLiteral("删除明细"));
        if (menu.exec(pos) == del)
            deleteLine();
    });

    // The money chain: the total and the write-off make the payable, the payable the paid.
    connect(m_txm, &QLineEdit::textChanged, this, &DocumentEntryWindow::lookUpCode);
    if (money) {
        // A change of total recomputes the due, and the due's own change then rewrites the paid
        // amount. For example, a total of 105.50 with a 0.50 write-off gives a due of 105.00 and a
        // paid amount of 105.00.
        connect(m_hjje, &QLineEdit::textChanged, this, [this] {
            updateDue();
            // At the till a new total settles in full, even when the payable shown already
            // matched it (a held sale taken up over a different total).
            if (m_ui.newTotalSettlesInFull)
                m_paid->setText(m_due->text());
        });
        // Editing the write-off recomputes the due, and through it the paid amount.
        connect(m_yhe, &QLineEdit::textChanged, this, &DocumentEntryWindow::updateDue);
        // Any paid amount typed by hand is overwritten whenever the due changes.
        connect(m_due, &QLineEdit::textChanged, this, [this](const QString& t) { m_paid->setText(t); });
    }

    // These read-only boxes open their pickers on a double-click, handled in eventFilter.
    m_jsr->installEventFilter(this);
    m_party->installEventFilter(this);
}

void DocumentEntryWindow::bindKeys()
{
    m_keys = new KeyNav(this);
    // The Tab order of the input boxes. The money boxes join it only when they exist.
    QList<QWidget*> chain{m_dh, m_date, m_jsr, m_party, m_txm, m_ppgg, m_jg, m_sl};
    if (m_kind.hasMoney())
        chain << m_yhe << m_due << m_paid;
    chain << m_bz;
    m_keys->setChain(chain);
    // Enter in the number or date box jumps straight to the handler box.
    m_keys->onEnter(m_dh, [this] { m_jsr->setFocus(); });
    m_keys->onEnter(m_date, [this] { m_jsr->setFocus(); });
    // Enter in an empty or blank handler box opens the employee picker; otherwise the cursor moves
    // to the party box.
    m_keys->onEnter(m_jsr, [this] {
        if (m_jsr->text().trimmed().isEmpty())
            pickHandler();
        else
            m_party->setFocus();
    });
    m_keys->onEnter(m_party, [this] {
        if (m_party->text().trimmed().isEmpty())
            pickParty();
        else
            m_txm->setFocus();
    });
    // An empty name means lookUpCode found no goods for the code, so Enter opens the goods picker
    // instead of moving to the quantity.
    m_keys->onEnter(m_txm, [this] {
        if (m_ppgg->text().isEmpty())
            pickGoods();
        else
            m_sl->setFocus();
    });
    m_keys->onEnter(m_ppgg, [this] { m_sl->setFocus(); });
    // At the till the price is the last box of a line; a purchase goes on to the quantity.
    if (m_ui.priceEntersLine)
        m_keys->onEnter(m_jg, [this] { addLine(); });
    else
        m_keys->onEnter(m_jg, [this] { m_sl->setFocus(); });
    // Enter in the quantity box stages the line.
    m_keys->onEnter(m_sl, [this] { addLine(); });
    if (m_kind.hasMoney())
        for (QWidget* w : {static_cast<QWidget*>(m_yhe), static_cast<QWidget*>(m_due), static_cast<QWidget*>(m_paid)})
            m_keys->onEnter(w, [this] { m_bz->setFocus(); });
    // Enter in the note box finishes the document, the same as F8.
    m_keys->onEnter(m_bz, [this] { finish(); });
    m_keys->onEscape([this] { closeWindow(); });
    m_keys->onKey(Qt::Key_F5, [this] { newDocument(); });
    m_keys->onKey(Qt::Key_F6, [this] { openHeld(); });
    m_keys->onKey(Qt::Key_F7, [this] { print(); });
    m_keys->onKey(Qt::Key_F8, [this] { finish(); });
    m_keys->onKey(Qt::Key_F9, [this] { hold(); });
    m_keys->onKey(Qt::Key_F10, [this] { addLine(); });
    m_keys->onKey(Qt::Key_F11, [this] { deleteLine(); });
    m_keys->onKey(Qt::Key_F12, [this] { modifyLine(); });
}

bool DocumentEntryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The double-click is consumed (true) so the box gets no default double-click handling.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_jsr) {
            pickHandler();
            return true;
        }
        if (watched == m_party) {
            pickParty();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString DocumentEntryWindow::number() const { return m_dh->text(); }

void DocumentEntryWindow::setPreviewHandler(std::function<void(const DocumentPrintout&)> handler)
{
    m_preview = std::move(handler);
}

// ---------------------------------------------------------------------------------------------
// Numbers, modes, the grid

void DocumentEntryWindow::showEvent(QShowEvent* e)
{
    // Only the first show after construction or after a close starts a document. closeEvent resets
    // m_started.
    QWidget::showEvent(e);
    if (!m_started) {
        m_started = true;
        startNew();
    }
}

void DocumentEntryWindow::closeAfterWarning(const QString& message)
{
    // The close is queued with singleShot(0) so that the calling handler, for example startNew
    // under showEvent, returns before the window closes.
    m_ctx.prompt().warn(message, this);
    // Not from inside the handler that is still running on this window.
    QTimer::singleShot(0, this, [this] { closeWindow(); });
}

void DocumentEntryWindow::startNew()
{
    // Back to new-document mode. All boxes are reset, the text ones cleared and the numeric ones
    // set to "0". Setting the total to "0" also runs the money chain.
    m_editing = false;
    setWindowTitle(m_ui.captionNew);
    m_mode->setText(NewMode);
    m_date->setDate(m_ctx.clock().today());
    for (QLineEdit* e : {m_jsr, m_party, m_bz, m_txm, m_ppgg, m_dw})
        e->clear();
    if (m_kind.hasMoney())
        for (QLineEdit* e : {static_cast<QLineEdit*>(m_yhe), static_cast<QLineEdit*>(m_due),
                             static_cast<QLineEdit*>(m_paid)})
            e->setText("0");
    for (QLineEdit* e : {m_kcsl, m_cbjg, static_cast<QLineEdit*>(m_jg), static_cast<QLineEdit*>(m_sl), m_hjsl, m_hjje})
        e->setText("0");
    m_jsr->setFocus();
    // startDocument supplies the number in n.detail. On failure the number box is emptied first,
    // so closeEvent abandons nothing.
    const Outcome n = startDocument(m_ctx.db(), m_kind, m_ctx.clock());
    if (!n.ok) {
        m_dh->clear();
        closeAfterWarning(n.message);
        return;
    }
    setNumber(n.detail);
}

// In edit mode the caller (takeUpHeld) reloads the grid itself and fills the totals from the
// stored header.
void DocumentEntryWindow::setNumber(const QString& dh)
{
    m_dh->setText(dh);
    // In edit mode the grid is loaded by the one who opened the document.
    if (!m_editing) {
        reloadGrid();
        recomputeTotals();
    }
}

void DocumentEntryWindow::reloadGrid()
{
    // The grid lists this number's lines, filtered by edit mode and by the database owner.
    m_grid->setList(m_ctx.db(), shownLinesList(m_kind, number(), m_editing, m_ctx.db().owner()));
    static const QList<std::pair<QString, int>> widths = {{"txm", 130}, {"ppgg", 280}, {"dw", 60},
                                                          {"sl", 90},   {"jg", 100},   {"je", 110}};
    for (const auto& [f, width] : widths)
        m_grid->setColumnWidth(f, width);
    m_grid->setFormat("jg", DataGrid::Format::Fixed2);
    m_grid->setFormat("je", DataGrid::Format::Fixed2);
    m_grid->setFormat("sl", DataGrid::Format::Plain);
    // The last row is made current, so F11 and F12 act on the newest line by default.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(m_grid->rowCount() - 1);
}

void DocumentEntryWindow::recomputeTotals()
{
    LineTotals t;
    // If the read fails, the totals boxes keep their old values.
    if (!readOk(m_ctx.prompt(), this, [&] { t = totalsOf(documentLines(m_ctx.db(), m_kind, number(), m_editing)); }))
        return;
    // Writing the total fires the money chain, so the due and paid amounts follow.
    m_hjsl->setText(t.hjsl.toPlain());
    m_hjje->setText(t.hjje.toPlain());
}

void DocumentEntryWindow::updateDue()
{
    // For example, a total of 100.00 with a write-off of 0.30 gives a due of 99.70, and a
    // write-off of -0.30 gives 100.30.
    const Decimal4 total = typed(m_hjje);
    // While the write-off is a lone "-", the payable is the total.
    const Decimal4 due = m_yhe->text() == u"-" ? total : total - typed(m_yhe);
    m_due->setText(due.toPlain());
}

// Runs on every change of the code text, so each keystroke queries the goods. When nothing matches
// or the read fails, g stays empty and the line boxes reset.
void DocumentEntryWindow::lookUpCode(const QString& code)
{
    std::optional<GoodsMatch> g;
    readOk(m_ctx.prompt(), this, [&] { g = lookupCode(m_ctx.db(), m_kind, code); });
    if (g) {
        m_ppgg->setText(g->ppgg);
        m_dw->setText(g->dw);
        m_jg->setText(g->price.toPlain());
        m_kcsl->setText(g->kcsl.toPlain());
        m_cbjg->setText(g->kcjg.toPlain());
    } else {
        m_ppgg->clear();
        m_dw->clear();
        m_jg->setText("0");
        m_kcsl->setText("0");
        m_cbjg->setText("0");
    }
}

void DocumentEntryWindow::clearLineInput()
{
    // Clearing the code fires lookUpCode, which also clears the name and unit and sets the price
    // and stock to zero.
    m_txm->clear(); // the lookup clears name, unit, price and stock
}

// A closed grid closes the window with the kind's message, and the caller must stop.
bool DocumentEntryWindow::queriesOpen()
{
    if (m_grid->isOpen())
        return true;
    closeAfterWarning(m_ui.queriesNotOpen);
    return false;
}

// Returns 0 when there are no lines. With no current row the last one is used, so with 3 rows and
// current -1 it reads row 2.
qint64 DocumentEntryWindow::currentLineId() const
{
    const int rows = m_grid->rowCount();
    if (rows == 0)
        return 0;
    const int row = m_grid->currentRow() < 0 ? rows - 1 : m_grid->currentRow();
    return m_grid->value(row, "id").toLongLong();
}

void DocumentEntryWindow::focusField(const QString& field)
{
    // An empty field name, or no child with that object name, leaves focus where it is.
    if (field.isEmpty())
        return;
    if (auto* w = findChild<QWidget*>(field))
        w->setFocus();
}

void DocumentEntryWindow::showRefusal(const Outcome& r)
{
    m_ctx.prompt().info(r.message, this);
    focusField(r.field);
}

// ---------------------------------------------------------------------------------------------
// Lines

void DocumentEntryWindow::addLine()
{
    // Both boxes are normalized before value() reads them.
    if (!queriesOpen())
        return;
    m_sl->normalize();
    m_jg->normalize();
    LineInput in;
    in.txm = m_txm->text();
    in.ppgg = m_ppgg->text();
    in.dw = m_dw->text();
    in.sl = m_sl->value();
    in.jg = m_jg->value();
    // The cost comes from the hidden box filled by lookUpCode, and only for kinds whose lines
    // carry cost.
    if (m_kind.linesCarryCost)
        in.cost = typed(m_cbjg);
    // The :: qualifier selects the domain function; an unqualified name would find this member and
    // call itself.
    const Outcome r = ::addLine(m_ctx.db(), m_kind, number(), in);
    if (!r.ok) {
        showRefusal(r);
        return;
    }
    // On success focus returns to the code box, and clearing the code resets the other line boxes.
    m_txm->setFocus();
    clearLineInput(); // the quantity stays for the next line
    reloadGrid();
    recomputeTotals();
}

void DocumentEntryWindow::goodsPicked(qint64 spId)
{
    // A line added from the picker. A refusal here is shown without moving focus.
    const Outcome r = addPickedGoods(m_ctx.db(), m_kind, number(), spId);
    if (!r.ok) {
        m_ctx.prompt().info(r.message, this);
        return;
    }
    reloadGrid();
    recomputeTotals();
}

void DocumentEntryWindow::deleteLine()
{
    if (!queriesOpen())
        return;
    const qint64 id = currentLineId();
    if (id == 0) {
        m_ctx.prompt().warn(DocMsg::NoLineToDelete, this);
        return;
    }
    // The user must confirm before anything is deleted.
    if (!m_ctx.prompt().ask(DocMsg::ConfirmDeleteLine, Prompt::Buttons::OkCancel, this))
        return;
    const Outcome r = ::deleteLine(m_ctx.db(), m_kind, id);
    if (!r.ok)
        m_ctx.prompt().info(r.message, this);
    // The grid and totals are reloaded even after a refusal, so they show what the database holds.
    reloadGrid();
    recomputeTotals();
}

void DocumentEntryWindow::modifyLine()
{
    if (!queriesOpen())
        return;
    const qint64 id = currentLineId();
    if (id == 0) {
        m_ctx.prompt().warn(DocMsg::NoLineToChange, this);
        return;
    }
    std::optional<DocumentLine> line;
    // The line is found by id among this document's lines. A line gone from the database gets the
    // same warning as an empty grid.
    if (!readOk(m_ctx.prompt(), this, [&] {
            for (const DocumentLine& l : documentLines(m_ctx.db(), m_kind, number(), m_editing))
                if (l.id == id)
                    line = l;
        }))
        return;
    if (!line) {
        m_ctx.prompt().warn(DocMsg::NoLineToChange, this);
        return;
    }
    // Reloading happens only when the editor reports a change.
    if (runLineEditor(*line)) {
        reloadGrid();
        recomputeTotals();
    }
}

bool DocumentEntryWindow::runLineEditor(const DocumentLine& line)
{
    TFxgmx1 editor(m_ctx, m_kind, line, this);
    return editor.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------------------------
// Pickers

void DocumentEntryWindow::pickHandler()
{
    // A cancelled picker returns nothing and leaves the handler box unchanged.
    if (const auto name = TFyg2::pick(m_ctx, this, m_ui.pickerMode))
        m_jsr->setText(*name);
}

void DocumentEntryWindow::pickParty() { runPartyPicker(); }

// The window passes itself as the picker's target, and each choice comes back through goodsPicked.
void DocumentEntryWindow::pickGoods() { TFsp2::openFor(m_ctx, this, this, m_ui.pickerMode); }

// ---------------------------------------------------------------------------------------------
// Save, hold, print, abandon

DocumentDraft DocumentEntryWindow::draft() const
{
    // A snapshot of the boxes for checkDraft and saveDocument. The totals are read from the text
    // boxes as shown, and lineCount from the grid's rows.
    DocumentDraft d;
    d.dh = number();
    d.editing = m_editing;
    d.rq = m_date->date();
    d.party = m_party->text();
    d.jsr = m_jsr->text();
    d.bz = m_bz->text();
    if (m_kind.hasMoney()) {
        d.yhe = m_yhe->value();
        d.paid = m_paid->value();
    }
    d.lineCount = m_grid->rowCount();
    d.hjsl = typed(m_hjsl);
    d.hjje = typed(m_hjje);
    return d;
}

void DocumentEntryWindow::save(SaveAction action)
{
    if (!queriesOpen())
        return;
    // The money boxes are normalized so the draft reads settled values.
    if (m_kind.hasMoney())
        for (NumberEdit* e : {m_yhe, m_due, m_paid})
            e->normalize();
    const DocumentDraft d = draft();
    // A refusal from checkDraft writes nothing and moves focus to the offending field.
    if (auto refusal = checkDraft(m_kind, d, action)) {
        showRefusal(*refusal);
        return;
    }
    const Outcome r = saveDocument(m_ctx.db(), m_kind, d, action, m_ctx.session(), m_ctx.clock());
    if (!r.ok) {
        showRefusal(r);
        return;
    }
    if (!r.message.isEmpty())
        m_ctx.prompt().info(r.message, this);
    // After saving a held document, the window returns to a fresh document with a new number from
    // startDocument.
    if (m_editing) {
        startNew();
        return;
    }
    // The handler, the note and the date stay for the next document.
    m_party->clear();
    if (m_kind.hasMoney())
        for (NumberEdit* e : {m_yhe, m_due, m_paid})
            e->setText("0");
    for (QLineEdit* e : {m_hjsl, m_hjje, static_cast<QLineEdit*>(m_sl)})
        e->setText("0");
    clearLineInput();
    m_party->setFocus();
    // The subclass hook runs after the shared boxes are cleared and focus is set, so it can clear
    // more or move focus.
    clearAfterSave();
    // The next number is derived from the saved number in r.detail and today's date. If none can
    // be made, the window closes.
    const Outcome n = nextNumberAfter(m_kind, r.detail, m_ctx.clock().today());
    if (!n.ok) {
        closeAfterWarning(n.message);
        return;
    }
    setNumber(n.detail);
}

void DocumentEntryWindow::finish() { save(SaveAction::Finish); }

void DocumentEntryWindow::hold() { save(SaveAction::Hold); }

// The header is taken from the boxes as they stand, while the lines are read from the database. A
// DbError can escape from here, so print wraps the call in readOk.
DocumentPrintout DocumentEntryWindow::printout() const
{
    DocumentHeader h;
    h.dh = number();
    h.rq = m_date->date();
    h.party = m_party->text();
    h.jsr = m_jsr->text();
    h.bz = m_bz->text();
    h.hjsl = typed(m_hjsl);
    h.hjje = typed(m_hjje);
    if (m_kind.hasMoney()) {
        h.yhe = m_yhe->value();
        h.due = m_due->value();
        h.paid = m_paid->value();
    }
    return documentPrintout(m_ctx.db(), m_kind, h, documentLines(m_ctx.db(), m_kind, number(), m_editing),
                            m_ctx.session().operatorName);
}

void DocumentEntryWindow::print()
{
    if (!m_grid->isOpen()) {
        closeAfterWarning(m_ui.printNotOpen);
        return;
    }
    if (m_kind.hasMoney())
        for (NumberEdit* e : {m_yhe, m_due, m_paid})
            e->normalize();
    // Printing is checked with the same rules as saving, under SaveAction::Print.
    if (auto refusal = checkDraft(m_kind, draft(), SaveAction::Print)) {
        showRefusal(*refusal);
        return;
    }
    DocumentPrintout p;
    if (!readOk(m_ctx.prompt(), this, [&] { p = printout(); }))
        return;
    // A handler set with setPreviewHandler replaces the modal preview.
    if (m_preview)
        m_preview(p);
    else
        showDocumentPreview(m_ctx, p, this);
}

void DocumentEntryWindow::newDocument()
{
    if (!queriesOpen())
        return;
    // The current number's unsaved lines are dropped first. If that fails, the window stays on the
    // current document.
    const Outcome r = abandonDocument(m_ctx.db(), m_kind, number());
    if (!r.ok) {
        m_ctx.prompt().info(r.message, this);
        return;
    }
    startNew();
}

void DocumentEntryWindow::openHeld()
{
    // The chooser receives the party text, and a cancelled chooser changes nothing.
    const std::optional<QString> dh = runChooser(m_party->text());
    if (dh)
        takeUpHeld(*dh);
}

// The steps run in order: abandon the current document unless it is the same number, open the held
// one, then read its header. Any failure returns false before m_editing or the boxes change, but a
// completed abandon is not undone.
bool DocumentEntryWindow::takeUpHeld(const QString& dh)
{
    // The document left for the held one gives up its unsaved lines.
    if (!number().isEmpty() && number() != dh) {
        const Outcome a = abandonDocument(m_ctx.db(), m_kind, number());
        if (!a.ok) {
            m_ctx.prompt().info(a.message, this);
            return false;
        }
    }
    const Outcome r = ::openHeld(m_ctx.db(), m_kind, dh);
    if (!r.ok) {
        m_ctx.prompt().warn(r.message, this);
        return false;
    }
    std::optional<DocumentHeader> h;
    if (!readOk(m_ctx.prompt(), this, [&] { h = readHeader(m_ctx.db(), m_kind, dh); }))
        return false;
    if (!h) {
        m_ctx.prompt().warn(DocMsg::DocumentGone, this);
        return false;
    }
    // m_editing is set before setNumber so that setNumber skips its own reload.
    m_editing = true;
    setWindowTitle(m_ui.captionEdit);
    m_mode->setText(EditMode);
    // Filled in this order so each box's derivations run as typing would: the total last, so
    // the payable and the paid amount follow it only when it differs from what was shown.
    m_date->setDate(h->rq);
    setNumber(h->dh);
    m_party->setText(h->party);
    m_jsr->setText(h->jsr);
    m_bz->setText(h->bz);
    if (m_kind.hasMoney()) {
        m_yhe->setText(h->yhe.toPlain());
        m_due->setText(h->due.toPlain());
        m_paid->setText(h->paid.toPlain());
    }
    m_hjsl->setText(h->hjsl.toPlain());
    m_hjje->setText(h->hjje.toPlain());
    // The grid is reloaded here, now with m_editing true.
    reloadGrid();
    return true;
}

void DocumentEntryWindow::closeWindow()
{
    // Walks up the parents. Inside an MDI sub-window the frame is closed, and the walk stops at
    // the first top-level widget, in which case the window closes itself.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            sub->close();
            return;
        }
        if (p->isWindow())
            break;
    }
    close();
}

void DocumentEntryWindow::closeEvent(QCloseEvent* e)
{
    // Leaving drops this document's unsaved lines and brings back the deleted ones; both steps
    // may run twice (frame and window) without harm.
    if (!number().isEmpty()) {
        const Outcome r = abandonDocument(m_ctx.db(), m_kind, number());
        if (!r.ok)
            m_ctx.prompt().info(r.message, this);
    }
    TFsp2::closeFor(this);
    m_started = false; // shown again, it starts a new document
    QWidget::closeEvent(e);
}
