#pragma once

#include <concepts>
#include <limits>

namespace platform {

// a + b, held at the type's limit instead of wrapping: a balance at its largest stays there
// rather than turning negative.
template <std::integral T>
constexpr T saturatingAdd(T a, T b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) {
    return sum;
  }
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace platform
