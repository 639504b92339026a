#include "widgets/NumberEdit.h"

#include "core/NumberText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace {

// The number boxes' rule (NumberText::accept); partial forms ("", "-", ".", "7.") are
// acceptable while typing, leaving the box tidies them.
class NumberValidator : public QValidator
{
public:
    NumberValidator(const bool& allowNegative, QObject* parent)
        : QValidator(parent), m_allowNegative(allowNegative)
    {
    }

    State validate(QString& input, int&) const override
    {
        const auto accepted = NumberText::accept(input, m_allowNegative);
        if (!accepted)
            return Invalid;
        input = *accepted;
        return Acceptable;
    }

private:
    const bool& m_allowNegative;
};

int decimalsOf(const QString& text)
{
    const int dot = text.indexOf(u'.');
    return dot < 0 ? 0 : int(text.size()) - dot - 1;
}

} // namespace

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new NumberValidator(m_allowNegative, this));
    setText(QStringLiteral("0"));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, &NumberEdit::onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &NumberEdit::onTextEdited);
}

void NumberEdit::setAllowNegative(bool allow)
{
    m_allowNegative = allow;
    if (!allow && text().startsWith(u'-'))
        setText(text().mid(1));
}

Decimal4 NumberEdit::value() const
{
    return Decimal4::parseRound2(text()).value_or(Decimal4{});
}

void NumberEdit::setValue(Decimal4 v)
{
    setText(v.toPlain());
}

void NumberEdit::normalize()
{
    const QString t = text();
    QString tidy = t;
    if (t == u"-" || t == u"." || t == u"-.") {
        tidy = QStringLiteral("0");
    } else if (decimalsOf(t) > 2) {
        const Decimal4 v = Decimal4::parseRound2(t).value_or(Decimal4{});
        tidy = m_fixed2 ? v.toFixed2() : v.toPlain();
    }
    if (tidy != t)
        setText(tidy);
}

void NumberEdit::focusOutEvent(QFocusEvent* e)
{
    // A context menu or a switch to another program is not leaving the box.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        normalize();
    QLineEdit::focusOutEvent(e);
}

void NumberEdit::keyPressEvent(QKeyEvent* e)
{
    // A digit or minus typed after the lone "0" replaces it ("7", not "07"); a point extends it.
    const QString typed = e->text();
    if (text() == u"0" && !hasSelectedText() && typed.size() == 1
        && ((typed[0] >= u'1' && typed[0] <= u'9') || typed[0] == u'0' || typed[0] == u'-'))
        selectAll();
    QLineEdit::keyPressEvent(e);
}

void NumberEdit::onTextChanged(const QString& text)
{
    if (!text.isEmpty())
        return;
    setText(QStringLiteral("0"));
    // Selected, so the next digit replaces the zero instead of following it.
    if (hasFocus())
        selectAll();
}

void NumberEdit::onTextEdited(const QString&)
{
    emit valueEdited();
}
