#include "platform/random.h"

namespace platform {

int Random::range(int low, int highExclusive) {
  if (highExclusive <= low) {
    return low;
  }
  // Multiply-shift rather than std::uniform_int_distribution so a seed gives the same
  // draws with every standard library.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(highExclusive) - low);
  const std::uint64_t draw = generator_() >> 32U;
  return low + static_cast<int>((draw * span) >> 32U);
}

float Random::value() {
  // 24 random bits give every float step of [0, 1] with 1 included.
  const std::uint64_t bits = generator_() >> 40U;
  return static_cast<float>(bits) / static_cast<float>((1U << 24U) - 1U);
}

float Random::range(float low, float high) { return low + (high - low) * value(); }

}  // namespace platform
