#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <typeinfo>

class AppContext;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// At most one MDI child per window class. Opening a class that is already open restores it if
// minimised, shows, raises and focuses it instead of making a second one. A child window gets
// the keys at its own first field, and does not close while a dialog it opened is running.
//
// It lives as a child object of its QMdiArea, so any window inside the frame finds it with
// ChildWindows::of(this) without a global.
class ChildWindows : public QObject
{
    Q_OBJECT
public:
    explicit ChildWindows(QMdiArea* area);

    using Factory = std::function<QWidget*()>;

    // The open window under key, brought forward; or a new one from create, added as a
    // sub-window that is deleted when it closes. Returns nullptr only when create does.
    QWidget* open(const QString& key, const Factory& create);

    template <class T>
    static QString keyOf()
    {
        return QString::fromLatin1(typeid(T).name());
    }
    // The usual case: the key is the window's class, the window takes (AppContext&).
    template <class T>
    T* open(AppContext& ctx)
    {
        return static_cast<T*>(open(keyOf<T>(), [&ctx]() -> QWidget* { return new T(ctx); }));
    }

    QWidget* find(const QString& key) const; // nullptr when none is open
    QMdiSubWindow* subWindow(const QString& key) const;
    QMdiArea* area() const { return m_area; }

    // The manager of the frame that holds w (w may be any widget inside a sub-window, or the
    // area itself); nullptr outside a frame.
    static ChildWindows* of(const QWidget* w);

signals:
    void opened(const QString& key, QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiArea* m_area;
};
