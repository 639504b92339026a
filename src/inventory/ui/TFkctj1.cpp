/*
 * Builds the goods purchase, sale and stock statistics window: a bar with an optional date range,
 * a code-or-name box and four buttons above a grid. run gathers the bar's values into a Statistics
 * filter, hands the resulting query to the grid, tints two columns and writes the sums of ysl and
 * yje into the status panels. print and export refuse until the grid holds a result. print reads
 * its totals back from those panels as text, so it depends on run having filled them.
 */
#include "inventory/ui/TFkctj1.h"

#include "inventory/InventoryMessages.h"
#include "inventory/Statistics.h"
#include "printing/PrintForms.h"
#include "printing/ui/GridToExcel.h"
#include "printing/ui/TFdyPreview1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRange.h"
#include "widgets/KeyNav.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Background for the ysl and yje columns, set again after every successful run.
const QColor Tint(255, 255, 225);
// Indices into the five status panels, in the order they are given to setStatusPanels;
// quantityTotal and valueTotal read panels 2 and 3 through these names.
enum Panel { Word = 0, Rule = 1, Quantity = 2, Value = 3, Gap = 4 };
} // namespace

TFkctj1::TFkctj1(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("TFkctj1");
    setWindowTitle(QStringLiteral("商品进销存统计表"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_range = new DateRange(this);
    m_range->setCheckText(QStringLiteral("日期范围"));
    m_range->checkBox()->setObjectName("CheckBox1");
    m_range->fromEdit()->setObjectName("DateTimePicker1");
    m_range->toEdit()->setObjectName("DateTimePicker2");
    m_range->setToday(ctx.clock().today());
    // The range starts unticked, so run passes ranged as false until the user ticks it.
    m_range->setChecked(false);
    m_goods = new QLineEdit(this);
    m_goods->setObjectName("Edit1");
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_range);
    bar->addWidget(new QLabel(QStringLiteral("编码或品名"), this));
    bar->addWidget(m_goods);
    // buttons and handlers are parallel lists matched by index; a new button needs its handler at
    // the same position, or handlers.at(i) goes out of range.
    const QList<QPair<const char*, QString>> buttons{
        {"runButton", "统计"}, {"printButton", "打印"}, {"exportButton", "导出"}, {"closeButton", "关闭"}};
    const QList<void (TFkctj1::*)()> handlers{&TFkctj1::run, &TFkctj1::print, &TFkctj1::exportList,
                                              &TFkctj1::closeWindow};
    for (int i = 0; i < buttons.size(); ++i) {
        auto* b = new QPushButton(buttons.at(i).second, this);
        b->setObjectName(QString::fromLatin1(buttons.at(i).first));
        b->setAutoDefault(false);
        // The buttons never take focus or act as default, so Enter in the goods box reaches only
        // the KeyNav handler that calls run.
        b->setFocusPolicy(Qt::NoFocus);
        const auto handler = handlers.at(i);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        bar->addWidget(b);
    }
    bar->addStretch();

    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    // A row is drawn red when its yje is below a default-constructed Decimal4.
    m_grid->setRowRule([](const DataGrid& g, int row) {
        DataGrid::RowLook look;
        look.red = g.number(row, "yje") < Decimal4();
        return look;
    });
    // Before any run the quantity and value panels show "0".
    m_grid->setStatusPanels({QStringLiteral("总计"), InventoryMsg::StatsRule, QStringLiteral("0"), QStringLiteral("0"), QString()});
    m_grid->setStatusPanelWidths({60, 360, 100, 100, 60});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    resize(1000, 560);

    auto* keys = new KeyNav(this); // Esc closes
    keys->setChain({m_range->checkBox(), m_range->fromEdit(), m_range->toEdit(), m_goods});
    keys->onEnter(m_goods, [this] { run(); });
    m_goods->setFocus();
}

QString TFkctj1::quantityTotal() const { return m_grid->statusPanels().value(Quantity); }
QString TFkctj1::valueTotal() const { return m_grid->statusPanels().value(Value); }

void TFkctj1::run()
{
    Statistics::Filter f;
    f.goods = m_goods->text();
    f.ranged = m_range->isChecked();
    f.from = m_range->from();
    f.to = m_range->to();
    const Inventory::ListQuery q = Statistics::list(f);
    // On failure the warning shows the grid's own error and returns early, so the tints and totals
    // of the previous result stay as they were.
    if (!m_grid->setQuery(m_ctx.db(), q.sql, q.args, q.captionTable)) {
        m_ctx.prompt().warn(m_grid->lastError(), this);
        return;
    }
    m_grid->setColumnTint("ysl", Tint);
    m_grid->setColumnTint("yje", Tint);
    m_grid->setAlignment("dw", Qt::AlignCenter);
    // The totals are sums over every row now in the grid, written as plain text so that print can
    // parse them back.
    m_grid->setStatusPanel(Quantity, m_grid->sum("ysl").toPlain());
    m_grid->setStatusPanel(Value, m_grid->sum("yje").toPlain());
}

bool TFkctj1::requireRun()
{
    if (m_grid->isOpen())
        return true;
    m_ctx.prompt().warn(InventoryMsg::StatsNotRun, this);
    return false;
}

void TFkctj1::print()
{
    if (!requireRun())
        return;
    Print::PrintRows rows;
    DataGrid* g = m_grid;
    rows.fields = g->fields();
    // The lambdas capture the grid pointer and read rows and cells only when printJob calls them,
    // so they see the grid as it is at print time.
    rows.count = [g] { return g->rowCount(); };
    rows.text = [g](int row, const QString& field) { return g->displayText(row, field); };
    Print::PrintJob job;
    try {
        Statistics::printJob(m_ctx.db(), rows,
                             {Decimal4::parseOrZero(quantityTotal()), Decimal4::parseOrZero(valueTotal())}, &job);
    } catch (const DbError& e) {
        // Only the first line of the database error text is shown.
        m_ctx.prompt().warn(QString::fromUtf8(e.what()).section(u'\n', 0, 0), this);
        return;
    }
    Print::showPreview(m_ctx, job.form, job.values, job.rows, this);
}

void TFkctj1::exportList()
{
    if (!requireRun())
        return;
    GridToExcel(m_ctx, *m_grid, Print::titleFor(m_ctx.db(), Statistics::titleWord()), m_exportOptions);
}

void TFkctj1::closeWindow()
{
    // Inside an MDI frame the frame is closed, so the frame does not stay open empty; a standalone
    // window closes itself, and WA_DeleteOnClose then deletes it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
