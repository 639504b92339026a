#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// The keys of one window, seen before its controls:
// - Enter (Return or keypad Enter) moves along a declared chain of fields, unless the field has
//   its own Enter action (open a picker when empty, run a command, add the line ...); a text or
//   number box that Enter moves into has its text selected, as after Tab;
// - Esc closes the window (its MDI sub-window when it lives in one; a dialog only itself)
//   unless told otherwise;
// - F5..F12 (or any key) as shortcuts of this window only: they fire while focus is in this
//   window, so two entry windows in one frame never run each other's commands.
// Pop-ups (a combo box's list, a calendar) are windows of their own and keep their keys.
// The object is a child of the window and dies with it.
class KeyNav : public QObject
{
    Q_OBJECT

public:
    explicit KeyNav(QWidget* window);
    ~KeyNav() override;

    void setChain(const QList<QWidget*>& fields);
    void onEnter(QWidget* field, std::function<void()> action);
    void onEscape(std::function<void()> action);
    void disableEscape();
    // key may carry modifiers (Qt::CTRL | Qt::Key_S); keypad keys match their plain key.
    void onKey(int key, std::function<void()> action);

    // Moves focus to the field after `field` in the chain (skipping hidden or disabled ones).
    // False at the end of the chain.
    bool focusNext(QWidget* field);

    QWidget* window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Escape { Close, Custom, Off };
    bool owns(QWidget* w) const;
    QWidget* fieldOf(QWidget* w) const;
    bool handles(int combo, QWidget* receiver) const;
    bool handle(int combo, QWidget* receiver);
    void closeWindow();
    void selectIfMovedIn(QWidget* before);

    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_chain;
    QHash<QWidget*, std::function<void()>> m_enter;
    QHash<int, std::function<void()>> m_keys;
    std::function<void()> m_escape;
    Escape m_escapeMode = Escape::Close;
};
