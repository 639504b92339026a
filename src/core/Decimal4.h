#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// A fixed-point value with four decimals: the one type for quantities, prices and amounts.
// Stored as a signed count of ten-thousandths, exactly as the database keeps number fields.
class Decimal4
{
public:
    static constexpr qint64 Scale = 10000;

    // Thrown on overflow and division by zero; domain operations turn it into a message.
    class RangeError : public std::range_error
    {
    public:
        using std::range_error::range_error;
    };

    constexpr Decimal4() = default;
    static constexpr Decimal4 fromRaw(qint64 raw)
    {
        Decimal4 d;
        d.m_raw = raw;
        return d;
    }
    static Decimal4 fromInt(qint64 units);

    // Exact parse of "-12.5", "3", ".5", "7."; more than four decimals round half-to-even.
    // Surrounding spaces are ignored. Empty text, stray characters or a value out of range fail.
    static std::optional<Decimal4> parse(QStringView text, QString* error = nullptr);
    static std::optional<Decimal4> parse(const char* text, QString* error = nullptr)
    {
        return parse(QString::fromUtf8(text), error);
    }
    // For constants in code and tests: the text must be a valid number.
    static Decimal4 of(const char* text)
    {
        const auto d = parse(text);
        if (!d)
            throw RangeError(text);
        return *d;
    }
    // Parses and rounds the typed text itself to two decimals, half away from zero (1.005 -> 1.01).
    static std::optional<Decimal4> parseRound2(QStringView text, QString* error = nullptr);
    // Parse that treats anything unparsable as zero: for values the program wrote itself.
    static Decimal4 parseOrZero(QStringView text);

    constexpr qint64 raw() const { return m_raw; }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }
    constexpr int sign() const { return (m_raw > 0) - (m_raw < 0); }

    Decimal4 operator+(Decimal4 o) const;
    Decimal4 operator-(Decimal4 o) const;
    Decimal4 operator-() const;
    Decimal4 operator*(Decimal4 o) const; // rounded to four decimals, half-to-even
    Decimal4 operator/(Decimal4 o) const; // rounded to four decimals, half-to-even
    Decimal4& operator+=(Decimal4 o) { return *this = *this + o; }
    Decimal4& operator-=(Decimal4 o) { return *this = *this - o; }
    Decimal4 abs() const { return m_raw < 0 ? -*this : *this; }

    // Two decimals, half away from zero: the "0.00" rule.
    Decimal4 round2() const;

    QString toFixed2() const;  // "0.00" form of round2()
    QString toPlain() const;   // shortest plain form: 1234.5, 0, -3
    QString toFixed4() const;  // all four decimals

    friend constexpr bool operator==(Decimal4 a, Decimal4 b) { return a.m_raw == b.m_raw; }
    friend constexpr std::strong_ordering operator<=>(Decimal4 a, Decimal4 b)
    {
        return a.m_raw <=> b.m_raw;
    }

private:
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Decimal4)
