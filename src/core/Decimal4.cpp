/*
 * Implements Decimal4's arithmetic, parsing and formatting on its raw count of ten-thousandths.
 * Results are computed in 128-bit integers and narrowed by checked, so an overflow throws
 * RangeError instead of wrapping. Multiplication and division round through divHalfEven, and both
 * parse entry points share parseImpl, differing only in how dropped digits round.
 */
#include "core/Decimal4.h"

#include <limits>

namespace {

using i128 = __int128;

const char* const kNotANumber = "不是有效的数字";
const char* const kOutOfRange = "数值超出范围";

qint64 checked(i128 v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw Decimal4::RangeError(kOutOfRange);
    return static_cast<qint64>(v);
}

// Divides and rounds half-to-even.
i128 divHalfEven(i128 num, i128 den)
{
    if (den == 0)
        throw Decimal4::RangeError("除数为零");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // For example, 25/10 gives q 2 and r 5; twice equals den and q is even, so it stays 2. Then
    // 35/10 gives 4, and -25/10 gives -2.
    i128 q = num / den;
    i128 r = num % den; // same sign as num
    const i128 twice = (r < 0 ? -r : r) * 2;
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += (num < 0) ? -1 : 1;
    return q;
}

enum class Rounding { HalfEven4, HalfAway2 };

std::optional<Decimal4> parseImpl(QStringView text, Rounding mode, QString* error)
{
    auto fail = [error](const char* msg) -> std::optional<Decimal4> {
        if (error)
            *error = QString::fromUtf8(msg);
        return std::nullopt;
    };
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    i128 intPart = 0;
    int intDigits = 0;
    // Only ASCII digits count, since isDigit alone accepts other scripts' digits. An integer part
    // above qint64's maximum is refused here, and checked later catches the overflow from
    // multiplying by Scale.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        intPart = intPart * 10 + (t[i].unicode() - '0');
        if (intPart > i128(std::numeric_limits<qint64>::max()))
            return fail(kOutOfRange);
        ++intDigits;
        ++i;
    }
    // Fraction digits kept: enough to round exactly (the first dropped digit and a sticky flag).
    i128 frac = 0;
    int fracDigits = 0;
    bool sticky = false;
    int nextDigit = -1;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            const int d = t[i].unicode() - '0';
            // For example, in "1.23456" frac keeps 1234, nextDigit is 5 and the 6 sets sticky.
            // HalfEven4 then rounds raw 11234 up to 11235.
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (nextDigit < 0) {
                nextDigit = d;
            } else if (d != 0) {
                sticky = true;
            }
            ++i;
        }
    } else if (intDigits == 0) {
        return fail(kNotANumber);
    }
    // Trailing characters fail, and so does a lone "." or "-."; "7." and ".5" pass.
    if (i != t.size() || (intDigits == 0 && fracDigits == 0 && nextDigit < 0))
        return fail(kNotANumber);
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    i128 raw = intPart * Decimal4::Scale + frac; // magnitude, four decimals
    if (mode == Rounding::HalfEven4) {
        // raw is still the magnitude, so its parity is that of the last kept digit: "0.00005" has
        // raw 0, which is even, so it stays 0.
        if (nextDigit > 5 || (nextDigit == 5 && (sticky || raw % 2 != 0)))
            ++raw;
    } else {
        // Round the magnitude to two decimals, half away from zero.
        const i128 lower = raw % 100;
        raw -= lower;
        const bool halfOrMore = lower >= 50;
        if (halfOrMore)
            raw += 100;
    }
    if (negative)
        raw = -raw;
    try {
        return Decimal4::fromRaw(checked(raw));
    } catch (const Decimal4::RangeError&) {
        return fail(kOutOfRange);
    }
}

QString formatRaw(qint64 raw, int decimals, bool trimZeros)
{
    const bool neg = raw < 0;
    // Unsigned negation keeps the magnitude of qint64's minimum, which has no positive qint64.
    const quint64 mag = neg ? quint64(0) - quint64(raw) : quint64(raw);
    const quint64 whole = mag / Decimal4::Scale;
    quint64 frac = mag % Decimal4::Scale;
    QString fracText = QString::number(frac).rightJustified(4, u'0').left(decimals);
    if (trimZeros) {
        while (!fracText.isEmpty() && fracText.endsWith(u'0'))
            fracText.chop(1);
    }
    QString s = QString::number(whole);
    if (!fracText.isEmpty())
        s += u'.' + fracText;
    // The minus sign is dropped when every shown digit is zero.
    if (neg && (whole != 0 || fracText.toULongLong() != 0))
        s.prepend(u'-');
    return s;
}

} // namespace

Decimal4 Decimal4::fromInt(qint64 units)
{
    return fromRaw(checked(i128(units) * Scale));
}

std::optional<Decimal4> Decimal4::parse(QStringView text, QString* error)
{
    return parseImpl(text, Rounding::HalfEven4, error);
}

std::optional<Decimal4> Decimal4::parseRound2(QStringView text, QString* error)
{
    return parseImpl(text, Rounding::HalfAway2, error);
}

Decimal4 Decimal4::parseOrZero(QStringView text)
{
    return parse(text).value_or(Decimal4{});
}

Decimal4 Decimal4::operator+(Decimal4 o) const { return fromRaw(checked(i128(m_raw) + o.m_raw)); }
Decimal4 Decimal4::operator-(Decimal4 o) const { return fromRaw(checked(i128(m_raw) - o.m_raw)); }
Decimal4 Decimal4::operator-() const { return fromRaw(checked(-i128(m_raw))); }

Decimal4 Decimal4::operator*(Decimal4 o) const
{
    // For example, 1.5 * 1.5 is 15000 * 15000 = 225000000; divided by Scale that is 22500, or
    // 2.25.
    return fromRaw(checked(divHalfEven(i128(m_raw) * o.m_raw, Scale)));
}

Decimal4 Decimal4::operator/(Decimal4 o) const
{
    // The dividend is scaled first so the quotient keeps four decimals. For example, 1 / 3 is
    // 100000000 / 30000 = 3333.33, which rounds to 3333, or 0.3333.
    return fromRaw(checked(divHalfEven(i128(m_raw) * Scale, o.m_raw)));
}

Decimal4 Decimal4::round2() const
{
    // For example, raw -12350 gives rem -50 and r -12300, then 100 more is taken off for -12400.
    // So -1.235 becomes -1.24, just as 1.235 becomes 1.24.
    const qint64 rem = m_raw % 100; // same sign as m_raw
    qint64 r = m_raw - rem;
    if (rem >= 50)
        r += 100;
    else if (rem <= -50)
        r -= 100;
    return fromRaw(r);
}

// round2 leaves zeros in the last two raw digits, so cutting to two decimals drops nothing.
QString Decimal4::toFixed2() const { return formatRaw(round2().m_raw, 2, false); }
QString Decimal4::toPlain() const { return formatRaw(m_raw, 4, true); }
QString Decimal4::toFixed4() const { return formatRaw(m_raw, 4, false); }
