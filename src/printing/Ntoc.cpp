#include "printing/Ntoc.h"

namespace Ntoc {

namespace {

// Read by position: digit names 0-9, an unused filler, 分 角, then the units of the integer
// digits counted from the units digit.
const QString& symbols()
{
    static const QString s = QStringLiteral("零壹贰叁肆伍陆柒捌玖◇分角圆拾佰仟万拾佰仟亿拾佰仟万");
    return s;
}

QChar symbol(int position) { return symbols().at(position - 1); } // 1-based as in the table

} // namespace

bool inRange(Decimal4 amount)
{
    return amount.abs().round2().raw() <= MaxRaw;
}

QString capitals(Decimal4 amount)
{
    const Decimal4 x = amount.abs();
    const Decimal4 rounded = x.round2();
    if (rounded.raw() > MaxRaw)
        return {};
    // An amount that rounds to no cent reads 零 rather than a bare 整.
    if (rounded.isZero())
        return QStringLiteral("零");

    const QString t = rounded.toFixed2();
    const int len = t.size();
    const bool small = x < Decimal4::fromInt(1);

    QString integer;
    bool prevZero = small;
    for (int i = 1; i <= len - 3; ++i) {
        const int d = t.at(len - 3 - i).digitValue();
        const bool groupUnit = i == 1 || i == 5 || i == 9;
        QString piece;
        if (!(d == 0 && (prevZero || groupUnit)))
            piece += symbol(d + 1);
        if (d != 0 || (groupUnit && !(i == 1 && small)))
            piece += symbol(i + 13);
        integer.prepend(piece);
        prevZero = d == 0;
    }
    // 亿 already closes the 万 group below it: 壹亿圆, not 壹亿万圆.
    integer.replace(QStringLiteral("亿万"), QStringLiteral("亿"));

    const int h = t.at(len - 1).digitValue();
    const int g = t.at(len - 2).digitValue();
    QString decimals;
    if (h != 0)
        decimals = QString(symbol(h + 1)) + symbol(12);
    else
        decimals = QStringLiteral("整");
    if (g != 0)
        decimals.prepend(QString(symbol(g + 1)) + symbol(13));
    else if (h != 0 && !small)
        decimals.prepend(symbol(1));
    return integer + decimals;
}

QString signedCapitals(Decimal4 amount)
{
    const QString text = capitals(amount);
    if (text.isEmpty() || !amount.isNegative() || amount.round2().isZero())
        return text;
    return QStringLiteral("负") + text;
}

Outcome convertTyped(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("小写金额不可为空！"), QStringLiteral("amount"));
    const std::optional<Decimal4> amount = Decimal4::parseRound2(typed);
    if (!amount)
        return Outcome::refused(QStringLiteral("小写金额不是有效的数字！"), QStringLiteral("amount"));
    if (!inRange(*amount))
        return Outcome::refused(QStringLiteral("小写金额不可大于9999999999999.99！"),
                                QStringLiteral("amount"));
    return Outcome::done(signedCapitals(*amount));
}

} // namespace Ntoc
