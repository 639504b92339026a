/*
 * Three windows for one document family: the list of saved documents, its query dialog, and a
 * read-only browse window that walks the list's rows. The list's buttons and menu act on the
 * current grid row through its "dh" number; unaudit and delete call the domain and then reload the
 * list whatever the outcome. The query dialog builds a DocFilter and hands it back to
 * listDocuments, closing only when listing succeeds. The browse window keeps a guarded pointer to
 * the grid that opened it, moves that grid's current row and rereads the header and lines from the
 * database on each move.
 */
#include "documents/ui/DocumentListWindow.h"

#include "core/Messages.h"
#include "documents/DocStatus.h"
#include "documents/DocumentMessages.h"
#include "documents/DocumentPrint.h"
#include "documents/Documents.h"
#include "documents/ui/DocumentPreview.h"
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
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace DocumentReports;

namespace
{

// Also shown by the browse window's print when the displayed number has no header.
const QString NothingToBrowse = QStringLiteral("没有单据可查阅！");
const QString BrowseNotOpen = QStringLiteral("数据未打开，关闭窗口后重新打开！");

// Retail and wholesale share the sales tables; the number's prefix tells the kind.
const DocumentKind& kindOfNumber(Family family, const QString& dh)
{
    // A number with no known prefix, the empty one included, gets null here and falls back to the
    // family's own kind.
    const DocumentKind* k = DocumentKind::byNumber(dh);
    return k ? *k : kindOf(family);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The list

DocumentListWindow::DocumentListWindow(AppContext& ctx, Family family, QWidget* parent)
    : ReportWindow(ctx, FamilyUi::of(family).listWindow, FamilyUi::of(family).listCaption, parent),
      m_family(family)
{
    // Each button runs the same slot as its menu entry or key; the object names are what other
    // code and tests look windows' buttons up by.
    addButton("SB44", QStringLiteral("反审"), [this] { unaudit(); });
    addButton("SB55", QStringLiteral("查单"), [this] { browse(); });
    addButton("SB66", QStringLiteral("删除"), [this] { deleteDocument(); });
    addButton("SB77", QStringLiteral("查询"), [this] { query(); });
    addButton("SB88", QStringLiteral("打印"), [this] { printList(); });
    addButton("SB99", QStringLiteral("导出"), [this] { exportList(); });
    addButton("SB100", QStringLiteral("关闭"), [this] { closeWindow(); });
    addLegend(QStringLiteral("未审核单据"), DataGrid::greenRowColor());

    m_menu = new QMenu(this);
    m_menu->setObjectName("PopupMenu1");
    m_menu->addAction(QStringLiteral("删除"), this, &DocumentListWindow::deleteDocument);
    m_menu->addAction(QStringLiteral("反审核"), this, &DocumentListWindow::unaudit);
    connect(m_grid, &DataGrid::contextMenuRequested, this,
            [this](int, const QPoint& at) { m_menu->popup(at); });
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { browse(); });

    // Opens on a default DocFilter, whose queried flag stays false, unlike every filter the query
    // dialog builds.
    listDocuments(DocFilter{});
}

bool DocumentListWindow::listDocuments(const DocFilter& filter)
{
    // The filter is stored before listing, so it is kept even when showList reports failure.
    m_filter = filter;
    return showList(documents(m_family, filter));
}

QString DocumentListWindow::currentNumber() const
{
    const int row = m_grid->currentRow();
    // Row -1 means no current row and gives an empty number.
    return row < 0 ? QString() : m_grid->text(row, QStringLiteral("dh"));
}

bool DocumentListWindow::requireRow(const QString& nothing)
{
    // A closed grid is checked first, then an empty grid or no current row; each case warns with
    // its own message and refuses the action.
    if (!m_grid->isOpen()) {
        m_ctx.prompt().warn(CommonMsg::ListNotOpen, this);
        return false;
    }
    if (m_grid->recordCount() == 0 || m_grid->currentRow() < 0) {
        m_ctx.prompt().warn(nothing, this);
        return false;
    }
    return true;
}

void DocumentListWindow::reloadKeepingRow()
{
    reloadList();
}

void DocumentListWindow::unaudit()
{
    if (!requireRow(DocMsg::NothingToUnaudit))
        return;
    // A row whose shbj already equals DocStatus::Held cannot be unaudited again, so it stops
    // before asking.
    if (m_grid->text(m_grid->currentRow(), QStringLiteral("shbj")) == DocStatus::Held) {
        m_ctx.prompt().warn(DocMsg::AlreadyUnaudited, this);
        return;
    }
    if (!m_ctx.prompt().ask(DocMsg::ConfirmUnaudit, Prompt::Buttons::OkCancel, this))
        return;
    // The number is read only after the confirmation, from the row that is current at that point.
    const QString dh = currentNumber();
    // The kind comes from the number's prefix, since one family can hold more than one kind.
    const Outcome r = unauditDocument(m_ctx.db(), kindOfNumber(m_family, dh), dh);
    if (!r.ok)
        m_ctx.prompt().warn(r.message, this);
    // The reload runs on success and on failure alike, so the grid reflects the database either
    // way.
    reloadKeepingRow();
}

void DocumentListWindow::deleteDocument()
{
    if (!requireRow(DocMsg::NothingToDelete))
        return;
    if (!m_ctx.prompt().ask(FamilyUi::of(m_family).deleteQuestion, Prompt::Buttons::OkCancel, this))
        return;
    const QString dh = currentNumber();
    // The leading :: names the free function; unqualified, the call would find this member of the
    // same name and recurse.
    const Outcome r = ::deleteDocument(m_ctx.db(), kindOfNumber(m_family, dh), dh);
    if (!r.ok)
        m_ctx.prompt().warn(r.message, this);
    reloadKeepingRow();
}

DocumentBrowseWindow* DocumentListWindow::browseWindow() const
{
    // Inside a frame the window is found by the family's browse-window name; outside one, the
    // QPointer is used, and it reads null once that window has been deleted.
    if (ChildWindows* frame = ChildWindows::of(this))
        return qobject_cast<DocumentBrowseWindow*>(
            frame->find(FamilyUi::of(m_family).browseWindow));
    auto* w = qobject_cast<DocumentBrowseWindow*>(m_looseBrowse.data());
    return w && w->isVisible() ? w : nullptr;
}

void DocumentListWindow::browse()
{
    if (!requireRow(NothingToBrowse))
        return;
    // showFor reuses an existing browse window or makes one, then points it at this grid.
    DocumentBrowseWindow::showFor(m_ctx, m_family, m_grid, this, m_looseBrowse);
}

void DocumentListWindow::query()
{
    // The dialog is modal and re-lists this window itself through runQuery; nothing here reads its
    // result.
    DocumentQueryDialog d(m_ctx, this, this);
    d.exec();
}

void DocumentListWindow::printList()
{
    if (!m_grid->isOpen()) {
        m_ctx.prompt().warn(CommonMsg::ListNotOpen, this);
        return;
    }
    const ListDescriptor& list = m_grid->rows()->list();
    Print::Slots values;
    QHash<QString, QString> aliases;
    // Movement documents get neither the party caption nor the alias.
    if (m_family != Family::Movement) {
        // One party column in the form, bound to the family's party and captioned for it.
        values.insert(QStringLiteral("caption.ghs"), groupTitle(m_family, Grouping::Party));
        // The form's party column is bound to "ghs"; when the family's party field is named
        // otherwise, the alias maps "ghs" to that field.
        if (kindOf(m_family).partyField != QLatin1String("ghs"))
            aliases.insert(QStringLiteral("ghs"), kindOf(m_family).partyField);
    }
    // The form comes from the print form named by the grid's list descriptor.
    printGrid(Print::formByName(list.printForm), documentsTitle(m_family), values, aliases);
}

void DocumentListWindow::exportList()
{
    if (!m_grid->isOpen()) {
        m_ctx.prompt().warn(CommonMsg::ListNotOpen, this);
        return;
    }
    exportGrid(documentsTitle(m_family));
}

// ---------------------------------------------------------------------------------------------
// The query dialog

DocumentQueryDialog::DocumentQueryDialog(AppContext& ctx, DocumentListWindow* list, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_list(list)
{
    // The dialog serves the list's family, so its party caption and debt box follow that family.
    const Family family = list->family();
    setObjectName(FamilyUi::of(family).queryDialog);
    setWindowTitle(QStringLiteral("按条件查询"));

    m_dates = new DateRange(this);
    m_dates->setCheckText(QStringLiteral("日期从"));
    m_dates->checkBox()->setObjectName("CheckBox1");
    m_dates->fromEdit()->setObjectName("DateTimePicker1");
    m_dates->toEdit()->setObjectName("DateTimePicker2");
    // Today is set as the range, but unchecked, so dates do not restrict the query until the
    // operator ticks the box.
    m_dates->setToday(ctx.clock().today());
    m_dates->setChecked(false);
    m_status = new QComboBox(this);
    m_status->setObjectName("ComboBox1");
    // The items must follow the Status order: filter() turns the index straight into a Status.
    m_status->addItems(
        {QStringLiteral("全部"), QStringLiteral("未审核"), QStringLiteral("已审核")});
    m_party = new QLineEdit(this);
    m_party->setObjectName("Edit1");
    m_handler = new QLineEdit(this);
    m_handler->setObjectName("Edit2");
    m_dh = new QLineEdit(this);
    m_dh->setObjectName("Edit3");

    auto* form = new QFormLayout;
    form->addRow(m_dates);
    form->addRow(QStringLiteral("审核"), m_status);
    form->addRow(FamilyUi::of(family).docPartyCaption, m_party);
    form->addRow(QStringLiteral("员工"), m_handler);
    form->addRow(QStringLiteral("单号"), m_dh);
    // Only kinds with money get the debt box; otherwise m_debt stays null, and filter() and the
    // key chain both check it.
    if (kindOf(family).hasMoney()) {
        m_debt = new QCheckBox(QStringLiteral("只显示欠款单据"), this);
        m_debt->setObjectName("CheckBox2");
        form->addRow(m_debt);
    }
    auto* run = new QPushButton(QStringLiteral("查询"), this);
    run->setObjectName("BitBtn1");
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("BitBtn2");
    // With auto-default off, Enter in a field does not click a button; KeyNav decides what Enter
    // does.
    for (QPushButton* b : {run, close})
        b->setAutoDefault(false);
    connect(run, &QPushButton::clicked, this, &DocumentQueryDialog::runQuery);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    auto* keys = new KeyNav(this);
    keys->setChain({m_dates->checkBox(), m_dates->fromEdit(), m_dates->toEdit(), m_status, m_party,
                    m_handler, m_dh});
    // Enter in the number box, the last of the chain, runs the query.
    keys->onEnter(m_dh, [this] { runQuery(); });
    if (m_debt)
        keys->onEnter(m_debt, [this] { m_party->setFocus(); });
    m_party->setFocus();
}

DocFilter DocumentQueryDialog::filter() const
{
    DocFilter f;
    // Marks the filter as one the operator asked for, unlike the list's opening default.
    f.queried = true;
    // Dates are set only when the range is ticked; otherwise from and to keep their DocFilter
    // defaults.
    if (m_dates->isChecked()) {
        f.from = m_dates->from();
        f.to = m_dates->to();
    }
    f.party = m_party->text();
    f.handler = m_handler->text();
    f.dh = m_dh->text();
    // qMax turns a -1 index (no selection) into 0, the first item.
    f.status = Status(qMax(0, m_status->currentIndex()));
    // Without a debt box this is always false.
    f.debtOnly = m_debt && m_debt->isChecked();
    return f;
}

void DocumentQueryDialog::runQuery()
{
    // On failure the dialog stays open so the conditions can be changed and run again.
    if (m_list->listDocuments(filter()))
        accept();
}

// ---------------------------------------------------------------------------------------------
// The browse window

DocumentBrowseWindow* DocumentBrowseWindow::showFor(AppContext& ctx, DocumentReports::Family family,
                                                    DataGrid* source, QWidget* caller, QPointer<QWidget>& loose)
{
    // openWindow gets a factory lambda for the case where a new window has to be made; with no
    // frame, `loose` holds it.
    QWidget* w = openWindow(
        caller, FamilyUi::of(family).browseWindow,
        [&]() -> QWidget* { return new DocumentBrowseWindow(ctx, family, source); }, loose);
    auto* b = qobject_cast<DocumentBrowseWindow*>(w);
    if (b) {
        // One browse window per family: opened from another list it walks that list now.
        b->m_source = source;
        b->refill();
    }
    return b;
}

DocumentBrowseWindow::DocumentBrowseWindow(AppContext& ctx, DocumentReports::Family family, DataGrid* source,
                                           QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_family(family), m_source(source)
{
    const FamilyUi& ui = FamilyUi::of(m_family);
    const DocumentKind& kind = kindOf(m_family);
    setObjectName(ui.browseWindow);
    setWindowTitle(ui.browseCaption);
    // The window is deleted on close, which nulls any QPointer held to it, such as the list's
    // m_looseBrowse.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* heading = new QHBoxLayout;
    auto* browseLabel = new QLabel(QStringLiteral("浏览"), this);
    auto* kindLabel = new QLabel(ui.kindLabel, this);
    kindLabel->setObjectName("kindLabel");
    m_status = new QLabel(this);
    m_status->setObjectName("shbj");
    heading->addWidget(browseLabel);
    heading->addWidget(kindLabel);
    heading->addStretch();
    heading->addWidget(m_status);

    auto* fields = new QGridLayout;
    // Each box's object name is its field name, and field() finds the boxes by those names later;
    // refill depends on them. Four boxes per row: box 5 goes to row 1, label in column 2 and box
    // in column 3.
    QList<QPair<QString, QString>> boxes{{"dh", "单号"},
                                         {"rq", "日期"},
                                         {"jsr", "经办人"},
                                         {kind.partyField, groupTitle(m_family, Grouping::Party)}};
    // The money boxes exist only for kinds with money; refill fills them under the same test,
    // since field() would return null otherwise.
    if (kind.hasMoney())
        boxes << QPair<QString, QString>{"yhe", "抹零额"}
              << QPair<QString, QString>{kind.dueField, kind.dueWord}
              << QPair<QString, QString>{kind.paidField, kind.paidWord};
    boxes << QPair<QString, QString>{"bz", "备注"};
    // The note box is made only when the family has a browse note, and its text never changes.
    if (!ui.browseNote.isEmpty())
        boxes << QPair<QString, QString>{"sm", "说明"};
    for (int i = 0; i < boxes.size(); ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(boxes.at(i).first);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        fields->addWidget(new QLabel(boxes.at(i).second, this), i / 4, (i % 4) * 2);
        fields->addWidget(e, i / 4, (i % 4) * 2 + 1);
    }
    if (QLineEdit* note = field(QStringLiteral("sm")))
        note->setText(ui.browseNote);

    m_lines = new DataGrid(this);
    m_lines->setObjectName("DBGrid1");
    // Three panels: the caption, then the quantity and amount totals that refill writes.
    m_lines->setStatusPanels({QStringLiteral("合计"), QString(), QString()});

    auto* buttons = new QHBoxLayout;
    // Makes a button that is not auto-default, connects it to a slot and adds it to the row.
    auto button = [&](const char* name, const QString& text, void (DocumentBrowseWindow::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch();
    m_first = button("first", QStringLiteral("首单"), &DocumentBrowseWindow::first);
    m_prior = button("prior", QStringLiteral("前单"), &DocumentBrowseWindow::prior);
    m_next = button("next", QStringLiteral("后单"), &DocumentBrowseWindow::next);
    m_last = button("last", QStringLiteral("尾单"), &DocumentBrowseWindow::last);
    button("print", QStringLiteral("打印"), &DocumentBrowseWindow::print);
    button("close", QStringLiteral("关闭"), &DocumentBrowseWindow::closeWindow);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(fields);
    layout->addWidget(m_lines, 1);
    layout->addLayout(buttons);
    resize(760, 480);

    // KeyNav with no chain, here only for Esc.
    new KeyNav(this); // Esc closes
}

QLineEdit* DocumentBrowseWindow::field(const QString& name) const
{
    // Null when no child box has that name.
    return findChild<QLineEdit*>(name);
}

QString DocumentBrowseWindow::number() const
{
    // The number of the document shown, which can differ from the source's current row once that
    // grid moves on its own.
    return field(QStringLiteral("dh"))->text();
}

QString DocumentBrowseWindow::currentNumber() const
{
    // The QPointer reads null once the source grid is deleted; that and no current row both give
    // an empty number.
    const int row = m_source ? m_source->currentRow() : -1;
    return row < 0 ? QString() : m_source->text(row, QStringLiteral("dh"));
}

bool DocumentBrowseWindow::listOpen()
{
    // Browsing needs the source grid alive and open and this window's own lines grid open.
    if (m_source && m_source->isOpen() && m_lines->isOpen())
        return true;
    m_ctx.prompt().warn(BrowseNotOpen, this);
    // The close is deferred to the next event-loop turn so the caller finishes before the window,
    // deleted on close, goes away.
    QTimer::singleShot(0, this, [this] { closeWindow(); });
    return false;
}

bool DocumentBrowseWindow::refill()
{
    // Without an open source this warns and schedules the close through listOpen.
    if (!m_source || !m_source->isOpen()) {
        listOpen();
        return false;
    }
    const QString dh = currentNumber();
    const DocumentKind& kind = kindOfNumber(m_family, dh);
    std::optional<DocumentHeader> h;
    try {
        // A database error is shown by the first line of its message only, and the window keeps
        // what it showed before.
        h = readHeader(m_ctx.db(), kind, dh);
    } catch (const DbError& e) {
        m_ctx.prompt().warn(
            DocMsg::operationFailed(QString::fromUtf8(e.what()).section(u'\n', 0, 0)), this);
        return false;
    }
    // A number with no header fills the boxes from a default DocumentHeader, and the total panels
    // are left empty.
    const DocumentHeader header = h.value_or(DocumentHeader{});
    field("dh")->setText(header.dh);
    field("rq")->setText(header.rq.toString(QStringLiteral("yyyy-MM-dd")));
    field("jsr")->setText(header.jsr);
    // Relies on the box made under kind.partyField in the constructor.
    field(kind.partyField)->setText(header.party);
    field("bz")->setText(header.bz);
    if (kind.hasMoney()) {
        field("yhe")->setText(header.yhe.toPlain());
        field(kind.dueField)->setText(header.due.toPlain());
        field(kind.paidField)->setText(header.paid.toPlain());
    }
    m_status->setText(header.shbj);
    QPalette p = m_status->palette();
    // A Held status shows in red; any other status uses the window's normal text colour.
    p.setColor(QPalette::WindowText, header.shbj == DocStatus::Held
                                         ? QColor(Qt::red)
                                         : palette().color(QPalette::WindowText));
    m_status->setPalette(p);
    // A failed lines query warns but refill still returns true, as the header has been shown.
    if (!m_lines->setList(m_ctx.db(), savedLinesList(m_family, header.dh)))
        m_ctx.prompt().warn(DocMsg::operationFailed(m_lines->lastError()), this);
    m_lines->setStatusPanels({QStringLiteral("合计"), h ? header.hjsl.toPlain() : QString(),
                              h ? header.hjje.toPlain() : QString()});
    return true;
}

bool DocumentBrowseWindow::moveTo(int row)
{
    // Moving the source grid's row keeps the list on the same document the window shows.
    m_source->setCurrentRow(row);
    return refill();
}

void DocumentBrowseWindow::enableBack(bool on)
{
    m_first->setEnabled(on);
    m_prior->setEnabled(on);
}

void DocumentBrowseWindow::enableForward(bool on)
{
    m_next->setEnabled(on);
    m_last->setEnabled(on);
}

void DocumentBrowseWindow::first()
{
    if (!listOpen())
        return;
    // On an empty list nothing moves; only the buttons change.
    if (m_source->recordCount() > 0)
        moveTo(0);
    enableBack(false);
    enableForward(true);
}

void DocumentBrowseWindow::prior()
{
    if (!listOpen())
        return;
    // From row 0 this gives -1: back is disabled and nothing moves.
    const int row = m_source->currentRow() - 1;
    if (row < 0) {
        enableBack(false);
        return;
    }
    moveTo(row);
    enableForward(true);
}

void DocumentBrowseWindow::next()
{
    if (!listOpen())
        return;
    const int row = m_source->currentRow() + 1;
    // Stops at recordCount: from the last row forward is disabled and nothing moves.
    if (row >= m_source->recordCount()) {
        enableForward(false);
        return;
    }
    moveTo(row);
    enableBack(true);
}

void DocumentBrowseWindow::last()
{
    if (!listOpen())
        return;
    // n - 1 is the bottom row; an empty grid only updates the buttons.
    const int n = m_source->rowCount();
    if (n > 0)
        moveTo(n - 1);
    enableForward(false);
    enableBack(true);
}

void DocumentBrowseWindow::print()
{
    if (!listOpen())
        return;
    // Prints the displayed document, rereading its header and lines from the database rather than
    // using the boxes.
    const QString dh = number();
    const DocumentKind& kind = kindOfNumber(m_family, dh);
    DocumentPrintout p;
    try {
        const auto header = readHeader(m_ctx.db(), kind, dh);
        if (!header) {
            m_ctx.prompt().warn(NothingToBrowse, this);
            return;
        }
        p = documentPrintout(m_ctx.db(), kind, *header, savedLines(m_ctx.db(), kind, dh),
                             m_ctx.session().operatorName);
    } catch (const DbError& e) {
        m_ctx.prompt().warn(
            DocMsg::operationFailed(QString::fromUtf8(e.what()).section(u'\n', 0, 0)), this);
        return;
    }
    // The test hook takes the printout in place of the modal preview.
    if (m_preview)
        m_preview(p.form, p.slotValues, p.rows);
    else
        showDocumentPreview(m_ctx, p, this);
}

void DocumentBrowseWindow::closeWindow()
{
    // Inside an MDI frame the frame is closed, which takes this window with it; on its own the
    // window closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
