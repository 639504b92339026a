/*
 * A window that turns an amount typed in figures into capitals through Ntoc. The amount field
 * accepts only digits and one point, and an event filter rewrites it through Decimal4 when it
 * loses focus and converts on Enter. The 转换 button converts the same way, while Esc or 取消 close
 * the window, which deletes itself on close.
 */
#include "printing/ui/TFntoc1.h"

#include "printing/Ntoc.h"
#include "widgets/AppContext.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFntoc1::TFntoc1(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("TFntoc1");
    setWindowTitle(QStringLiteral("人民币大小写转换"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_amount = new QLineEdit(this);
    m_amount->setObjectName("amountEdit");
    // Digits and one decimal point; backspace needs no permission.
    m_amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9]*\\.?[0-9]*$")), m_amount));
    // The filter sees the field's events before the field does, which is how focus-out and Enter
    // are caught.
    m_amount->installEventFilter(this);

    m_capitals = new QLineEdit(this);
    m_capitals->setObjectName("capitalsEdit");
    m_capitals->setReadOnly(true);
    m_capitals->setMinimumWidth(360);

    m_convert = new QPushButton(QStringLiteral("转换"), this);
    m_convert->setObjectName("convertButton");
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName("cancelButton");
    m_convert->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_convert, &QPushButton::clicked, this, &TFntoc1::convert);
    connect(m_cancel, &QPushButton::clicked, this, &TFntoc1::closeWindow);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("金额小写"), m_amount);
    form->addRow(QStringLiteral("金额大写"), m_capitals);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_convert);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_amount->setText(QStringLiteral("0.00"));
    // Both fields start filled: the amount with "0.00" and the capitals with those of a default
    // Decimal4.
    m_capitals->setText(Ntoc::capitals(Decimal4{}));
}

void TFntoc1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_amount->setFocus();
    m_amount->selectAll();
}

void TFntoc1::convert()
{
    const Outcome r = Ntoc::convertTyped(m_amount->text());
    if (!r.ok) {
        m_ctx.prompt().info(r.message, this);
        m_amount->setFocus();
        return;
    }
    m_capitals->setText(r.detail);
}

void TFntoc1::closeWindow()
{
    // When the window is hosted in an MDI sub-window, the sub-window is closed rather than only
    // this widget.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TFntoc1::reformatAmount()
{
    const QString typed = m_amount->text();
    // A blank field becomes "0.00"; text that parseRound2 rejects is left as typed.
    if (typed.trimmed().isEmpty()) {
        m_amount->setText(QStringLiteral("0.00"));
        return;
    }
    if (const auto v = Decimal4::parseRound2(typed))
        m_amount->setText(v->toFixed2());
}

bool TFntoc1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_amount && event->type() == QEvent::FocusOut)
        reformatAmount();
    if (watched == m_amount && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            convert();
            // Consumed, so Enter goes no further than the conversion.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFntoc1::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the window the same way as 取消.
    if (event->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}
