/*
 * Turns numbers into label text: fractions are first written with a '.', which is then swapped for
 * the separator the caller passes in.
 */
#include "session/number_format.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/compat/algorithm.h"
#include "platform/compat/charconv.h"
#include "platform/engine.h"
#include "platform/system/system_services.h"

namespace numbers {
namespace {

// Both writers below use the C locale's '.'.
std::string separatedBy(std::string text, char separator) {
  std::ranges::replace(text, '.', separator);
  return text;
}

}  // namespace

char decimalSeparator(const platform::Engine& engine) {
  const auto* system = engine.subsystem<platform::SystemServices>();
  return system != nullptr ? system->decimalSeparator() : '.';
}

std::string general(double value, char separator) {
  char buffer[32];
  // `to_chars` writes no terminating zero, so the string is built from the range up to `end`.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? separatedBy(std::string(buffer, end), separator) : std::string("0");
}

std::string sevenDigits(float value, char separator) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return separatedBy(text, separator);
}

double roundToTenths(double value) {
  // nearbyint rounds half to even in the default rounding mode.
  return std::nearbyint(value * 10.0) / 10.0;
}

std::string truncated(float value) {
  // Out-of-range values saturate rather than overflow.
  constexpr auto kMax = static_cast<float>(std::numeric_limits<int>::max());
  // As a float the upper limit rounds up to 2147483648, one past the largest int, so `>=` is
  // needed to stop that value reaching the cast. The lower limit is exact.
  constexpr auto kMin = static_cast<float>(std::numeric_limits<int>::min());
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) {
    return "0";
  }
  if (value >= kMax) {
    return std::to_string(std::numeric_limits<int>::max());
  }
  if (value <= kMin) {
    return std::to_string(std::numeric_limits<int>::min());
  }
  return std::to_string(static_cast<int>(value));
}

}  // namespace numbers
