#pragma once

#include "core/Db.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// The overall statistics: seventeen shop-wide figures, and the day-by-day series of the chart
// beneath them. Only reads.
namespace Overall {

// from/to valid: the range (both ends included) for the figures that carry a date.
struct Range
{
    QDate from, to;
    bool isSet() const { return from.isValid() && to.isValid(); }
};

struct Figures
{
    // Boxes 1..17, in the window's order.
    Decimal4 cgsl, cgje, xssl, xsje, rksl, rkje, kcsl, kcje;
    Decimal4 yfe, sfe, cgqk, yse, sse, xsqk, fk, sk, qtsz;
    // The seventeen values in print order (the order of Print::overallFigureSlots()).
    QList<Decimal4> inOrder() const;
};

Figures compute(const Db& db, const Range& range = {});

// One day of the chart.
struct Day
{
    Decimal4 sales, grossProfit, purchases, receipts, payments;
};

struct Series
{
    QDate from, to;         // the days shown; invalid when nothing carries a date
    QMap<QDate, Day> days;  // days with any figure; the others are zero
    static QStringList names(); // 销售金额, 销售毛利, 采购金额, 营业收款, 营业付款
};

// Without a range: from the first to the last day any of the five figures has.
Series daily(const Db& db, const Range& range = {});

} // namespace Overall
