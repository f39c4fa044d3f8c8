#pragma once

#include <string>

// How the game writes numbers into labels.
namespace numbers {

// The shortest text that reads back as `value`, with no trailing zeros ("3", "0.2", "-1.5").
std::string general(double value);
// `value` rounded to one decimal place, an exact tie going to the even digit (0.25 -> 0.2).
double roundToTenths(double value);
// `value` truncated toward zero to a 32-bit integer, as plain decimal text.
std::string truncated(float value);

}  // namespace numbers
