/*
 * Runs the combined statistics window: a date range, seventeen read-only figure boxes and a
 * day-by-day chart. compute fills the boxes from Overall::compute and rebuilds the chart from
 * Overall::daily. print hands the box texts and the range to the finance print job, then adds a
 * chart page. m_boxes is filled in label order, and that same order is used when compute writes
 * values and when figureTexts passes them to printing. m_series is written by compute and read by
 * both the chart and print.
 */
#include "finance/ui/TFsztj1.h"

#include "finance/FinanceMessages.h"
#include "finance/FinancePrint.h"
#include "finance/ui/OverallChart.h"
#include "printing/ui/TFdyPreview1.h"
#include "widgets/AppContext.h"
#include "widgets/DateRange.h"
#include "widgets/KeyNav.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

TFsztj1::TFsztj1(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("TFsztj1");
    setWindowTitle(QStringLiteral("进销存财综合统计表"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_dates = new DateRange(this);
    m_dates->setCheckText(QStringLiteral("日期范围"));
    m_dates->setToday(ctx.clock().today());
    // Starts unticked, so range() returns the empty Range and compute covers all dates until the
    // operator ticks the box.
    m_dates->setChecked(false);
    auto* run = new QPushButton(QStringLiteral("统计"), this);
    run->setObjectName("compute");
    auto* printButton = new QPushButton(QStringLiteral("打印"), this);
    printButton->setObjectName("print");
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName("close");
    auto* top = new QHBoxLayout;
    top->addWidget(m_dates);
    top->addStretch(1);
    // Auto-default is switched off on all three buttons, so a focused button is not pressed by
    // Enter while the operator moves through the chain.
    for (QPushButton* b : {run, printButton, closeButton}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }

    // Two columns as the form lays them out; the money rows after a gap.
    const QStringList labels{"采购数量:", "采购金额:", "销售数量:", "销售金额:", "异动数量:", "异动金额:",
                             "库存数量:", "库存金额:", "应付金额:", "实付金额:", "欠款金额:", "应收金额:",
                             "实收金额:", "欠款金额:", "营业付款:", "营业收款:", "其他收支:"};
    // Each entry is the number of label/box pairs on one form row; they sum to 17
    // (2+2+2+2+2+1+2+1+2+1), one pair per label, so k runs over every label exactly once.
    const QList<int> perRow{2, 2, 2, 2, 2, 1, 2, 1, 2, 1};
    auto* grid = new QGridLayout;
    int k = 0, line = 0;
    for (int r = 0; r < perRow.size(); ++r, ++line) {
        if (r == 4)
            grid->setRowMinimumHeight(line++, 12);
        for (int c = 0; c < perRow.at(r); ++c, ++k) {
            auto* box = new QLineEdit(QStringLiteral("0"), this);
            box->setObjectName(QStringLiteral("figure%1").arg(k + 1));
            box->setReadOnly(true);
            box->setAlignment(Qt::AlignRight);
            // The label of pair c goes in column c*2 and its box in column c*2+1, so a two-pair
            // row spans columns 0–3.
            grid->addWidget(new QLabel(labels.at(k), this), line, c * 2);
            grid->addWidget(box, line, c * 2 + 1);
            m_boxes << box;
        }
    }
    m_chart = new QChartView(this);
    m_chart->setObjectName("chart");
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setMinimumHeight(260);
    // m_series is still default here, so the first chart is built from an empty series until
    // compute runs.
    m_chart->setChart(OverallChart::build(m_series));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(m_chart, 1);
    resize(760, 640);

    connect(run, &QPushButton::clicked, this, &TFsztj1::compute);
    connect(printButton, &QPushButton::clicked, this, &TFsztj1::print);
    connect(closeButton, &QPushButton::clicked, this, &TFsztj1::closeWindow);
    auto* keys = new KeyNav(this);
    keys->setChain({m_dates->checkBox(), m_dates->fromEdit(), m_dates->toEdit(), run});
    keys->onEscape([this] { closeWindow(); });
}

// Without the tick this returns the empty Range; with it, the range is the two edits' dates.
Overall::Range TFsztj1::range() const
{
    if (!m_dates->isChecked())
        return {};
    return {m_dates->from(), m_dates->to()};
}

QStringList TFsztj1::figureTexts() const
{
    QStringList out;
    for (QLineEdit* b : m_boxes)
        out << b->text();
    return out;
}

void TFsztj1::compute()
{
    try {
        const Overall::Figures f = Overall::compute(m_ctx.db(), range());
        const QList<Decimal4> values = f.inOrder();
        // Bounded by both sizes, so if the figure count and the box count differ, the extra boxes
        // keep their text.
        for (int i = 0; i < values.size() && i < m_boxes.size(); ++i)
            m_boxes.at(i)->setText(values.at(i).toPlain());
        // Figures are written before the series is read. If daily throws, the boxes already show
        // the new figures while the chart keeps the old series.
        m_series = Overall::daily(m_ctx.db(), range());
    } catch (const DbError& e) {
        m_ctx.prompt().warn(FinMsg::failed(QString::fromUtf8(e.what())), this);
        return;
    }
    // setChart gives up ownership of the previous chart without deleting it, so the old chart is
    // taken first and deleted after the new one is installed.
    QChart* old = m_chart->chart();
    m_chart->setChart(OverallChart::build(m_series));
    delete old;
    m_ctx.prompt().info(FinMsg::StatsDone, this);
}

void TFsztj1::print()
{
    Print::PrintJob job = FinancePrint::overall(m_ctx.db(), figureTexts(), range());
    // The series is captured by value, so the chart page prints the series as it was when print
    // was pressed, even if compute runs again during the preview.
    job.form.trailingPages << [series = m_series](QPainter& p, const QRectF& area) {
        OverallChart::paint(p, area, series);
    };
    Print::showPreview(m_ctx, job.form, job.values, job.rows, this);
}

void TFsztj1::closeWindow()
{
    // Inside an MDI area the sub-window frame is closed along with this widget; otherwise the
    // widget closes itself, and WA_DeleteOnClose deletes it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
