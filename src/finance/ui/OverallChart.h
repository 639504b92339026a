#pragma once

#include "finance/Overall.h"

#include <QRectF>
#include <QString>

class QChart;
class QPainter;

// The overall statistics' chart: sales, gross profit, purchases, receipts and payments day by
// day over the series' days (days without business at zero). Needs a QApplication.
namespace OverallChart {

// A new chart over the series; the caller owns it.
QChart* build(const Overall::Series& series);
// Draws the chart into area of an active painter (a print page).
void paint(QPainter& painter, const QRectF& area, const Overall::Series& series);
// Writes the chart as an SVG picture. False (and why) when the file cannot be written.
bool writeSvg(const Overall::Series& series, const QString& path, QString* error = nullptr);

} // namespace OverallChart
