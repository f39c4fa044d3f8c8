#pragma once

#include <string>

namespace platform {
class Engine;
}  // namespace platform

// How the game writes numbers into labels. Fractions use the user's decimal separator.
namespace numbers {

// The decimal separator of the user's locale, from the engine's system services ('.' without).
char decimalSeparator(const platform::Engine& engine);
// The shortest text that reads back as `value`, with no trailing zeros ("3", "0.2", "-1.5"),
// with `separator` before the fraction ("0,2").
std::string general(double value, char separator);
// `value` with up to seven significant digits and no trailing zeros ("2.5", "1234.568").
std::string sevenDigits(float value, char separator);
// `value` rounded to one decimal place, an exact tie going to the even digit (0.25 -> 0.2).
double roundToTenths(double value);
// `value` truncated toward zero to a 32-bit integer, as plain decimal text.
std::string truncated(float value);

}  // namespace numbers
