/*
 * Reads numbers strictly from text and words the errors for bad ones. The readers check the form
 * first and the range second, and throw an InputError that names the value and quotes the text
 * through inQuotes. Both ends of a range are allowed.
 */
#include "app/number_text.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "platform/compat/algorithm.h"
#include "platform/compat/charconv.h"

namespace app {
namespace {

// Longest text quoted whole in a message.
constexpr std::size_t kQuotedLength = 24;

// Whole bounds print exactly; the others use up to ten significant digits, so 1000000.0 appears as
// 1000000.
template <class Bound>
std::string shown(Bound bound) {
  if constexpr (std::is_integral_v<Bound>) {
    return std::to_string(bound);
  } else {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", bound);
    return buffer;
  }
}

template <class Bound>
[[noreturn]] void outOfRange(std::string_view text, Bound low, Bound high, std::string_view what) {
  // When the range starts at 0, "-5" gets this simpler message instead of both bounds.
  if (low == 0 && text.starts_with('-')) {
    throw InputError(std::string(what) + " must not be negative, not " + inQuotes(text));
  }
  throw InputError(std::string(what) + " must be from " + shown(low) + " to " + shown(high) +
                   ", not " + inQuotes(text));
}

template <class Whole>
Whole readWhole(std::string_view text, Whole low, Whole high, std::string_view what) {
  // One leading minus is set aside for the digit test. A lone "-" leaves nothing and is refused,
  // as are "+5" and "1.5".
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
    throw InputError(std::string(what) + " must be a whole number, not " + inQuotes(text));
  }
  // "007" is refused while "0" passes, being a single digit.
  if (digits.size() > 1 && digits.front() == '0') {
    throw InputError(std::string(what) + " must be written without leading zeros, not " +
                     inQuotes(text));
  }
  Whole value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no minus sign for an unsigned type, so a seed of "-5" fails here and is
  // reported as negative.
  if (error != std::errc() || value < low || value > high) {
    outOfRange(text, low, high, what);  // too far past the type's limits to read, or outside
  }
  return value;
}

}  // namespace

std::string inQuotes(std::string_view text) {
  std::string out = "'";
  // Text of up to 24 characters is kept whole; a longer one keeps its first 20, followed by dots.
  const std::size_t kept = text.size() > kQuotedLength ? kQuotedLength - 4 : text.size();
  for (const char c : text.substr(0, kept)) {
    out.push_back(c >= ' ' && c < 0x7F ? c : '?');
  }
  if (kept < text.size()) {
    out += "...";
  }
  out.push_back('\'');
  return out;
}

std::int64_t readWholeNumber(std::string_view text, std::int64_t low, std::int64_t high,
                             std::string_view what) {
  return readWhole(text, low, high, what);
}

std::uint64_t readSeed(std::string_view text) {
  return readWhole(text, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), "the seed");
}

double readNumber(std::string_view text, double low, double high, std::string_view what) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    outOfRange(text, low, high, what);  // past what a double holds, either way
  }
  // The end test refuses trailing text such as "1.5x". from_chars also accepts "inf" and "nan",
  // and a NaN would slip through the range test below because its comparisons are false.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    throw InputError(std::string(what) + " must be a number, not " + inQuotes(text));
  }
  if (value < low || value > high) {
    outOfRange(text, low, high, what);
  }
  return value;
}

float readFloat(std::string_view text, std::string_view what) {
  // Up to half a step past the largest float still rounds to it, so "3.4028235e+38" (how the
  // largest float prints) reads back; the halfway point itself would round to infinity.
  constexpr double kHalfStep = 0x1p103;
  // The halfway point is itself a double and readNumber allows its bounds, so the limit is the
  // next double towards zero.
  static const double kBound =
      std::nextafter(double{std::numeric_limits<float>::max()} + kHalfStep, 0.0);
  return static_cast<float>(readNumber(text, -kBound, kBound, what));
}

}  // namespace app
