#include "widgets/ChildWindows.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
const char* const KeyProperty = "huizhanChildKey";

// The keys go where the window put its focus when it was shown (its first field), or else to
// its first control that takes the focus; the window itself takes them only when it has none.
void focusInside(QWidget* w)
{
    QWidget* f = w->focusWidget();
    if (f && f != w && w->isAncestorOf(f) && f->isVisibleTo(w) && f->isEnabled()) {
        f->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* next = w->nextInFocusChain(); next && next != w; next = next->nextInFocusChain()) {
        if (!w->isAncestorOf(next))
            break;
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(w) && next->isEnabled()) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    w->setFocus();
}

// True while a modal window opened from inside sub is running.
bool runsModalOver(const QWidget* sub)
{
    for (const QWidget* p = QApplication::activeModalWidget(); p; p = p->parentWidget())
        if (p == sub)
            return true;
    return false;
}
} // namespace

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
        focusInside(sub->widget());
        return sub->widget();
    }
    QWidget* w = create();
    if (!w)
        return nullptr;
    // A window that declares its own title-bar buttons keeps them (e.g. close box only).
    const Qt::WindowFlags hints = w->windowFlags() & ~Qt::WindowType_Mask;
    const bool sized = w->testAttribute(Qt::WA_Resized);
    const QSize size = w->size();
    QMdiSubWindow* sub = m_area->addSubWindow(w, hints ? (Qt::SubWindow | hints) : Qt::WindowFlags());
    // A window that sets its own size (a fixed-size entry window, a picker) gets a frame of
    // that size, never less than its layout needs (a size set before its buttons were added
    // would cut their texts); the frame's default follows the size hint.
    if (sized)
        sub->resize(size.expandedTo(w->minimumSizeHint()).grownBy(sub->contentsMargins()));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setProperty(KeyProperty, key);
    sub->setWindowIcon(w->windowIcon());
    sub->installEventFilter(this);
    // The window's own close() (its "关闭" button) closes the sub-window with it.
    connect(w, &QObject::destroyed, sub, [sub] { sub->close(); });
    sub->show();
    // The area puts a new window where it overlaps the others least, even when that leaves part
    // of it (its buttons) outside the visible area; keep it inside, from the top left.
    const QSize room = m_area->viewport()->size();
    sub->move(std::max(0, std::min(sub->x(), room.width() - sub->width())),
              std::max(0, std::min(sub->y(), room.height() - sub->height())));
    m_area->setActiveSubWindow(sub);
    focusInside(w);
    emit opened(key, w);
    return w;
}

bool ChildWindows::eventFilter(QObject* watched, QEvent* event)
{
    // A window does not close under a dialog it opened: the command that runs the dialog is
    // still on the stack and goes on with the window when the dialog returns.
    if (event->type() == QEvent::Close && runsModalOver(static_cast<QWidget*>(watched))) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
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
