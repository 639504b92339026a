/*
 * Holds the employee list window on table yg, its add/edit dialog and its query dialog. TFyg1
 * leaves the shared flows to MasterListWindow: add and edit pass a factory for TFtjyg1, delete
 * passes Employees::remove, and a query turns TFcxyg1's filter into Employees::where and reloads
 * the grid. TFtjyg1 keeps its mode as the text of a hidden box and saves through Employees::add or
 * update. It then emits saved(id), which the base window answers by reloading and selecting that
 * row.
 */
#include "masterdata/ui/EmployeeWindows.h"

#include "core/Schema.h"

#include "masterdata/MasterLists.h"
#include "admin/ui/TFdr1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/KeyNav.h"
#include "widgets/NumberEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Callers find the first button afterwards with findChild("BitBtn1") to connect it. With
// autoDefault off, Enter in a box does not press a button; KeyNav decides what Enter does.
QHBoxLayout* buttonRow(QDialog* d, const QString& first)
{
    auto* a = new QPushButton(first, d);
    a->setObjectName("BitBtn1");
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

} // namespace

TFyg1::TFyg1(AppContext& ctx, QWidget* parent)
    : MasterListWindow(ctx, QStringLiteral("TFyg1"), Employees::ListCaption, parent)
{
    // The context-menu item N1 runs the same delete flow as the 删除 button.
    QAction* del = contextMenu()->addAction(QStringLiteral("删除"));
    del->setObjectName("N1");
    connect(del, &QAction::triggered, this, &TFyg1::deleteRecord);
    // An empty filter loads the whole table when the window opens.
    list({});
}

void TFyg1::list(const MasterData::SqlFilter& filter)
{
    // When setList fails, the grid's error text is shown. When the list has rows, the first one
    // becomes current.
    if (!grid()->setList(m_ctx.db(), MasterLists::list(m_ctx.db(), "yg", filter)))
        m_ctx.prompt().warn(grid()->lastError(), this);
    if (grid()->recordCount() > 0)
        grid()->setCurrentRow(0);
}

void TFyg1::importRecords()
{
    // Importing is refused until the list holds a query.
    if (!requireOpen())
        return;
    TFdr1 dialog(m_ctx, QStringLiteral("yg"), this);
    dialog.exec();
    reload(); // whatever the outcome, the list shows the table as it now is
}

void TFyg1::addRecord()
{
    // The base template sets add mode, runs the dialog modally and reloads on each saved signal.
    addThrough([this] { return std::make_unique<TFtjyg1>(m_ctx, this); });
}

void TFyg1::editRecord()
{
    // editThrough checks first that a row is current, then opens the dialog with
    // setEditMode(currentId()).
    editThrough(Employees::Msg::NothingToEdit,
                [this] { return std::make_unique<TFtjyg1>(m_ctx, this); });
}

void TFyg1::deleteRecord()
{
    deleteThrough(Employees::Msg::NothingToDelete, Employees::Msg::DeleteQuestion,
                  [this](qint64 id) { return Employees::remove(m_ctx.db(), id); });
}

void TFyg1::queryRecords()
{
    TFcxyg1 d(m_ctx, this);
    // Only an accepted dialog replaces the list; Cancel keeps the current one.
    if (d.exec() == QDialog::Accepted)
        list(Employees::where(d.filter()));
}

void TFyg1::printList() { printIfOpen(QStringLiteral("yg")); }

void TFyg1::exportList() { exportIfOpen(QStringLiteral("yg")); }

TFtjyg1::TFtjyg1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName("TFtjyg1");
    auto* form = new QFormLayout;
    QList<QWidget*> chain;
    // Each line edit is stored under its field name. The sex combo and the salary edit are kept
    // apart from m_edits, which is why control() and textOf() treat xb and jbgz as special cases.
    auto edit = [&](const char* name, const QString& field) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        m_edits.insert(field, e);
        return e;
    };
    edit("Edit1", "xm");
    m_sex = new QComboBox(this);
    m_sex->setObjectName("ComboBox1");
    m_sex->setEditable(true);
    m_sex->addItems(Employees::sexes());
    edit("Edit2", "zw");
    edit("Edit3", "bm");
    edit("Edit4", "dh");
    edit("Edit5", "dz");
    m_salary = new NumberEdit(this);
    m_salary->setObjectName("Edit6");
    m_salary->setFixed2OnLeave(true);
    QLineEdit* sfz = edit("Edit7", "sfz");
    // Digits, and an "X" as the last character (a check digit of ten).
    sfz->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9]*[Xx]?$")), sfz));
    edit("Edit8", "bz");
    // Form rows and the KeyNav chain follow Employees::fields(), not the order the controls were
    // created in.
    for (const QString& field : Employees::fields()) {
        QWidget* c = control(field);
        form->addRow(Schema::label("yg", field), c);
        chain << c;
    }
    // The hidden ST1 box holds the mode text; save() compares it with "新增" to choose between add
    // and update.
    m_mode = new QLineEdit(this);
    m_mode->setObjectName("ST1");
    m_mode->hide();
    QHBoxLayout* buttons = buttonRow(this, QStringLiteral("保存"));
    // buttonRow parents its buttons to this dialog, so findChild can reach BitBtn1 here.
    connect(findChild<QPushButton*>("BitBtn1"), &QPushButton::clicked, this, &TFtjyg1::save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(420, 380);

    auto* keys = new KeyNav(this);
    keys->setChain(chain);
    // Enter in the last box (bz) saves.
    keys->onEnter(m_edits["bz"], [this] { save(); });
    // The dialog starts in add mode; callers switch with setEditMode.
    setAddMode();
}

