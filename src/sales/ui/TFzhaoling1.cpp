/*
 * Change calculator: editing either the amount due or the amount handed over recomputes a
 * read-only change box as handed minus due, shown to two places. Both inputs accept negatives, so
 * a lone minus sign (the first keystroke of a negative number) is handled before any parsing.
 */
#include "sales/ui/TFzhaoling1.h"

#include "widgets/AppContext.h"
#include "widgets/KeyNav.h"
#include "widgets/NumberEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

TFzhaoling1::TFzhaoling1(AppContext&, QWidget* parent) : QWidget(parent)
{
    setObjectName("TFzhaoling1");
    setWindowTitle(QStringLiteral("计算零钱"));
    m_due = new NumberEdit(this);
    m_due->setObjectName("Edit1");
    m_due->setAllowNegative(true);
    m_handed = new NumberEdit(this);
    m_handed->setObjectName("Edit2");
    m_handed->setAllowNegative(true);
    m_change = new QLineEdit(QStringLiteral("0"), this);
    m_change->setObjectName("Edit3");
    m_change->setReadOnly(true);
    // NoFocus keeps Tab and the key chain on the two inputs only.
    m_change->setFocusPolicy(Qt::NoFocus);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("应付/应收"), m_due);
    form->addRow(QStringLiteral("实付/实收"), m_handed);
    form->addRow(QStringLiteral("找零金额"), m_change);
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName("close");
    closeButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(300, 160);

    // Inside an MDI frame the subwindow is what must close; standalone, the widget closes itself.
    // Both the button and Esc use this.
    auto closeWindow = [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    };
    connect(closeButton, &QPushButton::clicked, this, closeWindow);
    connect(m_due, &QLineEdit::textChanged, this, &TFzhaoling1::dueChanged);
    connect(m_handed, &QLineEdit::textChanged, this, &TFzhaoling1::handedChanged);

    auto* keys = new KeyNav(this);
    keys->setChain({m_due, m_handed});
    keys->onEscape(closeWindow);
}

void TFzhaoling1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_due->setFocus();
}

void TFzhaoling1::showChange()
{
    // Empty or unparseable text counts as zero; for example, due 37.5 with nothing handed yet
    // shows -37.50.
    const Decimal4 due = Decimal4::parseOrZero(m_due->text());
    const Decimal4 handed = Decimal4::parseOrZero(m_handed->text());
    m_change->setText((handed - due).toFixed2());
}

void TFzhaoling1::dueChanged()
{
    // A due amount just begun with "-" owes nothing yet: everything handed over comes back.
    if (m_due->text() == u"-")
        m_change->setText(m_handed->text());
    else
        showChange();
}

void TFzhaoling1::handedChanged()
{
    // A handed amount that is only "-" shows change 0 until a digit follows.
    if (m_handed->text() == u"-")
        m_change->setText(QStringLiteral("0"));
    else
        showChange();
}
