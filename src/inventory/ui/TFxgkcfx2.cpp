/*
 * Converts a quantity of the stock list's current goods into a target goods item. setCurrent fills
 * the four read-only current boxes and keeps the row id for confirm. The target is typed into the
 * code box, where each change triggers a lookup while the "sao" property is "sao", or it is chosen
 * through the picker, opened by the button, a double click in the code box, or Enter when no name
 * was found. Every change to base or quantity recomputes the read-only total. confirm leaves all
 * checks to Inventory::convert; on success it emits converted and accepts, and on refusal it shows
 * the message and either closes or focuses the box the outcome names.
 */
#include "inventory/ui/TFxgkcfx2.h"

#include "inventory/StockList.h"
#include "masterdata/ui/PickerGoods.h"
#include "widgets/AppContext.h"
#include "widgets/KeyNav.h"
#include "widgets/NumberEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFxgkcfx2::TFxgkcfx2(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName("TFxgkcfx2");
    setWindowTitle(QStringLiteral("同一商品不同单位换算"));
    // The code box looks goods up only while this property holds "sao"; it is set here, so lookups
    // run from the start.
    setProperty("sao", QStringLiteral("sao"));

    // Every box gets an object name, so box() can find it and a refusal's field can name it for
    // focus.
    auto readOnly = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        return e;
    };
    auto* current = new QGroupBox(QStringLiteral("当前商品"), this);
    auto* cg = new QGridLayout(current);
    const QList<QPair<const char*, QString>> currentBoxes{
        {"Edit1", "编码"}, {"Edit2", "计量单位"}, {"Edit3", "商品名称"}, {"Edit4", "库存数量"}};
    QList<QWidget*> currentEdits;
    for (int i = 0; i < currentBoxes.size(); ++i) {
        QLineEdit* e = readOnly(currentBoxes.at(i).first);
        // The helper parents the box to the dialog; it is moved into the group box it is laid out
        // in.
        e->setParent(current);
        cg->addWidget(new QLabel(currentBoxes.at(i).second, current), i, 0);
        cg->addWidget(e, i, 1);
        currentEdits << e;
    }

    auto* target = new QGroupBox(QStringLiteral("换算商品"), this);
    auto* tg = new QGridLayout(target);
    m_code = new QLineEdit(target);
    m_code->setObjectName("Edit5");
    auto* pick = new QPushButton(QStringLiteral("选择商品"), target);
    pick->setObjectName("pickButton");
    pick->setAutoDefault(false);
    pick->setFocusPolicy(Qt::NoFocus);
    m_name = readOnly("Edit6");
    m_unit = readOnly("Edit7");
    m_base = new NumberEdit(target);
    m_base->setObjectName("Edit8");
    m_base->setFixed2OnLeave(true);
    m_quantity = new NumberEdit(target);
    m_quantity->setObjectName("Edit9");
    m_quantity->setFixed2OnLeave(true);
    m_total = readOnly("Edit10");
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code);
    codeRow->addWidget(pick);
    tg->addWidget(new QLabel(QStringLiteral("编码"), target), 0, 0);
    tg->addLayout(codeRow, 0, 1);
    const QList<QPair<QString, QWidget*>> rows{{"商品名称", m_name},
                                               {"计量单位", m_unit},
                                               {"换算基数", m_base},
                                               {"换算数量", m_quantity},
                                               {"完成总量", m_total}};
    for (int i = 0; i < rows.size(); ++i) {
        // The name, unit and total boxes come from the helper parented to the dialog, and base and
        // quantity are already in target; each ends up a child of the group it sits in.
        rows.at(i).second->setParent(target);
        tg->addWidget(new QLabel(rows.at(i).first, target), i + 1, 0);
        tg->addWidget(rows.at(i).second, i + 1, 1);
    }

    auto* ok = new QPushButton(QStringLiteral("确定换算"), this);
    ok->setObjectName("okButton");
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("cancelButton");
    for (QPushButton* b : {ok, cancel}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(ok, &QPushButton::clicked, this, &TFxgkcfx2::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pick, &QPushButton::clicked, this, &TFxgkcfx2::pickTarget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(current);
    layout->addWidget(target);
    layout->addLayout(buttons);

    // The starting zeros are set before textChanged is connected, so they trigger neither a lookup
    // nor updateTotal.
    m_base->setText(QStringLiteral("0"));
    m_quantity->setText(QStringLiteral("0"));
    m_total->setText(QStringLiteral("0"));
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString& code) {
        if (looking())
            lookUp(code);
    });
    connect(m_base, &QLineEdit::textChanged, this, &TFxgkcfx2::updateTotal);
    connect(m_quantity, &QLineEdit::textChanged, this, &TFxgkcfx2::updateTotal);
    // The filter catches a double click in the code box and opens the picker.
    m_code->installEventFilter(this);

    auto* keys = new KeyNav(this); // Esc cancels
    // An empty name means the code matched nothing, or the lookup failed, so Enter opens the
    // picker instead of moving on to the base.
    keys->onEnter(m_code, [this] {
        if (m_name->text().isEmpty())
            pickTarget();
        else
            m_base->setFocus();
    });
    keys->onEnter(m_base, [this] { m_quantity->setFocus(); });
    keys->onEnter(m_quantity, [this] { confirm(); });
    keys->onEnter(m_total, [this] { confirm(); });
    // Enter in any of the current boxes sends focus back to the code box.
    for (QWidget* e : currentEdits)
        keys->onEnter(e, [this] { m_code->setFocus(); });
    keys->onEnter(m_name, [this] { m_base->setFocus(); });
    keys->onEnter(m_unit, [this] { m_base->setFocus(); });
    m_code->setFocus();
}

