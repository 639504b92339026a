#pragma once

#include "finance/Overall.h"

#include <QList>
#include <QWidget>

class AppContext;
class DateRange;
class QChartView;
class QLineEdit;

// "进销存财综合统计表": the seventeen figures, and beneath them the day-by-day chart of the range.
class TFsztj1 : public QWidget
{
    Q_OBJECT
public:
    explicit TFsztj1(AppContext& ctx, QWidget* parent = nullptr);

    DateRange* dates() const { return m_dates; }
    QStringList figureTexts() const; // the boxes, in print order
    QChartView* chartView() const { return m_chart; }
    const Overall::Series& series() const { return m_series; }

    void compute(); // 统计
    void print();   // 打印

private:
    Overall::Range range() const;
    void closeWindow();
    AppContext& m_ctx;
    DateRange* m_dates;
    QList<QLineEdit*> m_boxes;
    QChartView* m_chart;
    Overall::Series m_series;
};
