/*
 * Builds the goods query form. runQuery turns the fields into a Goods::Filter, then into a SQL
 * filter, and re-lists the target grid with it. The hidden ST1 box holds the mode, which defaults
 * to sp. In mode kc the totals are computed first, and a database error stops the query before the
 * grid changes. showEvent clears the form on every show, so setMode and setTarget must be called
 * before exec, and field values cannot be preset.
 */
#include "masterdata/ui/TFcxsp1.h"

#include "masterdata/MasterLists.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/KeyNav.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFcxsp1::TFcxsp1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName("TFcxsp1");
    setWindowTitle(QStringLiteral("按条件查询"));
    m_category = new QLineEdit(this);
    m_category->setObjectName("Edit1");
    m_code = new QLineEdit(this);
    m_code->setObjectName("Edit2");
    m_name = new QLineEdit(this);
    m_name->setObjectName("Edit3");
    m_stock = new QComboBox(this);
    m_stock->setObjectName("ComboBox1");
    // filter() turns the combo's index directly into Goods::StockFilter, so item i stands for enum
    // value i.
    m_stock->addItems(Goods::stockFilterItems());
    m_mode = new QLineEdit(QStringLiteral("sp"), this);
    m_mode->setObjectName("ST1");
    m_mode->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品类别"), m_category);
    form->addRow(QStringLiteral("商品编码"), m_code);
    form->addRow(QStringLiteral("商品名称"), m_name);
    form->addRow(QStringLiteral("库存数量"), m_stock);
    auto* query = new QPushButton(QStringLiteral("查询"), this);
    query->setObjectName("BitBtn1");
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("BitBtn2");
    for (QPushButton* b : {query, close})
        b->setAutoDefault(false);
    connect(query, &QPushButton::clicked, this, &TFcxsp1::runQuery);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(query);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    auto* keys = new KeyNav(this);
    // Enter on the stock filter, the last box of the chain, runs the query.
    keys->setChain({m_category, m_code, m_name, m_stock});
    keys->onEnter(m_stock, [this] { runQuery(); });
}

void TFcxsp1::setMode(const QString& mode) { m_mode->setText(mode); }
QString TFcxsp1::mode() const { return m_mode->text(); }

void TFcxsp1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A reused dialog opens empty each time, with stock index 0.
    m_category->clear();
    m_code->clear();
    m_name->clear();
    m_stock->setCurrentIndex(0);
    m_category->setFocus();
}

Goods::Filter TFcxsp1::filter() const
{
    // qMax maps index -1, meaning an empty combo or no selection, to filter 0.
    return {m_category->text(), m_code->text(), m_name->text(),
            Goods::StockFilter(qMax(0, m_stock->currentIndex()))};
}

void TFcxsp1::runQuery()
{
    const MasterData::SqlFilter where = Goods::where(filter());
    // Without a target grid nothing is re-listed, but queried() is still emitted and the dialog
    // accepted.
    if (m_target) {
        try {
            if (mode() == QStringLiteral("kc")) {
                const Goods::Totals totals = Goods::totals(m_ctx.db(), where);
                // When the session hides stock prices, panel 4 is cleared rather than left showing
                // an old value.
                m_target->setStatusPanel(2, totals.quantity.toPlain());
                m_target->setStatusPanel(
                    4, m_ctx.session().showsStockPrices() ? totals.value.toPlain() : QString());
            }
        } catch (const DbError& e) {
            // Only the first line of the error text is shown, and the dialog stays open for
            // another try.
            m_ctx.prompt().warn(QString::fromUtf8(e.what()).section(u'\n', 0, 0), this);
            return;
        }
        const QString columns =
            mode() == QStringLiteral("kc") ? QStringLiteral("*") : Goods::GridColumns;
        // setList signals failure by returning false. The grid's lastError holds the message, and
        // the dialog stays open.
        if (!m_target->setList(m_ctx.db(), MasterLists::goods(m_ctx.db(), where, columns))) {
            m_ctx.prompt().warn(m_target->lastError(), this);
            return;
        }
    }
    emit queried();
    accept();
}