// Finds a line edit by object name among the dialog's descendants; it is null when no box has that
// name, which confirm checks before focusing.
QLineEdit* TFxgkcfx2::box(const QString& name) const { return findChild<QLineEdit*>(name); }

void TFxgkcfx2::setCurrent(qint64 id, const QString& txm, const QString& dw, const QString& ppgg, const QString& kcsl)
{
    m_currentId = id;
    box("Edit1")->setText(txm);
    box("Edit2")->setText(dw);
    box("Edit3")->setText(ppgg);
    box("Edit4")->setText(kcsl);
}

bool TFxgkcfx2::looking() const { return property("sao").toString() == u"sao"; }

void TFxgkcfx2::lookUp(const QString& code)
{
    // A database error is only logged and is treated as no match, so name and unit are cleared
    // just as for an unknown code.
    std::optional<Inventory::GoodsRef> g;
    try {
        g = Inventory::goodsByCode(m_ctx.db(), code);
    } catch (const DbError& e) {
        qWarning("code look-up: %s", e.what());
    }
    m_name->setText(g ? g->ppgg : QString());
    m_unit->setText(g ? g->dw : QString());
}

void TFxgkcfx2::pickTarget()
{
    TFsp3::pickInto(m_ctx, this, QStringLiteral("选择商品"), QStringLiteral("kchs"));
    // Focus returns to the code box after the picker, ready for Enter to move on to the base.
    m_code->setFocus();
}

bool TFxgkcfx2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code && event->type() == QEvent::MouseButtonDblClick) {
        pickTarget();
        // Returning true consumes the double click, so the line edit does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFxgkcfx2::updateTotal()
{
    try {
        // The total is base × quantity rounded to two places; for example 2.5 × 3 shows "7.50".
        m_total->setText((m_base->value() * m_quantity->value()).round2().toFixed2());
    } catch (const Decimal4::RangeError&) {
        m_total->setText(QStringLiteral("0")); // beyond any stock; 确定换算 refuses it
    }
}

void TFxgkcfx2::confirm()
{
    m_base->normalize();
    m_quantity->normalize();
    Inventory::Conversion c;
    c.fromId = m_currentId;
    c.txm = m_code->text();
    c.ppgg = m_name->text();
    c.dw = m_unit->text();
    c.base = m_base->value();
    c.quantity = m_quantity->value();
    // The dialog checks nothing itself; convert decides and names in r.field the box to fix.
    const Outcome r = Inventory::convert(m_ctx.db(), m_ctx.session(), c);
    if (!r.ok) {
        m_ctx.prompt().info(r.message, this);
        // A field of "close" means the conversion cannot go on, so the dialog is rejected; any
        // other name is looked up as a box and focused when it exists.
        if (r.field == u"close")
            reject();
        else if (QLineEdit* e = box(r.field))
            e->setFocus();
        return;
    }
    // The signal goes out before accept, carrying the condition that lists the target.
    emit converted(Inventory::targetFilter(c));
    accept();
}
