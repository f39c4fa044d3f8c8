#pragma once

// <algorithm>, with the few range algorithms the game uses for a standard library without them
// (libc++ before 15, as in the web toolchain).
#include <algorithm>
#include <iterator>

#if !defined(__cpp_lib_ranges)
namespace std::ranges {

template <class Range, class Predicate>
constexpr bool all_of(Range&& range, Predicate predicate) {
  return std::all_of(std::begin(range), std::end(range), predicate);
}

template <class Range, class Predicate>
constexpr bool any_of(Range&& range, Predicate predicate) {
  return std::any_of(std::begin(range), std::end(range), predicate);
}

template <class Range, class Value>
constexpr void replace(Range&& range, const Value& from, const Value& to) {
  std::replace(std::begin(range), std::end(range), from, to);
}

template <class Range, class Predicate, class Value>
constexpr void replace_if(Range&& range, Predicate predicate, const Value& to) {
  std::replace_if(std::begin(range), std::end(range), predicate, to);
}

}  // namespace std::ranges
#endif
