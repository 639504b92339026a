/*
 * Holds the windows for short name lists such as categories and units. NameListPicker lists the
 * names of one NameListKind and lets the user choose, add, delete and, for renamable kinds, rename
 * them. NameListDialog edits a single name in add or rename mode through NameLists. The picker
 * creates its dialog through dialogFor and connects saved(id) to reload(id), so a new or renamed
 * entry becomes current. The TF* classes only bind a kind and an objectName.
 */
#include "masterdata/ui/NameListWindows.h"

#include "masterdata/MasterLists.h"
#include "core/Schema.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/MasterListWindow.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/KeyNav.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// With autoDefault off, Enter does not click the button; KeyNav handles it.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Creates the dialog of the family (TFtjlb1 / TFtjdw1) so tests and callers see its class.
NameListDialog* dialogFor(AppContext& ctx, const NameListKind& kind, QWidget* parent)
{
    // Compares addresses, so only the object units() returns selects TFtjdw1; every other kind
    // gets TFtjlb1.
    if (&kind == &NameListKind::units())
        return new TFtjdw1(ctx, parent);
    return new TFtjlb1(ctx, parent);
}

} // namespace

NameListDialog::NameListDialog(AppContext& ctx, const NameListKind& kind, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_kind(kind)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("Edit1");
    // The hidden ST1 box holds the mode text that save() tests.
    m_mode = new QLineEdit(this);
    m_mode->setObjectName("ST1");
    m_mode->hide();
    auto* save = button(this, "BitBtn1", QStringLiteral("保存"));
    auto* close = button(this, "BitBtn2", QStringLiteral("关闭"));
    connect(save, &QPushButton::clicked, this, &NameListDialog::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    // The label comes from the schema's label for the kind's name field.
    row->addWidget(new QLabel(Schema::label(kind.table, kind.nameField()), this));
    row->addWidget(m_edit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    resize(320, 110);

    auto* keys = new KeyNav(this);
    keys->onEnter(m_edit, [this] { this->save(); });
    // The dialog starts in add mode; setEditMode switches it.
    setAddMode();
}

void NameListDialog::setAddMode()
{
    setWindowTitle(m_kind.addCaption);
    m_mode->setText(QStringLiteral("新增"));
    m_id = 0;
    m_edit->clear();
}

// The current name comes from the caller, not from the database.
void NameListDialog::setEditMode(qint64 id, const QString& name)
{
    setWindowTitle(m_kind.editCaption);
    m_mode->setText(QStringLiteral("修改"));
    m_id = id;
    m_edit->setText(name);
}

QString NameListDialog::mode() const { return m_mode->text(); }

void NameListDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_edit->setFocus();
}

void NameListDialog::save()
{
    const bool adding = mode() == QStringLiteral("新增");
    // The text goes to NameLists as typed.
    const Outcome r = adding ? NameLists::add(m_ctx.db(), m_kind, m_edit->text())
                             : NameLists::rename(m_ctx.db(), m_kind, m_id, m_edit->text());
    if (!r.ok) {
        // The refusal is shown and focus returns to the box so the user can retry.
        showRefusalTo(m_ctx, r, this);
        m_edit->setFocus();
        return;
    }
    // The id from the Outcome's detail reaches the picker's reload(id).
    const qint64 id = r.detail.toLongLong();
    emit saved(id);
    // An add keeps the dialog open and empty for the next name; a rename closes it.
    if (adding) {
        m_edit->clear();
        m_edit->setFocus();
    } else {
        accept();
    }
}

NameListPicker::NameListPicker(AppContext& ctx, const NameListKind& kind, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_kind(kind)
{
    setWindowTitle(kind.pickerCaption);
    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setTitle(kind.nameField(), kind.columnTitle);
    m_grid->setStatusBarVisible(false);
    // Kinds that are not sortable get a header that cannot be clicked.
    if (!kind.sortable)
        m_grid->view()->horizontalHeader()->setSectionsClickable(false);

    auto* xuan = button(this, "xuan", QStringLiteral("选择"));
    auto* xin = button(this, "xin", QStringLiteral("新增"));
    auto* chu = button(this, "chu", QStringLiteral("删除"));
    auto* guan = button(this, "guan", QStringLiteral("关闭"));
    connect(xuan, &QPushButton::clicked, this, &NameListPicker::choose);
    connect(xin, &QPushButton::clicked, this, &NameListPicker::addName);
    connect(chu, &QPushButton::clicked, this, &NameListPicker::deleteName);
    connect(guan, &QPushButton::clicked, this, &QDialog::reject);

    // Only renamable kinds get the context menu; editName also returns early for the others.
    if (kind.renamable) {
        auto* menu = new QMenu(this);
        QAction* n1 = menu->addAction(QStringLiteral("修改"));
        n1->setObjectName("N1");
        QAction* n2 = menu->addAction(QStringLiteral("删除"));
        n2->setObjectName("N2");
        connect(n1, &QAction::triggered, this, &NameListPicker::editName);
        connect(n2, &QAction::triggered, this, &NameListPicker::deleteName);
        connect(m_grid, &DataGrid::contextMenuRequested, this,
                [menu](int, const QPoint& at) { menu->popup(at); });
    }
    // Double-click and Enter both choose the current row.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { choose(); });

    auto* buttons = new QHBoxLayout;
    // The buttons are for the mouse: the arrow keys and Enter stay with the list.
    for (QPushButton* b : {xuan, xin, chu, guan}) {
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    m_grid->view()->setFocus();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(320, 380);

    auto* keys = new KeyNav(this);
    keys->onEnter(m_grid, [this] { choose(); });
    reload();
}

void NameListPicker::reload(qint64 selectId)
{
    // Any reload replaces the list with the kind's names query.
    m_grid->setList(m_ctx.db(), MasterLists::names(m_kind));
    if (selectId) {
        // Searches from the last row upward and stops at the first match. Without an id, the first
        // row becomes current.
        for (int r = m_grid->rowCount() - 1; r >= 0; --r)
            if (m_grid->value(r, "id").toLongLong() == selectId) {
                m_grid->setCurrentRow(r);
                break;
            }
    } else if (m_grid->rowCount() > 0) {
        m_grid->setCurrentRow(0);
    }
}

NameListDialog* NameListPicker::createDialog() { return dialogFor(m_ctx, m_kind, this); }

qint64 NameListPicker::currentId() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? 0 : m_grid->value(row, "id").toLongLong();
}

void NameListPicker::choose()
{
    const int row = m_grid->currentRow();
    if (m_grid->rowCount() == 0 || row < 0) {
        m_ctx.prompt().warn(m_kind.nothingToChoose, this);
        return;
    }
    // Stores the chosen name text in m_chosen, then closes with accept().
    m_chosen = m_grid->text(row, m_kind.nameField());
    accept();
}

void NameListPicker::addName()
{
    NameListDialog* d = createDialog();
    // The dialog is freed when it closes, so it is not used after exec().
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setAddMode();
    connect(d, &NameListDialog::saved, this, [this](qint64 id) { reload(id); });
    d->exec();
}

void NameListPicker::editName()
{
    const int row = m_grid->currentRow();
    // Nothing happens for kinds that cannot be renamed.
    if (!m_kind.renamable)
        return;
    if (m_grid->rowCount() == 0 || row < 0) {
        m_ctx.prompt().warn(m_kind.nothingToEdit, this);
        return;
    }
    NameListDialog* d = createDialog();
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setEditMode(currentId(), m_grid->text(row, m_kind.nameField()));
    connect(d, &NameListDialog::saved, this, [this](qint64 id) { reload(id); });
    d->exec();
}

void NameListPicker::deleteName()
{
    if (m_grid->rowCount() == 0 || m_grid->currentRow() < 0) {
        m_ctx.prompt().warn(m_kind.nothingToDelete, this);
        return;
    }
    if (!m_ctx.prompt().ask(m_kind.deleteQuestion, Prompt::Buttons::OkCancel, this))
        return;
    // The row index is kept for the cursor after the reload, clamped to the new last row, as in
    // MasterListWindow::deleteThrough.
    const int row = m_grid->currentRow();
    const Outcome r = NameLists::remove(m_ctx.db(), m_kind, currentId());
    if (!r.ok) {
        // Every failure here shows as a warning, unlike showRefusalTo, which can also show
        // information.
        m_ctx.prompt().warn(r.message, this);
        return;
    }
    reload();
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(qMin(row, m_grid->rowCount() - 1));
}

// Binds the categories kind; only the objectName is set beyond that.
TFlb1::TFlb1(AppContext& ctx, QWidget* parent)
    : NameListPicker(ctx, NameListKind::categories(), parent)
{
    setObjectName("TFlb1");
}

TFdw1::TFdw1(AppContext& ctx, QWidget* parent) : NameListPicker(ctx, NameListKind::units(), parent)
{
    setObjectName("TFdw1");
}

TFtjlb1::TFtjlb1(AppContext& ctx, QWidget* parent)
    : NameListDialog(ctx, NameListKind::categories(), parent)
{
    setObjectName("TFtjlb1");
}

TFtjdw1::TFtjdw1(AppContext& ctx, QWidget* parent)
    : NameListDialog(ctx, NameListKind::units(), parent)
{
    setObjectName("TFtjdw1");
}
