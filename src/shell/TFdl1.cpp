/*
 * Runs the login dialog: a list of operator names, a password box and two buttons, with Enter and
 * Esc handled by an event filter on each control. showEvent refills the names whenever the program
 * shows the dialog. confirm passes the chosen name and password to Operators::login, which fills
 * the context's session, and accepts on success. confirm and cancel are the only places that set
 * m_leaving, and closeEvent lets a close through only once it is set.
 */
#include "shell/TFdl1.h"

#include "core/Operators.h"
#include "shell/Branding.h"
#include "widgets/AppContext.h"
#include "widgets/OwnCaption.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSvgWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Both the main Return key and the keypad Enter count.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }
} // namespace

TFdl1::TFdl1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    Branding::ensureResources();
    setObjectName(QStringLiteral("TFdl1"));
    setWindowTitle(QStringLiteral("登录系统"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* picture = new QSvgWidget(QStringLiteral(":/logo.svg"), this);
    picture->setFixedSize(41, 41);

    m_names = new QComboBox(this);
    m_names->setObjectName(QStringLiteral("ComboBox1"));
    m_names->setEditable(false);
    m_names->setMinimumWidth(180);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Edit1"));
    m_password->setEchoMode(QLineEdit::Password);
    // One "*" per character, whatever mask the platform's style would draw.
    m_password->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    auto* nameLabel = new QLabel(QStringLiteral("用户名称"), this);
    nameLabel->setBuddy(m_names);
    auto* passwordLabel = new QLabel(QStringLiteral("用户密码"), this);
    passwordLabel->setBuddy(m_password);

    auto* hint = new QLabel(QStringLiteral("系统管理员的默认密码%1").arg(Operators::DefaultPassword), this);
    hint->setObjectName(QStringLiteral("Label1"));
    QPalette pal = hint->palette();
    pal.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    hint->setPalette(pal);

    // StrongFocus lets each button take focus by Tab or by click, so the Enter handling in
    // eventFilter can reach it.
    auto makeButton = [this](const QString& name, const QString& text) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setAutoRaise(false);
        b->setMinimumSize(72, 28);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    m_ok = makeButton(QStringLiteral("SpeedButton1"), QStringLiteral("确定"));
    m_cancel = makeButton(QStringLiteral("SpeedButton2"), QStringLiteral("取消"));
    connect(m_ok, &QToolButton::clicked, this, &TFdl1::confirm);
    connect(m_cancel, &QToolButton::clicked, this, &TFdl1::cancel);

    auto* fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(m_names, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(10);
    top->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // fixed-size border
    // A caption but no system buttons (no minimise, maximise or close box): the only ways out
    // are 确定 and 取消.
    OwnCaption::install(this);

    // The window sees keys before its controls.
    m_names->installEventFilter(this);
    m_password->installEventFilter(this);
    m_ok->installEventFilter(this);
    m_cancel->installEventFilter(this);
    // Tab runs from the names list to the password box, then to 确定 and 取消.
    setTabOrder(m_names, m_password);
    setTabOrder(m_password, m_ok);
    setTabOrder(m_ok, m_cancel);
}

void TFdl1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events that come from the window system, such as a restore, leave the fields as they
    // are; only a show by the program clears and refills them.
    if (e->spontaneous())
        return;
    m_password->clear();
    m_names->clear();
    // Reading the names can throw DbError; the rejection is queued so that it runs after showEvent
    // has returned rather than inside it.
    try {
        m_names->addItems(Operators::names(m_ctx.db()));
    } catch (const DbError&) {
        // The missing database has been reported already; nobody can log in.
        QTimer::singleShot(0, this, &TFdl1::cancel);
        return;
    }
    // No name is preselected, so confirm sends an empty name until the operator picks one.
    m_names->setCurrentIndex(-1);
    m_names->setFocus();
}

void TFdl1::confirm()
{
    const QString name = m_names->currentIndex() < 0 ? QString() : m_names->currentText();
    Outcome r;
    try {
        r = Operators::login(m_ctx.db(), name, m_password->text(), &m_ctx.session());
    } catch (const DbError&) {
        // A database failure during login is reported as an unknown user.
        r = Outcome::refused(Operators::Msg::NoSuchUser);
    }
    if (!r.ok) {
        m_ctx.prompt().info(r.message, this);
        // r.field names the control at fault by its object name: ComboBox1 is the names list, and
        // any other value sends focus to the password box.
        if (r.field == QLatin1String("ComboBox1"))
            m_names->setFocus();
        else
            m_password->setFocus();
        return;
    }
    // Set before accept, as closeEvent ignores any close while this flag is false.
    m_leaving = true;
    accept();
}

void TFdl1::cancel()
{
    m_leaving = true;
    reject();
}

void TFdl1::closeEvent(QCloseEvent* e)
{
    // Alt+F4 and the window manager's close request are swallowed.
    if (m_leaving)
        e->accept();
    else
        e->ignore();
}

void TFdl1::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    // Alt+F4 is dropped here as well as in eventFilter, whichever of them sees the key.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier))
        return;
    QDialog::keyPressEvent(e);
}

bool TFdl1::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Esc is caught on every filtered control before that control could use it itself.
    if (k->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (k->key() == Qt::Key_F4 && (k->modifiers() & Qt::AltModifier))
        return true;
    // Enter on the names list moves focus to the password box; on the password box or 确定 it
    // confirms; on 取消 it cancels. Enter on anything else goes on to QDialog.
    if (isEnter(k)) {
        if (watched == m_names) {
            m_password->setFocus();
            return true;
        }
        if (watched == m_password) {
            confirm();
            return true;
        }
        if (watched == m_ok) {
            confirm();
            return true;
        }
        if (watched == m_cancel) {
            cancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
