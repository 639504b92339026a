#include "widgets/KeyNav.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace {

// The key with its modifiers; keypad Enter counts as Return, the keypad flag is dropped.
int comboOf(const QKeyEvent* e)
{
    int key = e->key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    return key | int(mods.toInt());
}

int normalised(int combo)
{
    const int mods = combo & int(Qt::KeyboardModifierMask);
    int key = combo & ~int(Qt::KeyboardModifierMask);
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    return key | (mods & ~int(Qt::KeypadModifier));
}

} // namespace

KeyNav::KeyNav(QWidget* window) : QObject(window), m_window(window)
{
    // Keys go to the focused control; watching the application sees them first, for every
    // control of the window, including ones created later.
    qApp->installEventFilter(this);
}

KeyNav::~KeyNav()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void KeyNav::setChain(const QList<QWidget*>& fields)
{
    m_chain.clear();
    for (QWidget* f : fields)
        m_chain.append(f);
}

void KeyNav::onEnter(QWidget* field, std::function<void()> action)
{
    m_enter.insert(field, std::move(action));
    connect(field, &QObject::destroyed, this, [this, field] { m_enter.remove(field); });
}

void KeyNav::onEscape(std::function<void()> action)
{
    m_escape = std::move(action);
    m_escapeMode = Escape::Custom;
}

void KeyNav::disableEscape()
{
    m_escape = nullptr;
    m_escapeMode = Escape::Off;
}

void KeyNav::onKey(int key, std::function<void()> action)
{
    m_keys.insert(normalised(key), std::move(action));
}

bool KeyNav::focusNext(QWidget* field)
{
    int i = -1;
    for (int k = 0; k < m_chain.size(); ++k) {
        if (m_chain.at(k) == field) {
            i = k;
            break;
        }
    }
    if (i < 0)
        return false;
    for (int k = i + 1; k < m_chain.size(); ++k) {
        QWidget* next = m_chain.at(k);
        if (next && next->isEnabled() && next->isVisibleTo(m_window)) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool KeyNav::owns(QWidget* w) const
{
    return m_window && w && (w == m_window || m_window->isAncestorOf(w));
}

// The field of the chain (or with an Enter action) that holds w: the field itself or one of its
// inner parts (the line edit inside a date picker or an editable combo box).
QWidget* KeyNav::fieldOf(QWidget* w) const
{
    for (; w && w != m_window; w = w->parentWidget()) {
        if (m_enter.contains(w))
            return w;
        for (const auto& f : m_chain) {
            if (f == w)
                return w;
        }
    }
    return nullptr;
}

bool KeyNav::handles(int combo, QWidget* receiver) const
{
    if (combo == Qt::Key_Return)
        return fieldOf(receiver) != nullptr;
    if (combo == Qt::Key_Escape)
        return true;
    return m_keys.contains(combo);
}

bool KeyNav::handle(int combo, QWidget* receiver)
{
    if (combo == Qt::Key_Return) {
        QWidget* field = fieldOf(receiver);
        if (!field)
            return false;
        const QPointer<QWidget> before = QApplication::focusWidget();
        const QPointer<KeyNav> alive = this;
        if (auto it = m_enter.constFind(field); it != m_enter.constEnd()) {
            const auto action = it.value(); // a copy: the action may replace the table
            action();
        } else {
            focusNext(field);
        }
        if (alive)
            selectIfMovedIn(before);
        return true;
    }
    if (combo == Qt::Key_Escape) {
        if (m_escapeMode == Escape::Custom) {
            const auto action = m_escape;
            action();
        } else if (m_escapeMode == Escape::Close) {
            closeWindow();
        }
        return true; // Off: Esc does nothing, not even a dialog's reject
    }
    if (auto it = m_keys.constFind(combo); it != m_keys.constEnd()) {
        const auto action = it.value();
        action();
        return true;
    }
    return false;
}

// Enter that moves into a box selects what the box holds, as Tab does, so typing replaces a
// value kept from the line before instead of extending it.
void KeyNav::selectIfMovedIn(QWidget* before)
{
    QWidget* now = QApplication::focusWidget();
    if (!now || now == before || !owns(now))
        return;
    if (auto* box = qobject_cast<QLineEdit*>(now); box && !box->isReadOnly())
        box->selectAll();
}

void KeyNav::closeWindow()
{
    if (!m_window)
        return;
    // A window of its own (a dialog) closes itself only: its parent chain leads into the frame
    // of the window that opened it, which must stay open under it.
    if (m_window->isWindow()) {
        m_window->close();
        return;
    }
    for (QWidget* p = m_window->parentWidget(); p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            sub->close();
            return;
        }
        if (p->isWindow())
            break;
    }
    m_window->close();
}

bool KeyNav::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (!owns(receiver))
        return false;
    // A key this window handles is taken at the first control that sees it; keys it leaves
    // alone may travel up the parents and are left alone there too.
    auto* ke = static_cast<QKeyEvent*>(event);
    const int combo = comboOf(ke);
    if (!handles(combo, receiver))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claim the key so no application-wide shortcut takes it from this window.
        ke->accept();
        return true;
    }
    // Accepted before acting: the action may close (and later delete) the window.
    ke->accept();
    handle(combo, receiver);
    return true;
}
