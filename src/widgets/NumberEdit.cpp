#include "widgets/NumberEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace {

// Digits, at most one '.', and a leading '-' when negatives are allowed (full-width forms are
// turned into these). Partial forms ("",
// "-", ".", "7.") are acceptable while typing; leaving the box tidies them.
class NumberValidator : public QValidator
{
public:
    NumberValidator(const bool& allowNegative, QObject* parent)
        : QValidator(parent), m_allowNegative(allowNegative)
    {
    }

    State validate(QString& input, int&) const override
    {
        // A Chinese input method in full-width mode types "１２。５": read it as "12.5".
        for (QChar& c : input) {
            const char16_t u = c.unicode();
            if (u >= 0xFF10 && u <= 0xFF19)
                c = QChar(u'0' + (u - 0xFF10));
            else if (u == 0xFF0E || u == 0x3002)
                c = u'.';
            else if (u == 0xFF0D)
                c = u'-';
        }
        int i = 0;
        if (m_allowNegative && input.startsWith(u'-'))
            i = 1;
        bool dot = false;
        int wholeDigits = 0;
        for (; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c == u'.') {
                if (dot)
                    return Invalid;
                dot = true;
            } else if (c >= u'0' && c <= u'9') {
                if (!dot)
                    ++wholeDigits;
            } else {
                return Invalid;
            }
        }
        // Twelve whole digits keep any value far inside the range of Decimal4 (and of its products).
        return wholeDigits > 12 ? Invalid : Acceptable;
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
