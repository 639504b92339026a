#pragma once

// Drives the program as an operator at the keyboard: every key goes to the widget that has the
// focus, and modal windows are answered by a script that waits for them by name.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>

namespace keyboard {

// The window that holds w, named for messages.
inline QString describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    return QStringLiteral("%1 in %2").arg(w->objectName(), w->window()->objectName());
}

// One key to whatever widget has the focus; false when nothing has it.
inline bool press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return false;
    QTest::keyClick(target, Qt::Key(key), mods);
    return true;
}

// Text typed key by key into whatever has the focus; characters beyond ASCII arrive as an input
// method commits them (the text of a key event).
inline bool typeText(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return false;
        if (c.unicode() < 128)
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return true;
}

// The window manager gives the activation back to the window under one that closed; the
// offscreen platform has no window manager, so this does it: window becomes active again, and
// its own focus widget gets the keys.
inline void reactivate(QWidget* window)
{
    if (window && window->isVisible() && QApplication::activeWindow() != window) {
        window->activateWindow();
        QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 1000);
    }
}

// The shown top-level window of type T, if any.
template <class T>
T* visibleTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

inline QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

// Modal windows expected one after another: each is awaited by its objectName (or its class,
// "QMessageBox"), then its action
// runs. An action may open the next modal window (its action then runs inside the first one's).
// A window that does not come, or comes without the focus inside it, is recorded as an error
// and every modal window is rejected, so the test never hangs.
class ModalScript
{
public:
    using Action = std::function<void(QWidget*)>;

    void expect(const QString& name, Action action)
    {
        m_queue.push_back({name, std::move(action)});
        if (m_queue.size() == 1)
            poll(0);
    }
    QStringList errors;
    bool finished() const { return m_queue.empty(); }

    // A key to the focused widget, which must lie inside the modal window. A window under one
    // that has just closed gets the focus back when the window system activates it again, as
    // an operator's next key would find it.
    void pressInside(QWidget* modal, int key)
    {
        reactivate(modal);
        QTest::qWaitFor([modal] {
            QWidget* f = QApplication::focusWidget();
            return f && f->window() == modal;
        }, 2000);
        QWidget* f = QApplication::focusWidget();
        if (!f || f->window() != modal) {
            errors << QStringLiteral("%1: the focus is at %2").arg(modal->objectName(), describe(f));
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            return;
        }
        QTest::keyClick(f, Qt::Key(key));
    }
    void click(QWidget* window, const QString& button)
    {
        auto* b = window->findChild<QAbstractButton*>(button);
        if (!b) {
            errors << QStringLiteral("%1 has no button %2").arg(window->objectName(), button);
            return;
        }
        b->click();
    }

private:
    struct Step
    {
        QString name;
        Action action;
    };
    void poll(int tries)
    {
        QTimer::singleShot(10, [this, tries] {
            if (m_queue.empty())
                return;
            QWidget* modal = QApplication::activeModalWidget();
            const bool ready = modal && modal != m_last && modal->isVisible()
                               && (modal->objectName() == m_queue.front().name
                                   || QLatin1String(modal->metaObject()->className()) == m_queue.front().name)
                               && QApplication::focusWidget()
                               && QApplication::focusWidget()->window() == modal;
            if (!ready) {
                if (tries < 400) {
                    poll(tries + 1);
                    return;
                }
                errors << QStringLiteral("expected %1, found %2 with the focus at %3")
                              .arg(m_queue.front().name, modal ? modal->objectName() : QStringLiteral("none"),
                                   describe(QApplication::focusWidget()));
                m_queue.clear();
                rejectAll();
                return;
            }
            m_last = modal;
            const Step step = m_queue.front();
            m_queue.pop_front();
            if (!m_queue.empty())
                poll(0);
            step.action(modal);
        });
    }
    static void rejectAll()
    {
        for (int i = 0; i < 10; ++i) {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            d->reject();
        }
    }
    std::deque<Step> m_queue;
    QPointer<QWidget> m_last;
};

} // namespace keyboard
