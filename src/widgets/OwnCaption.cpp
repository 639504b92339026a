#include "widgets/OwnCaption.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace {

const char* const CaptionName = "ownCaption";

class CaptionStrip : public QLabel
{
public:
    explicit CaptionStrip(QWidget* window) : QLabel(window)
    {
        setObjectName(QLatin1String(CaptionName));
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Active, QPalette::HighlightedText));
        setPalette(pal);
        QFont f = font();
        f.setBold(true);
        setFont(f);
        setFixedHeight(fontMetrics().height() + 8);
        setText(window->windowTitle());
        window->installEventFilter(this);
    }

private:
    // Qt centres a dialog over its owner by the owner's native position, which for a frameless
    // owner under some window managers still reads (0,0) after the manager has placed it. The
    // owner's own geometry is right. Moving marks the dialog as placed, so QDialog's show
    // leaves the position alone.
    static void centreOverOwner(QWidget* w)
    {
        const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        if (!owner || !owner->isVisible() || w->testAttribute(Qt::WA_Moved))
            return;
        const QRect o = owner->geometry();
        w->move(o.center() - QPoint(w->width() / 2, w->height() / 2));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::WindowTitleChange:
            setText(w->windowTitle());
            break;
        case QEvent::Show:
            if (!e->spontaneous())
                centreOverOwner(w);
            [[fallthrough]];
        case QEvent::Resize:
            setGeometry(1, 1, w->width() - 2, height());
            raise();
            break;
        case QEvent::Paint: {
            // The border, drawn before the window's own painting (a dialog paints no frame).
            QPainter p(w);
            p.setPen(w->palette().color(QPalette::Dark));
            p.drawRect(w->rect().adjusted(0, 0, -1, -1));
            break;
        }
        default:
            break;
        }
        return false;
    }
};

} // namespace

void OwnCaption::install(QWidget* window)
{
    if (of(window))
        return;
    const bool visible = window->isVisible();
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    auto* strip = new CaptionStrip(window);
    if (QLayout* l = window->layout()) {
        QMargins m = l->contentsMargins();
        m.setTop(m.top() + strip->height() + 1);
        m.setLeft(m.left() + 1);
        m.setRight(m.right() + 1);
        m.setBottom(m.bottom() + 1);
        l->setContentsMargins(m);
    }
    if (visible)
        window->show();
}

QWidget* OwnCaption::of(const QWidget* window)
{
    return window->findChild<QWidget*>(QLatin1String(CaptionName), Qt::FindDirectChildrenOnly);
}
