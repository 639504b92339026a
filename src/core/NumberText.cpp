/*
 * Normalises what the operator types into a number box and turns it into a value: accept() maps
 * full-width characters to ASCII and checks the shape of the text, and value() reads only text
 * that accept() passed.
 */
#include "core/NumberText.h"

namespace NumberText
{

std::optional<QString> accept(const QString& text, bool allowNegative)
{
    QString t = text;
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u'0' + (u - 0xFF10));
        else if (u == 0xFF0E || u == 0x3002)
            c = u'.';
        else if (u == 0xFF0D)
            c = u'-';
    }
    // A leading '-' is skipped only where negatives are allowed; otherwise it reaches the refusal
    // branch below.
    qsizetype i = allowNegative && t.startsWith(u'-') ? 1 : 0;
    bool dot = false;
    int wholeDigits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'.') {
            if (dot)
                return std::nullopt;
            dot = true;
        } else if (c >= u'0' && c <= u'9') {
            // Only digits before the point count toward the limit, so "123456789012.99" passes and
            // "1234567890123" is refused.
            if (!dot)
                ++wholeDigits;
        } else {
            return std::nullopt;
        }
    }
    // Twelve whole digits keep any value far inside the range of Decimal4 (and of its products).
    if (wholeDigits > 12)
        return std::nullopt;
    return t;
}

std::optional<Decimal4> value(const QString& text, bool allowNegative)
{
    const auto t = accept(text, allowNegative);
    if (!t)
        return std::nullopt;
    // Partial forms with no digit read as zero rather than reaching parseRound2; "7." still goes
    // on to it.
    if (t->isEmpty() || *t == u"-" || *t == u"." || *t == u"-.")
        return Decimal4{};
    return Decimal4::parseRound2(*t);
}

} // namespace NumberText
