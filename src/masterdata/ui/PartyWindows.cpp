/*
 * Supplier and customer list windows built on MasterListWindow, their shared add/edit dialog, and
 * the query dialog that both lists use. A PartyKind chosen at construction supplies the table and
 * every caption, so TFghs1 and TFkh1 differ only in that kind. The list window opens the add/edit
 * dialog through dialogFor and the query dialog through queryRecords, then re-lists with the
 * filter the query returns. The add/edit dialog reads its mode from a hidden line edit ST1: "新增"
 * keeps it open and empties it after each save, while "修改" saves the one record and closes.
 */
#include "masterdata/ui/PartyWindows.h"

#include "core/Schema.h"

#include "masterdata/MasterLists.h"
#include "admin/ui/TFdr1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/KeyNav.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the right-aligned button row. The first button gets the given caption and object name so
// the caller can find it with findChild; the second ("关闭", BitBtn2) rejects the dialog.
// Auto-default is off on both, so neither button becomes the default when it takes focus.
QHBoxLayout* saveCloseButtons(QDialog* d, const QString& first, const char* firstName)
{
    auto* a = new QPushButton(first, d);
    a->setObjectName(QString::fromLatin1(firstName));
    auto* b = new QPushButton(QStringLiteral("关闭"), d);
    b->setObjectName("BitBtn2");
    for (QPushButton* p : {a, b})
        p->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, d, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(a);
    row->addWidget(b);
    return row;
}

// Kinds are told apart by address: only the object PartyKind::customers() returns gets the
// customer dialog, and any other kind gets the supplier dialog.
std::unique_ptr<PartyDialog> dialogFor(AppContext& ctx, const PartyKind& kind, QWidget* parent)
{
    if (&kind == &PartyKind::customers())
        return std::make_unique<TFtjkh1>(ctx, parent);
    return std::make_unique<TFtjghs1>(ctx, parent);
}

} // namespace

PartyListWindow::PartyListWindow(AppContext& ctx, const PartyKind& kind, const QString& objectName,
                                 QWidget* parent)
    : MasterListWindow(ctx, objectName, kind.listCaption, parent), m_kind(kind)
{
    // The delete entry goes into the inherited context menu and carries the kind's object name.
    QAction* del = contextMenu()->addAction(QStringLiteral("删除"));
    del->setObjectName(kind.deleteMenuItem);
    connect(del, &QAction::triggered, this, &PartyListWindow::deleteRecord);
    // The grid is filled with an empty filter at once.
    list({});
}

void PartyListWindow::list(const MasterData::SqlFilter& filter)
{
    // A failed setList shows the grid's error and the window stays open; a non-empty list then
    // gets its first row current, so edit and delete have a record to act on.
    if (!grid()->setList(m_ctx.db(), MasterLists::list(m_ctx.db(), m_kind.table, filter)))
        m_ctx.prompt().warn(grid()->lastError(), this);
    if (grid()->recordCount() > 0)
        grid()->setCurrentRow(0);
}

void PartyListWindow::importRecords()
{
    // When requireOpen refuses, nothing is imported and the list is not reloaded.
    if (!requireOpen())
        return;
    TFdr1 dialog(m_ctx, m_kind.table, this);
    dialog.exec();
    reload(); // whatever the outcome, the list shows the table as it now is
}

void PartyListWindow::addRecord()
{
    // addThrough and editThrough are handed a factory, so each call gets a new dialog of the
    // kind's family.
    addThrough([this] { return dialogFor(m_ctx, m_kind, this); });
}

void PartyListWindow::editRecord()
{
    editThrough(m_kind.nothingToEdit, [this] { return dialogFor(m_ctx, m_kind, this); });
}

void PartyListWindow::deleteRecord()
{
    // The lambda receives the id of the record to delete and removes it through Parties with this
    // window's kind.
    deleteThrough(m_kind.nothingToDelete, m_kind.deleteQuestion,
                  [this](qint64 id) { return Parties::remove(m_ctx.db(), m_kind, id); });
}

void PartyListWindow::queryRecords()
{
    // The query dialog is told the table, so its hidden ST1 names it. Only an accepted dialog
    // re-lists, with the four boxes turned into a filter by Parties::where.
    TFcxghs1 d(m_ctx, this);
    d.setMode(m_kind.table);
    if (d.exec() == QDialog::Accepted)
        list(Parties::where(d.filter()));
}

void PartyListWindow::printList() { printIfOpen(m_kind.table); }

void PartyListWindow::exportList() { exportIfOpen(m_kind.table); }

TFghs1::TFghs1(AppContext& ctx, QWidget* parent)
    : PartyListWindow(ctx, PartyKind::suppliers(), QStringLiteral("TFghs1"), parent)
{
}

TFkh1::TFkh1(AppContext& ctx, QWidget* parent)
    : PartyListWindow(ctx, PartyKind::customers(), QStringLiteral("TFkh1"), parent)
{
}

