#include "widgets/ChildWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
const char* const KeyProperty = "huizhanChildKey";
}

ChildWindows::ChildWindows(QMdiArea* area) : QObject(area), m_area(area) {}

QMdiSubWindow* ChildWindows::subWindow(const QString& key) const
{
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        // A closed sub-window is hidden until its deferred deletion runs; it no longer counts.
        if (sub->isHidden() || !sub->widget())
            continue;
        if (sub->property(KeyProperty).toString() == key)
            return sub;
    }
    return nullptr;
}

QWidget* ChildWindows::find(const QString& key) const
{
    QMdiSubWindow* sub = subWindow(key);
    return sub ? sub->widget() : nullptr;
}

QWidget* ChildWindows::open(const QString& key, const Factory& create)
{
    if (QMdiSubWindow* sub = subWindow(key)) {
        if (sub->isMinimized())
            sub->showNormal();
        sub->show();
        sub->raise();
        m_area->setActiveSubWindow(sub);
        sub->widget()->setFocus();
        return sub->widget();
    }
    QWidget* w = create();
    if (!w)
        return nullptr;
    // A window that declares its own title-bar buttons keeps them (e.g. close box only).
    const Qt::WindowFlags hints = w->windowFlags() & ~Qt::WindowType_Mask;
    QMdiSubWindow* sub = m_area->addSubWindow(w, hints ? (Qt::SubWindow | hints) : Qt::WindowFlags());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setProperty(KeyProperty, key);
    sub->setWindowIcon(w->windowIcon());
    // The window's own close() (its "关闭" button) closes the sub-window with it.
    connect(w, &QObject::destroyed, sub, [sub] { sub->close(); });
    sub->show();
    m_area->setActiveSubWindow(sub);
    w->setFocus();
    emit opened(key, w);
    return w;
}

ChildWindows* ChildWindows::of(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QMdiArea*>(p))
            return area->findChild<ChildWindows*>(QString(), Qt::FindDirectChildrenOnly);
        // A top-level frame: look for its area.
        if (p->isWindow() && !p->parentWidget()) {
            if (auto* area = p->findChild<QMdiArea*>())
                return area->findChild<ChildWindows*>(QString(), Qt::FindDirectChildrenOnly);
        }
    }
    return nullptr;
}
