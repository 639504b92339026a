#include "admin/ui/OperatorWindows.h"

#include "admin/OperatorAdmin.h"
#include "admin/ui/AdminKit.h"
#include "core/Session.h"
#include "widgets/AppContext.h"
#include "widgets/KeyNav.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

using AdminKit::button;

namespace {

void showOutcome(AppContext& ctx, const Outcome& r, QWidget* parent)
{
    if (r.message.isEmpty())
        return;
    if (OperatorAdmin::isWarning(r.message))
        ctx.prompt().warn(r.message, parent);
    else
        ctx.prompt().info(r.message, parent);
}

} // namespace

// ---- TFyhsz1 ----

TFyhsz1::TFyhsz1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFyhsz1"));
    setWindowTitle(QStringLiteral("操作员设置"));
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("用户名称"), QStringLiteral("用户密码")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 160);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { editOperator(); });

    auto* add = button(this, "BitBtn1", QStringLiteral("新增"));
    auto* edit = button(this, "BitBtn2", QStringLiteral("修改"));
    auto* remove = button(this, "BitBtn3", QStringLiteral("删除"));
    auto* rights = button(this, "BitBtn4", QStringLiteral("权限"));
    auto* close = button(this, "BitBtn5", QStringLiteral("关闭"));
    connect(add, &QPushButton::clicked, this, &TFyhsz1::addOperator);
    connect(edit, &QPushButton::clicked, this, &TFyhsz1::editOperator);
    connect(remove, &QPushButton::clicked, this, &TFyhsz1::deleteOperator);
    connect(rights, &QPushButton::clicked, this, &TFyhsz1::openRights);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, edit, remove, rights, close})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(420, 320);
    new KeyNav(this); // Esc closes
    reload();
}

QString TFyhsz1::currentName() const
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_grid->rowCount())
        return {};
    return m_grid->item(row, 0)->text();
}

void TFyhsz1::reload(const QString& select)
{
    QStringList names;
    try {
        names = OperatorAdmin::names(m_ctx.db());
    } catch (const DbError& e) {
        m_ctx.prompt().warn(QString::fromUtf8(e.what()).section(u'\n', 0, 0), this);
    }
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(names.size()));
    int current = names.isEmpty() ? -1 : 0;
    for (int i = 0; i < names.size(); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(names.at(i)));
        m_grid->setItem(i, 1, new QTableWidgetItem(OperatorAdmin::MaskedPassword));
        if (names.at(i) == select)
            current = i;
    }
    if (current >= 0)
        m_grid->setCurrentCell(current, 0);
}

void TFyhsz1::addOperator()
{
    TFtjyh1 d(m_ctx, TFtjyh1::Mode::Add, {}, this);
    connect(&d, &TFtjyh1::saved, this, [this](const QString& name) { reload(name); });
    d.exec();
}

void TFyhsz1::editOperator()
{
    const QString name = currentName();
    if (name.isEmpty()) {
        m_ctx.prompt().warn(OperatorAdmin::Msg::NothingToEdit, this);
        return;
    }
    TFtjyh1 d(m_ctx, TFtjyh1::Mode::Edit, name, this);
    d.exec();
}

void TFyhsz1::deleteOperator()
{
    const QString name = currentName();
    if (name.isEmpty()) {
        m_ctx.prompt().warn(OperatorAdmin::Msg::NothingToDelete, this);
        return;
    }
    if (name == QStringLiteral("系统管理员")) {
        m_ctx.prompt().warn(OperatorAdmin::Msg::AdminUndeletable, this);
        return;
    }
    if (!m_ctx.prompt().ask(OperatorAdmin::Msg::DeleteQuestion, Prompt::Buttons::OkCancel, this))
        return;
    const int row = m_grid->currentRow();
    try {
        const Outcome r = OperatorAdmin::remove(m_ctx.db(), name);
        showOutcome(m_ctx, r, this);
    } catch (const DbError& e) {
        m_ctx.prompt().warn(QString::fromUtf8(e.what()).section(u'\n', 0, 0), this);
    }
    reload();
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(std::min(row, m_grid->rowCount() - 1), 0);
}

void TFyhsz1::openRights()
{
    TFquanxian1 d(m_ctx, this);
    d.exec();
}

// ---- TFtjyh1 ----

QString TFtjyh1::modeText(Mode mode)
{
    switch (mode) {
    case Mode::Add:
        return QStringLiteral("新增操作员");
    case Mode::Edit:
        return QStringLiteral("修改操作员");
    case Mode::OwnPassword:
        break;
    }
    return QStringLiteral("更改我的密码");
}