// An unknown field gives nullptr, because QMap::value returns a default-constructed pointer.
QWidget* TFtjyg1::control(const QString& field) const
{
    if (field == "xb")
        return m_sex;
    if (field == "jbgz")
        return m_salary;
    return m_edits.value(field);
}

QString TFtjyg1::textOf(const QString& field) const
{
    if (field == "xb")
        return m_sex->currentText();
    if (field == "jbgz")
        return m_salary->text();
    return m_edits.value(field)->text();
}

void TFtjyg1::setAddMode()
{
    setWindowTitle(Employees::AddCaption);
    m_mode->setText(QStringLiteral("新增"));
    m_id = 0;
    // Only the line edits sit in m_edits; the sex and salary are reset on their own just below.
    for (QLineEdit* e : m_edits)
        e->clear();
    m_sex->setCurrentIndex(0);
    // The combo is editable, so its edit text is set along with the index.
    m_sex->setEditText(Employees::sexes().first());
    m_salary->setText(QStringLiteral("0"));
}

void TFtjyg1::setEditMode(qint64 id)
{
    setWindowTitle(Employees::EditCaption);
    m_mode->setText(QStringLiteral("修改"));
    m_id = id;
    // The boxes are filled only when the row is found.
    const std::optional<Record> r = readRecord(m_ctx.db(), "yg", id);
    if (!r)
        return;
    // Each line edit gets the record's text for its own key.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(r->text(it.key()));
    m_sex->setEditText(r->text("xb"));
    m_salary->setValue(r->number("jbgz"));
}

QString TFtjyg1::mode() const { return m_mode->text(); }

void TFtjyg1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The name box gets focus every time the dialog is shown.
    m_edits["xm"]->setFocus();
}

void TFtjyg1::save()
{
    // normalize() runs before the salary text is read, so the normalized value is the one sent.
    m_salary->normalize();
    MasterData::Texts t;
    for (const QString& f : Employees::fields())
        t[f] = textOf(f);
    // The hidden mode text decides between add and update, not m_id.
    const bool adding = mode() == QStringLiteral("新增");
    const Outcome r =
        adding ? Employees::add(m_ctx.db(), t) : Employees::update(m_ctx.db(), m_id, t);
    if (!r.ok) {
        showRefusalTo(m_ctx, r, this);
        // Focus goes to the control of the refused field, or to the name box when the refusal
        // names no field.
        if (QWidget* c = control(r.field.isEmpty() ? QStringLiteral("xm") : r.field))
            c->setFocus();
        return;
    }
    // The id comes from the Outcome's detail text; the base window's handler reloads the list and
    // selects that row.
    emit saved(r.detail.toLongLong());
    // After an add the dialog stays open for the next entry; after an edit it closes with
    // accept().
    if (adding) {
        // The sex stays as chosen for the next employee.
        for (QLineEdit* e : m_edits)
            e->clear();
        m_salary->setText(QStringLiteral("0"));
        m_edits["xm"]->setFocus();
    } else {
        accept();
    }
}

TFcxyg1::TFcxyg1(AppContext&, QWidget* parent) : QDialog(parent)
{
    setObjectName("TFcxyg1");
    setWindowTitle(QStringLiteral("按条件查询"));
    m_name = new QLineEdit(this);
    m_name->setObjectName("Edit1");
    m_sex = new QComboBox(this);
    m_sex->setObjectName("ComboBox1");
    m_sex->addItems(Employees::filterSexes());
    m_dept = new QLineEdit(this);
    m_dept->setObjectName("Edit2");
    m_phone = new QLineEdit(this);
    m_phone->setObjectName("Edit3");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("姓名"), m_name);
    form->addRow(QStringLiteral("性别"), m_sex);
    form->addRow(QStringLiteral("部门"), m_dept);
    form->addRow(QStringLiteral("联系电话"), m_phone);
    QHBoxLayout* buttons = buttonRow(this, QStringLiteral("查询"));
    // 查询 only accepts; the caller reads filter() after exec() returns.
    connect(findChild<QPushButton*>("BitBtn1"), &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    auto* keys = new KeyNav(this);
    keys->setChain({m_name, m_sex, m_dept, m_phone});
    keys->onEnter(m_phone, [this] { accept(); });
}

// Every show resets the boxes, so each query starts blank, with the sex on the first entry of
// filterSexes().
void TFcxyg1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_name->clear();
    m_sex->setCurrentIndex(0);
    m_dept->clear();
    m_phone->clear();
    m_name->setFocus();
}

Employees::Filter TFcxyg1::filter() const
{
    // The texts go out as typed, untrimmed, in Employees::Filter's member order.
    return {m_name->text(), m_sex->currentText(), m_dept->text(), m_phone->text()};
}
