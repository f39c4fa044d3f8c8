/*
 * Reads hex colour text into float channels and blends colours; text of any other form gives
 * nullopt, never a partly read colour.
 */
#include "platform/colour.h"

#include <charconv>

namespace platform {

std::optional<Colour> parseHtmlColour(std::string_view text) {
  if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) {
    return std::nullopt;
  }
  // "#RRGGBB" fills only three channels, so alpha keeps its 1.
  float channels[4] = {1.0F, 1.0F, 1.0F, 1.0F};
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const char* first = text.data() + 1 + i * 2;
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
    // from_chars accepts "1G" as 1 without an error; only the pointer shows that a digit was left
    // over.
    if (ec != std::errc() || ptr != first + 2) {
      return std::nullopt;
    }
    channels[i] = static_cast<float>(value) / 255.0F;
  }
  return Colour{channels[0], channels[1], channels[2], channels[3]};
}

Colour lerp(const Colour& a, const Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace platform
