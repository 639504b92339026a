/*
 * Draws the overall statistics as a Qt Charts line chart. build makes one QLineSeries per name in
 * Overall::Series::names() and adds one point per calendar day from the series' from to to. It
 * sizes a date axis and a value axis around those points. paint puts a freshly built chart into a
 * temporary scene laid out at 1000×600 and renders it scaled onto the caller's painter. writeSvg
 * first checks that the path can be opened for writing, then points a QSvgGenerator at it and
 * draws through paint.
 */
#include "finance/ui/OverallChart.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QFile>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>

namespace OverallChart {

namespace {

// Chart coordinates only: the figures themselves stay exact in Decimal4.
double plotted(Decimal4 v) { return double(v.raw()) / double(Decimal4::Scale); }

} // namespace

QChart* build(const Overall::Series& s)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(QStringLiteral("每日经营走势"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Series and values are paired by index, so the order of names() must match the five figures
    // listed for each day below.
    const QStringList names = Overall::Series::names();
    QList<QLineSeries*> lines;
    for (const QString& n : names) {
        auto* line = new QLineSeries;
        line->setName(n);
        line->setPointsVisible(true); // a range of one day is a point, not a line
        lines << line;
    }
    // Both bounds start at zero, so the value axis always includes zero: days ranging from 5 to 20
    // give a range of 0..20, and only negative figures pull low below zero.
    double low = 0, high = 0;
    // With an invalid from or to, every series stays empty.
    if (s.from.isValid() && s.to.isValid()) {
        for (QDate d = s.from; d <= s.to; d = d.addDays(1)) {
            // A day missing from the map yields a default-constructed Day, so the day still gets a
            // point rather than a gap.
            const Overall::Day day = s.days.value(d);
            // The x value is milliseconds since the epoch at the start of the day, which is the
            // unit QDateTimeAxis expects.
            const qreal x = qreal(d.startOfDay().toMSecsSinceEpoch());
            const QList<Decimal4> values{day.sales, day.grossProfit, day.purchases, day.receipts, day.payments};
            for (int i = 0; i < lines.size(); ++i) {
                const double y = plotted(values.at(i));
                lines.at(i)->append(x, y);
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
    }
    auto* xAxis = new QDateTimeAxis;
    xAxis->setFormat(QStringLiteral("MM-dd"));
    xAxis->setTitleText(QStringLiteral("日期"));
    if (s.from.isValid()) {
        // When to is not after from, the axis spans from to the next day, so a one-day range still
        // has width.
        xAxis->setRange(s.from.startOfDay(), (s.to > s.from ? s.to : s.from.addDays(1)).startOfDay());
        // Ticks equal the number of days, clamped to 2..10: seven days gives 7, thirty days gives
        // 10, and one day or a reversed range gives 2.
        xAxis->setTickCount(int(std::clamp<qint64>(s.from.daysTo(s.to) + 1, 2, 10)));
    }
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(QStringLiteral("金额"));
    // Flat data, such as all zeros, would give an empty range, so it becomes low..low+1.
    yAxis->setRange(low, high > low ? high : low + 1);
    yAxis->applyNiceNumbers();
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // Each series is added to the chart before attachAxis, because Qt Charts only attaches axes to
    // series that are already in the chart.
    for (QLineSeries* line : lines) {
        chart->addSeries(line);
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
    }
    return chart;
}

void paint(QPainter& painter, const QRectF& area, const Overall::Series& series)
{
    // The scene owns the chart once it is added, so the chart is destroyed with the scene when
    // paint returns.
    QGraphicsScene scene;
    QChart* chart = build(series);
    scene.addItem(chart);
    // Lay the chart out at a screen size and scale it onto the page, so fonts keep their proportion.
    const QSizeF logical(1000, 600);
    chart->resize(logical);
    scene.setSceneRect(QRectF(QPointF(0, 0), logical));
    // Full width at the chart's own proportion, from the top of the area.
    const qreal h = std::min(area.height(), area.width() * logical.height() / logical.width());
    scene.render(&painter, QRectF(area.topLeft(), QSizeF(area.width(), h)), scene.sceneRect(), Qt::KeepAspectRatio);
}

bool writeSvg(const Overall::Series& series, const QString& path, QString* error)
{
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = QStringLiteral("无法写入文件：%1").arg(path);
            return false;
        }
    }
    const QSize size(1000, 600);
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    // With the view box equal to the size, the area handed to paint maps one to one onto SVG
    // coordinates.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("进销存财综合统计表"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        if (error)
            *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    paint(painter, QRectF(QPointF(0, 0), size), series);
    painter.end();
    return true;
}

} // namespace OverallChart
