#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace numbers {

std::string general(double value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

double roundToTenths(double value) {
  // nearbyint rounds half to even in the default rounding mode.
  return std::nearbyint(value * 10.0) / 10.0;
}

std::string truncated(float value) {
  // Out-of-range values saturate rather than overflow.
  constexpr auto kMax = static_cast<float>(std::numeric_limits<int>::max());
  constexpr auto kMin = static_cast<float>(std::numeric_limits<int>::min());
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
