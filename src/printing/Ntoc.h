#pragma once

#include "core/Decimal4.h"

#include "core/Outcome.h"

#include <QString>

// Money amounts in Chinese capital numerals (人民币大写), as printed documents and vouchers
// state them a second time.
namespace Ntoc {

// Largest amount the unit table covers (thirteen integer digits).
inline constexpr qint64 MaxRaw = 10'000'000'000'000LL * Decimal4::Scale - 100; // 9999999999999.99

// True when the amount, rounded to cents, has at most thirteen integer digits.
bool inRange(Decimal4 amount);

// The capitals of |amount| rounded to cents: 105.5 -> 壹佰零伍圆伍角整, 0 -> 零.
// Returns an empty text for an amount beyond the unit table.
QString capitals(Decimal4 amount);

// What the conversion window shows: a negative amount reads "负" + the capitals of |amount|.
QString signedCapitals(Decimal4 amount);

// The conversion window's and the CLI's "转换" of a typed amount: the text is rounded to cents
// as typed; an empty, non-numeric or too large amount is refused with its message. The
// capitals come back in Outcome::detail.
Outcome convertTyped(const QString& typed);

} // namespace Ntoc

// The historical name of the conversion, kept for the print code that calls it by that name.
inline QString ntoc(Decimal4 amount) { return Ntoc::capitals(amount); }
