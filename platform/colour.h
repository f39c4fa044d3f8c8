#pragma once

#include <optional>
#include <string_view>

namespace platform {

// A colour of four channels in [0, 1].
struct Colour {
  float r = 1.0F;
  float g = 1.0F;
  float b = 1.0F;
  float a = 1.0F;
  friend bool operator==(const Colour&, const Colour&) = default;

  static constexpr Colour white() { return {1, 1, 1, 1}; }
  static constexpr Colour black() { return {0, 0, 0, 1}; }
};

// Parses an HTML hex colour "#RRGGBB" or "#RRGGBBAA" (each byte / 255; alpha 1 when absent).
std::optional<Colour> parseHtmlColour(std::string_view text);
// The blend a + (b - a) * t, channel by channel.
Colour lerp(const Colour& a, const Colour& b, float t);

}  // namespace platform
