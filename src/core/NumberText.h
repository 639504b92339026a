#pragma once

#include "core/Decimal4.h"

#include <QString>
#include <optional>

// What a number box (quantity, price, amount) lets the operator type, and the value it then
// holds. The boxes of the windows and the command-line tool read numbers through here.
namespace NumberText
{

// Full-width digits, point and minus (a Chinese input method) read as ASCII; then an optional
// leading '-' where negatives are allowed, digits and at most one '.', at most twelve whole
// digits. Partial forms ("", "-", ".", "7.") pass. The text in ASCII form, or nullopt when the
// box refuses it.
std::optional<QString> accept(const QString& text, bool allowNegative);

// The value of a box left with this text: "", "-" and "." are 0; more than two decimals are
// rounded to two, half away from zero, from the text itself. nullopt when accept() refuses it.
std::optional<Decimal4> value(const QString& text, bool allowNegative);

} // namespace NumberText