PartyDialog::PartyDialog(AppContext& ctx, const PartyKind& kind, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_kind(kind)
{
    auto* form = new QFormLayout;
    QList<QWidget*> chain;
    int n = 1;
    // There is one box per entry of Parties::dialogFields, named Edit1, Edit2, … in that order and
    // tagged with its field. m_boxes stays parallel to dialogFields, which box() relies on.
    for (const QString& field : Parties::dialogFields()) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(n++));
        e->setProperty("field", field);
        m_boxes << e;
        chain << e;
        form->addRow(Schema::label(kind.table, field), e);
    }
    // The postcode box is capped at Parties::PostcodeLength characters.
    box("yb")->setMaxLength(Parties::PostcodeLength);
    // The hidden mode box ST1 holds "新增" or "修改"; save() decides from its text.
    m_mode = new QLineEdit(this);
    m_mode->setObjectName("ST1");
    m_mode->hide();
    QHBoxLayout* buttons = saveCloseButtons(this, QStringLiteral("保存"), "BitBtn1");
    // The save button is found by the object name saveCloseButtons gave it, so it must exist
    // before this connect.
    connect(findChild<QPushButton*>("BitBtn1"), &QPushButton::clicked, this, &PartyDialog::save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(420, 360);

    auto* keys = new KeyNav(this);
    keys->setChain(chain);
    // Enter in the remark box "bz" saves the record.
    keys->onEnter(box("bz"), [this] { save(); });
    // The dialog starts in add mode, so a freshly built one has empty boxes and a zero id.
    setAddMode();
}

QLineEdit* PartyDialog::box(const QString& field) const
{
    // Finds the box by the field's position in dialogFields; a field that is not in that list
    // gives nullptr.
    const int i = int(Parties::dialogFields().indexOf(field));
    return i < 0 ? nullptr : m_boxes.at(i);
}

void PartyDialog::setAddMode()
{
    setWindowTitle(m_kind.addCaption);
    m_mode->setText(QStringLiteral("新增"));
    m_id = 0;
    for (QLineEdit* e : m_boxes)
        e->clear();
}

// Title, mode text and id switch first; when readRecord finds no record, the boxes keep whatever
// they held.
void PartyDialog::setEditMode(qint64 id)
{
    setWindowTitle(m_kind.editCaption);
    m_mode->setText(QStringLiteral("修改"));
    m_id = id;
    const std::optional<Record> r = readRecord(m_ctx.db(), m_kind.table, id);
    if (!r)
        return;
    for (const QString& f : Parties::dialogFields())
        box(f)->setText(r->text(f));
}

QString PartyDialog::mode() const { return m_mode->text(); }

// Each time the dialog shows, the name box "mc" takes the focus.
void PartyDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    box("mc")->setFocus();
}

void PartyDialog::save()
{
    MasterData::Texts t;
    for (const QString& f : Parties::dialogFields())
        t[f] = box(f)->text();
    // The mode text, not m_id, decides between add and update.
    const bool adding = mode() == QStringLiteral("新增");
    const Outcome r = adding ? Parties::add(m_ctx.db(), m_kind, t)
                             : Parties::update(m_ctx.db(), m_kind, m_id, t);
    if (!r.ok) {
        showRefusalTo(m_ctx, r, this);
        // A refusal focuses the box of the field it names, else the name box "mc"; a named field
        // with no box gets no focus.
        if (QLineEdit* b = box(r.field.isEmpty() ? QStringLiteral("mc") : r.field))
            b->setFocus();
        return;
    }
    // On success r.detail carries the record id as text for the saved signal.
    emit saved(r.detail.toLongLong());
    // Adding stays open for the next record with emptied boxes; editing closes through accept().
    if (adding) {
        for (QLineEdit* e : m_boxes)
            e->clear();
        box("mc")->setFocus();
    } else {
        accept();
    }
}

TFtjghs1::TFtjghs1(AppContext& ctx, QWidget* parent)
    : PartyDialog(ctx, PartyKind::suppliers(), parent)
{
    setObjectName("TFtjghs1");
}

TFtjkh1::TFtjkh1(AppContext& ctx, QWidget* parent) : PartyDialog(ctx, PartyKind::customers(), parent)
{
    setObjectName("TFtjkh1");
}

// The AppContext goes unused; the dialog only gathers four texts.
TFcxghs1::TFcxghs1(AppContext&, QWidget* parent) : QDialog(parent)
{
    setObjectName("TFcxghs1");
    setWindowTitle(QStringLiteral("按条件查询"));
    auto* form = new QFormLayout;
    // Four boxes named Edit1 to Edit4, in the order filter() reads them.
    const QStringList labels{"名称", "联系人", "联系电话", "联系地址"};
    QList<QWidget*> chain;
    for (int i = 0; i < labels.size(); ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        m_boxes << e;
        chain << e;
        form->addRow(labels.at(i), e);
    }
    // The mode box ST1 reads "ghs" until setMode puts the caller's table in it.
    m_mode = new QLineEdit(QStringLiteral("ghs"), this);
    m_mode->setObjectName("ST1");
    m_mode->hide();
    QHBoxLayout* buttons = saveCloseButtons(this, QStringLiteral("查询"), "BitBtn1");
    connect(findChild<QPushButton*>("BitBtn1"), &QPushButton::clicked, this, &TFcxghs1::runQuery);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    auto* keys = new KeyNav(this);
    keys->setChain(chain);
    // Enter in the last box, the address, runs the query.
    keys->onEnter(m_boxes.last(), [this] { runQuery(); });
}

void TFcxghs1::setMode(const QString& table) { m_mode->setText(table); }
QString TFcxghs1::mode() const { return m_mode->text(); }

void TFcxghs1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The boxes are emptied on every show, so a reused dialog starts each query blank.
    for (QLineEdit* b : m_boxes)
        b->clear();
    m_boxes.first()->setFocus();
}

Parties::Filter TFcxghs1::filter() const
{
    // The field order follows the boxes: name, contact, phone, address.
    return {m_boxes.at(0)->text(), m_boxes.at(1)->text(), m_boxes.at(2)->text(),
            m_boxes.at(3)->text()};
}

// Querying only accepts; the caller reads filter() after exec returns.
void TFcxghs1::runQuery() { accept(); }
