/*
 * A frameless splash window, fixed at 498 by 356 and centred on the primary screen, that paints
 * the splash picture stretched over its whole area and shows a start-up notice at its bottom left.
 */
#include "shell/TFqd1.h"

#include "shell/Branding.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

TFqd1::TFqd1(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    Branding::ensureResources();
    setObjectName(QStringLiteral("TFqd1"));
    setFixedSize(498, 356);
    auto* text = new QLabel(QStringLiteral("正在启动程序，请稍候"), this);
    text->setObjectName(QStringLiteral("Label1"));
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, QColor(0x5b, 0x4a, 0x2a));
    text->setPalette(pal);
    text->adjustSize();
    // The label is sized first, so its own height puts its bottom 14 pixels above the window's
    // edge.
    text->move(16, height() - text->height() - 14);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFqd1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QSvgRenderer svg(QStringLiteral(":/splash.svg"));
    svg.setAspectRatioMode(Qt::IgnoreAspectRatio); // stretched to the window
    svg.render(&p, QRectF(rect()));
}
