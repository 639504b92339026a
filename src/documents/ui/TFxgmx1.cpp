/*
 * Edits one document line in a modal dialog. Code, name and unit are read-only; price and quantity
 * are number edits, and the amount is recomputed from them whenever either text changes. Saving
 * normalizes both edits and passes the line id, quantity and price to changeLine. A refusal shows
 * its message and focuses the child named by the outcome; success closes the dialog with accept.
 * The line's kind decides whether the price can be edited.
 */
#include "documents/ui/TFxgmx1.h"

#include "widgets/AppContext.h"
#include "widgets/KeyNav.h"
#include "widgets/NumberEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFxgmx1::TFxgmx1(AppContext& ctx, const DocumentKind& kind, const DocumentLine& line, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_kind(kind), m_lineId(line.id)
{
    const DocumentKindUi& ui = DocumentKindUi::of(kind);
    setObjectName(ui.lineEditorWindow);
    setWindowTitle(ui.lineEditorCaption);

    auto readOnly = [this](const QString& name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    QLineEdit* txm = readOnly("txm", line.txm);
    QLineEdit* ppgg = readOnly("ppgg", line.ppgg);
    QLineEdit* dw = readOnly("dw", line.dw);
    m_jg = new NumberEdit(this);
    m_jg->setObjectName("jg");
    m_jg->setText(line.jg.toPlain());
    m_sl = new NumberEdit(this);
    m_sl->setObjectName("sl");
    // Only the quantity accepts negatives; the price edit keeps its default.
    m_sl->setAllowNegative(true);
    m_sl->setText(line.sl.toPlain());
    for (NumberEdit* e : {m_jg, m_sl})
        e->setFixed2OnLeave(true);
    // The amount first shows the stored value to two decimals and is replaced once either edit
    // changes.
    m_je = readOnly("je", line.je.toFixed2());

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编码"), txm);
    form->addRow(QStringLiteral("商品名称"), ppgg);
    form->addRow(QStringLiteral("单位"), dw);
    form->addRow(QStringLiteral("单价"), m_jg);
    auto* slRow = new QHBoxLayout;
    slRow->addWidget(m_sl);
    slRow->addWidget(new QLabel(ui.lineQuantityNote, this));
    form->addRow(QStringLiteral("数量"), slRow);
    form->addRow(QStringLiteral("金额"), m_je);

    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName("save");
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName("close");
    for (QPushButton* b : {saveButton, closeButton})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_jg, &QLineEdit::textChanged, this, &TFxgmx1::updateAmount);
    connect(m_sl, &QLineEdit::textChanged, this, &TFxgmx1::updateAmount);
    connect(saveButton, &QPushButton::clicked, this, &TFxgmx1::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* keys = new KeyNav(this);
    keys->setChain({txm, ppgg, dw, m_jg, m_sl, m_je});
    // Movement lines keep their stock price, so their editor goes straight to the quantity.
    NumberEdit* firstEditable = kind.linePriceEditable ? m_jg : m_sl;
    // Enter on any read-only field jumps to the first editable one.
    for (QWidget* w : {txm, ppgg, dw})
        keys->onEnter(w, [firstEditable] { firstEditable->setFocus(); });
    keys->onEnter(m_sl, [this] { save(); });
    keys->onEnter(m_je, [this] { save(); });
    keys->onEscape([this] { reject(); });
    // When the kind forbids price edits, the price is only shown; focus always starts on the
    // quantity.
    m_jg->setReadOnly(!kind.linePriceEditable);
    m_sl->setFocus();
}

void TFxgmx1::updateAmount()
{
    // Unparsable or empty text counts as 0. For example, sl "3" and jg "2.5" give "7.50".
    const Decimal4 sl = Decimal4::parseOrZero(m_sl->text());
    const Decimal4 jg = Decimal4::parseOrZero(m_jg->text());
    m_je->setText((sl * jg).toFixed2());
}

void TFxgmx1::save()
{
    // Both edits are normalized before their values are read, so the saved numbers are the ones
    // shown.
    m_jg->normalize();
    m_sl->normalize();
    const Outcome r = changeLine(m_ctx.db(), m_kind, m_lineId, m_sl->value(), m_jg->value());
    if (!r.ok) {
        m_ctx.prompt().info(r.message, this);
        // r.field names a child such as "jg" or "sl"; if no child matches, focus stays where it
        // was.
        if (auto* w = findChild<QWidget*>(r.field))
            w->setFocus();
        return;
    }
    accept();
}
