#include "admin/ui/TFlikai1.h"

#include "admin/OperatorAdmin.h"
#include "admin/ui/AdminKit.h"
#include "widgets/AppContext.h"
#include "widgets/KeyNav.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TFlikai1::TFlikai1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFlikai1"));
    setWindowTitle(QStringLiteral("本系统已被锁定，请输入用户密码，解除锁定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_user = AdminKit::edit(this, "Edit1");
    m_user->setReadOnly(true);
    m_user->setText(ctx.session().operatorName);
    m_password = AdminKit::passwordEdit(this, "Edit2");
    auto* ok = AdminKit::button(this, "BitBtn1", QStringLiteral("解锁"));
    auto* no = AdminKit::button(this, "BitBtn2", QStringLiteral("取消"));
    connect(ok, &QPushButton::clicked, this, &TFlikai1::unlock);
    connect(no, &QPushButton::clicked, this, &TFlikai1::cancel);

    // The controls sit in a panel in the middle; the rest of the window only covers.
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("当前用户"), m_user);
    form->addRow(QStringLiteral("用户密码"), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(no);
    auto* inner = new QVBoxLayout(panel);
    inner->addLayout(form);
    inner->addLayout(buttons);
    panel->setFixedWidth(320);
    auto* outer = new QVBoxLayout(this);
    outer->addStretch();
    outer->addWidget(panel, 0, Qt::AlignHCenter);
    outer->addStretch();

    auto* keys = new KeyNav(this);
    keys->disableEscape();
    keys->onEnter(m_password, [this] { unlock(); });
    resize(400, 200);
}

void TFlikai1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Covers the main window, so nothing of the work behind it shows.
    if (QWidget* behind = parentWidget())
        setGeometry(behind->window()->geometry());
    m_password->clear();
    m_password->setFocus();
}

void TFlikai1::unlock()
{
    Outcome r;
    try {
        r = OperatorAdmin::unlock(m_ctx.db(), m_user->text(), m_password->text());
    } catch (const DbError& e) {
        r = Outcome::refused(QString::fromUtf8(e.what()).section(u'\n', 0, 0));
    }
    if (!r.ok) {
        m_ctx.prompt().info(r.message, this);
        m_password->selectAll();
        m_password->setFocus();
        return;
    }
    m_leaving = true;
    accept();
}

void TFlikai1::cancel()
{
    m_leaving = true;
    reject();
}

void TFlikai1::closeEvent(QCloseEvent* e)
{
    if (m_leaving)
        e->accept();
    else
        e->ignore();
}

void TFlikai1::keyPressEvent(QKeyEvent* e)
{
    // QDialog would reject on Esc; the lock screen stays.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}