TFtjyh1::TFtjyh1(AppContext& ctx, Mode mode, const QString& name, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_mode(mode)
{
    setObjectName(QStringLiteral("TFtjyh1"));
    setWindowTitle(modeText(mode));
    auto* modeLabel = new QLabel(modeText(mode), this);
    modeLabel->setObjectName(QStringLiteral("ST1"));
    modeLabel->hide();

    m_name = AdminKit::edit(this, "Edit1");
    m_first = AdminKit::passwordEdit(this, "Edit2");
    m_second = AdminKit::passwordEdit(this, "Edit3");
    m_third = AdminKit::passwordEdit(this, "Edit4");
    const bool add = mode == Mode::Add;
    if (!add) {
        m_name->setText(name);
        m_name->setReadOnly(true);
    }
    // Setting a password takes it twice; changing one's own also takes the old one first.
    const QString first = add ? QStringLiteral("用户密码")
                          : mode == Mode::Edit ? QStringLiteral("新设密码") : QStringLiteral("原设密码");
    const QString second = mode == Mode::OwnPassword ? QStringLiteral("新设密码") : QStringLiteral("密码确认");
    auto* l3 = new QLabel(first, this);
    l3->setObjectName(QStringLiteral("ST3"));
    auto* l4 = new QLabel(second, this);
    l4->setObjectName(QStringLiteral("ST4"));
    auto* l5 = new QLabel(QStringLiteral("密码确认"), this);
    l5->setObjectName(QStringLiteral("ST5"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("用户名称"), this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(l3, 1, 0);
    grid->addWidget(m_first, 1, 1);
    grid->addWidget(l4, 2, 0);
    grid->addWidget(m_second, 2, 1);
    grid->addWidget(l5, 3, 0);
    grid->addWidget(m_third, 3, 1);
    const bool own = mode == Mode::OwnPassword;
    l5->setVisible(own);
    m_third->setVisible(own);

    auto* save = button(this, "BitBtn1", QStringLiteral("保存"));
    auto* close = button(this, "BitBtn2", QStringLiteral("关闭"));
    connect(save, &QPushButton::clicked, this, &TFtjyh1::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(modeLabel);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* keys = new KeyNav(this);
    QList<QWidget*> chain{m_name, m_first, m_second};
    if (own)
        chain << m_third;
    keys->setChain(chain);
    keys->onEnter(own ? m_third : m_second, [this] { this->save(); });
}

void TFtjyh1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        (m_mode == Mode::Add ? m_name : m_first)->setFocus();
}

void TFtjyh1::refuse(const Outcome& r)
{
    showOutcome(m_ctx, r, this);
    if (r.field == QLatin1String("Edit1"))
        m_name->setFocus();
    else if (r.field == QLatin1String("Edit2"))
        m_first->setFocus();
    else if (r.field == QLatin1String("Edit3"))
        m_second->setFocus();
    else if (r.field == QLatin1String("Edit4"))
        m_third->setFocus();
}

void TFtjyh1::save()
{
    Outcome r;
    try {
        switch (m_mode) {
        case Mode::Add:
            r = OperatorAdmin::add(m_ctx.db(), m_name->text(), m_first->text(), m_second->text());
            break;
        case Mode::Edit:
            r = OperatorAdmin::setPassword(m_ctx.db(), m_name->text(), m_first->text(), m_second->text());
            break;
        case Mode::OwnPassword:
            r = OperatorAdmin::changeOwnPassword(m_ctx.db(), m_name->text(), m_first->text(),
                                                 m_second->text(), m_third->text());
            break;
        }
    } catch (const DbError& e) {
        r = Outcome::refused(QString::fromUtf8(e.what()).section(u'\n', 0, 0));
    }
    if (!r.ok) {
        refuse(r);
        return;
    }
    if (m_mode == Mode::Add) {
        // The dialog stays open for the next operator.
        emit saved(r.detail);
        m_name->clear();
        m_first->clear();
        m_second->clear();
        m_name->setFocus();
        return;
    }
    showOutcome(m_ctx, r, this);
    emit saved(m_name->text());
    accept();
}

// ---- TFquanxian1 ----

TFquanxian1::TFquanxian1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFquanxian1"));
    setWindowTitle(QStringLiteral("权限设置"));
    m_operator = new QComboBox(this);
    m_operator->setObjectName(QStringLiteral("ComboBox1"));
    m_operator->setEditable(true);
    m_operator->setInsertPolicy(QComboBox::NoInsert);
    m_operator->setMinimumWidth(180);
    try {
        m_operator->addItems(OperatorAdmin::names(ctx.db()));
    } catch (const DbError&) {
    }
    m_operator->setCurrentIndex(-1);
    m_operator->setEditText(QString());
    connect(m_operator, &QComboBox::editTextChanged, this, &TFquanxian1::showRightsOf);

    auto* group = new QGroupBox(QStringLiteral("选择权限"), this);
    auto* boxes = new QGridLayout(group);
    const QStringList rights = Rights::all();
    for (int i = 0; i < rights.size(); ++i) {
        auto* b = new QCheckBox(rights.at(i), group);
        b->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        boxes->addWidget(b, i / 3, i % 3);
        m_boxes << b;
    }
    auto* all = button(this, "BitBtn2", QStringLiteral("全选"));
    auto* none = button(this, "BitBtn3", QStringLiteral("全否"));
    auto* save = button(this, "BitBtn1", QStringLiteral("授权"));
    auto* close = button(this, "BitBtn4", QStringLiteral("关闭"));
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(save, &QPushButton::clicked, this, &TFquanxian1::grant);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择操作员"), this));
    top->addWidget(m_operator, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {all, none, save, close})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    new KeyNav(this);
}

void TFquanxian1::showRightsOf(const QString& typed)
{
    QSet<QString> held;
    try {
        held = OperatorAdmin::rightsShown(m_ctx.db(), typed);
    } catch (const DbError&) {
    }
    for (QCheckBox* b : m_boxes)
        b->setChecked(held.contains(b->text()));
}

void TFquanxian1::tickAll(bool on)
{
    for (QCheckBox* b : m_boxes)
        b->setChecked(on);
}

void TFquanxian1::grant()
{
    QStringList rights;
    for (QCheckBox* b : m_boxes)
        if (b->isChecked())
            rights << b->text().trimmed();
    Outcome r;
    try {
        r = OperatorAdmin::grant(m_ctx.db(), m_operator->currentText(), rights);
    } catch (const DbError& e) {
        r = Outcome::refused(QString::fromUtf8(e.what()).section(u'\n', 0, 0));
    }
    showOutcome(m_ctx, r, this);
    if (!r.ok)
        m_operator->setFocus();
}
