/*
 * Shows the business navigation chart: a fixed-size cream window that paints a banner, a chart
 * picture and icon tiles, with ChartSpot labels laid over them. The constructor creates one spot
 * per TFdaohang1::spots entry and places it at the rectangle of the same name in places(), shifted
 * below the banner. It forwards each spot's clicked signal as itemRequested, carrying the spot's
 * menu item. A captioned spot and the captionless spot over its tile share one item, so either
 * leads to the same entry.
 */
#include "shell/TFdaohang1.h"

#include "shell/Branding.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {
const QColor Cream(0xFF, 0xF8, 0xE7);
const QColor HoverGreen(0x00, 0x80, 0x00);

// Placement over the chart picture (chart coordinates; the chart starts below the banner).
struct Place
{
    const char* name;
    QRect rect;
};
// Names must match Spot names; a spot without a match keeps its default geometry. Each tile spot
// is 80 by 70 and its caption starts two pixels below it, as cg2 ends at y 220 and cg starts at
// 222.
const QList<Place>& places()
{
    static const QList<Place> list = {
        {"cg2", {150, 150, 80, 70}},   {"cg", {140, 222, 100, 22}},
        {"kc2", {330, 150, 80, 70}},   {"kc", {310, 222, 120, 22}},
        {"xs2", {520, 45, 80, 70}},    {"xs", {510, 117, 100, 22}},
        {"pf2", {520, 255, 80, 70}},   {"pf", {510, 327, 100, 22}},
        {"bd2", {330, 300, 80, 70}},   {"bd", {320, 372, 100, 22}},
        {"sp", {28, 296, 92, 18}},     {"ghs", {28, 314, 92, 18}},
        {"kh", {28, 332, 92, 18}},     {"help", {28, 350, 92, 18}},
        {"wd", {28, 368, 92, 18}},
    };
    return list;
}

// Pictures painted into the chart's tiles.
struct Picture
{
    const char* file;
    QRect tile;
};
// Tiles repeat the places() rectangles for the tiles that have spots; the supplier and customer
// tiles are painted but have no spot over them.
const QList<Picture>& pictures()
{
    static const QList<Picture> list = {
        {":/icons/supplier.svg", {20, 150, 80, 70}},  {":/icons/purchase.svg", {150, 150, 80, 70}},
        {":/icons/stock.svg", {330, 150, 80, 70}},    {":/icons/retail.svg", {520, 45, 80, 70}},
        {":/icons/wholesale.svg", {520, 255, 80, 70}}, {":/icons/movement.svg", {330, 300, 80, 70}},
        {":/icons/customer.svg", {625, 150, 80, 70}},
    };
    return list;
}
} // namespace

ChartSpot::ChartSpot(const QString& name, const QString& caption, const QString& item,
                     QWidget* parent)
    : QLabel(caption, parent), m_item(item)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    if (!caption.isEmpty()) {
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() + 1);
        setFont(f);
    }
}

void ChartSpot::enterEvent(QEnterEvent* e)
{
    // Captionless spots stay unchanged under the pointer, since there is no text to colour.
    if (!text().isEmpty()) {
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, HoverGreen);
        setPalette(pal);
    }
    QLabel::enterEvent(e);
}

void ChartSpot::leaveEvent(QEvent* e)
{
    setPalette(QPalette()); // back to the normal window text colour
    QLabel::leaveEvent(e);
}

void ChartSpot::mouseReleaseEvent(QMouseEvent* e)
{
    // A press released outside the spot emits nothing, so dragging off a spot cancels the choice.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked(m_item);
    QLabel::mouseReleaseEvent(e);
}

const QList<TFdaohang1::Spot>& TFdaohang1::spots()
{
    static const QList<Spot> list = {
        {"cg", "采购开单", "N301"},     {"cg2", "", "N301"},  {"xs", "零售开单", "N302"},
        {"xs2", "", "N302"},            {"pf", "批发开单", "N303"}, {"pf2", "", "N303"},
        {"bd", "异动开单", "N304"},     {"bd2", "", "N304"},  {"kc", "商品库存查询", "N414"},
        {"kc2", "", "N414"},            {"help", "△帮助", "N804"}, {"wd", "△问答", "N805"},
        {"ghs", "△厂商", "N202"},       {"kh", "△客户", "N203"},   {"sp", "△商品", "N201"},
    };
    return list;
}

TFdaohang1::TFdaohang1(AppContext&, QWidget* parent) : QWidget(parent)
{
    Branding::ensureResources();
    setObjectName(QStringLiteral("TFdaohang1"));
    setWindowTitle(QStringLiteral("业务导航图"));
    // Only a close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Cream);
    setPalette(pal);

    for (const Spot& s : spots()) {
        auto* spot = new ChartSpot(QString::fromLatin1(s.name), QString::fromUtf8(s.caption),
                                   QString::fromLatin1(s.item), this);
        // Chart coordinates become window coordinates here; for example, kc (310, 222, 120, 22) is
        // placed at (310, 292, 120, 22).
        for (const Place& p : places())
            if (qstrcmp(p.name, s.name) == 0)
                spot->setGeometry(p.rect.translated(0, BannerHeight));
        // The shortcut links stand in a column; the flow captions are centred under their tiles.
        if (QString::fromUtf8(s.caption).startsWith(u'△'))
            spot->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(spot, &ChartSpot::clicked, this, &TFdaohang1::itemRequested);
    }

    auto* build = new QLabel(Branding::Build, this);
    build->setObjectName(QStringLiteral("BuildLabel"));
    QFont small = build->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    build->setFont(small);
    QPalette gray = build->palette();
    gray.setColor(QPalette::WindowText, QColor(0x8a, 0x74, 0x46));
    build->setPalette(gray);
    build->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Anchored to the bottom-right corner: x is 710 − 160 = 550 and y is 468 − 22 = 446.
    build->setGeometry(ClientWidth - 160, ClientHeight - 22, 150, 18);
}

void TFdaohang1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Each paint loads every picture afresh into its own renderer; nothing is cached between
    // paints.
    QSvgRenderer(QStringLiteral(":/banner.svg")).render(&p, QRectF(0, 0, ClientWidth, BannerHeight));
    const QRectF chart(0, BannerHeight, ClientWidth, ClientHeight - BannerHeight);
    QSvgRenderer(QStringLiteral(":/chart.svg")).render(&p, chart);
    for (const Picture& pic : pictures()) {
        const QRect tile = pic.tile.translated(0, BannerHeight);
        // Each icon is 54 pixels square, centred across its tile and 8 pixels below the tile's
        // top. For example, purchase.svg's tile becomes (150, 220, 80, 70), whose centre x is 189,
        // so the icon is drawn at (162, 228).
        QSvgRenderer(QString::fromLatin1(pic.file))
            .render(&p, QRectF(tile.center().x() - 27, tile.y() + 8, 54, 54));
    }
}
