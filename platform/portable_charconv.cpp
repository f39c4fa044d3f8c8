/*
 * Converts float and double to and from text with the C library, returning the result types of
 * std::to_chars and std::from_chars. Writing finds the fewest digits that read back as the same
 * value, lays them out in fixed and scientific form and keeps the shorter. Reading first measures
 * the longest valid number, then hands just that piece to strtod or strtof. The public overloads
 * at the end pick the type for the shared templates.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "platform/compat/charconv.h"

namespace platform::portable {
namespace {

// The unnamed argument just selects the overload. Floats use strtof so that they are rounded once,
// not first to double and then to float.
double readBack(const char* text, double /*kind*/) { return std::strtod(text, nullptr); }
float readBack(const char* text, float /*kind*/) { return std::strtof(text, nullptr); }

std::to_chars_result copyOut(char* first, char* last, const std::string& text) {
  // Checked before copying, so a buffer that is too small is left untouched. No terminating zero
  // is written on success.
  if (static_cast<std::size_t>(last - first) < text.size()) {
    return {last, std::errc::value_too_large};
  }
  std::copy(text.begin(), text.end(), first);
  return {first + text.size(), std::errc()};
}

// Digits and decimal exponent of the fewest significant digits that read back as `value`
// (positive and finite), correctly rounded by the C library.
template <class Real>
void shortestDigits(Real value, std::string& digits, int& exponent) {
  // With max_digits10 digits (17 for double, 9 for float) a value always survives the round trip,
  // so the last try needs no check.
  constexpr int kMost = std::numeric_limits<Real>::max_digits10;
  char text[64];
  for (int precision = 1; precision <= kMost; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    if (precision == kMost || readBack(text, Real{}) == value) {
      break;
    }
  }
  // Dropping the point leaves bare digits: "1.25e+01" gives "125" and exponent 1.
  const char* mark = std::strchr(text, 'e');
  digits.clear();
  for (const char* c = text; c != mark; ++c) {
    if (*c != '.') {
      digits.push_back(*c);
    }
  }
  exponent = std::atoi(mark + 1);
}

template <class Real>
std::to_chars_result write(char* first, char* last, Real value) {
  // signbit also sees the sign of negative zero, which value < 0 would miss, so -0.0 becomes "-0".
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) {
    return copyOut(first, last, sign + "nan");
  }
  if (std::isinf(value)) {
    return copyOut(first, last, sign + "inf");
  }
  if (value == Real{0}) {
    return copyOut(first, last, sign + "0");
  }
  std::string digits;
  int exponent = 0;
  shortestDigits(std::fabs(value), digits, exponent);

  std::string scientific = digits.substr(0, 1);
  if (digits.size() > 1) {
    scientific += "." + digits.substr(1);
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  scientific += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) {
    scientific += "0";
  }
  scientific += std::to_string(magnitude);

  std::string fixed;
  const auto count = static_cast<int>(digits.size());
  // Zeros fill the gap after the point: 0.0125 has digits "125" and exponent -2, so one zero goes
  // in between.
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (count <= exponent + 1) {
    // A whole number shows all of its integer digits exactly, not the shortest digits padded.
    char whole[400];
    // The largest double has 309 integer digits, so the buffer holds any finite value.
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
    fixed = whole;
  } else {
    // The point falls inside the digits: "125" with exponent 1 becomes "12.5".
    fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<std::size_t>(exponent) + 1);
  }
  // A tie goes to fixed: 0.001 and 1e-03 are both five characters, so 0.001 wins, while 0.0001
  // becomes 1e-04.
  return copyOut(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool equalsIgnoringCase(const char* text, std::size_t length, const char* word) {
  if (std::strlen(word) != length) {
    return false;
  }
  for (std::size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c != word[i]) {
      return false;
    }
  }
  return true;
}

// The length of the longest prefix of [first, last) in from_chars' general format, or 0.
std::size_t numberLength(const char* first, const char* last) {
  const char* p = first;
  // Just a minus is accepted; a leading plus or space ends in length 0, though strtod would take
  // either.
  if (p != last && *p == '-') {
    ++p;
  }
  const char* body = p;
  // "infinity" must come before "inf", or the match would stop after three letters.
  for (const char* word : {"infinity", "inf", "nan"}) {
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - body) >= length && equalsIgnoringCase(body, length, word)) {
      return static_cast<std::size_t>(body + length - first);
    }
  }
  bool anyDigit = false;
  while (p != last && isDigit(*p)) {
    ++p;
    anyDigit = true;
  }
  if (p != last && *p == '.') {
    ++p;
    while (p != last && isDigit(*p)) {
      ++p;
      anyDigit = true;
    }
  }
  if (!anyDigit) {
    return 0;
  }
  // q looks ahead and p moves once a digit follows, so "2e+" counts as "2" with length 1.
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) {
      ++q;
    }
    if (q != last && isDigit(*q)) {
      while (q != last && isDigit(*q)) {
        ++q;
      }
      p = q;
    }
  }
  return static_cast<std::size_t>(p - first);
}

template <class Real>
std::from_chars_result read(const char* first, const char* last, Real& value) {
  const std::size_t length = numberLength(first, last);
  if (length == 0) {
    return {first, std::errc::invalid_argument};
  }
  // The copy adds the terminator strtod needs and hides what follows: "0x10" is cut to "0" and is
  // not read as hexadecimal.
  const std::string text(first, length);
  // The C library sets errno on failure but does not clear it, so an old ERANGE would look like
  // this call's.
  errno = 0;
  const Real parsed = readBack(text.c_str(), Real{});
  // The caller's value stays unchanged, but the pointer moves past the number.
  if (errno == ERANGE) {
    return {first + length, std::errc::result_out_of_range};
  }
  value = parsed;
  return {first + length, std::errc()};
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, double value) {
  return write(first, last, value);
}
// Staying in float matters: 0.1F prints as "0.1", whereas widened to double it would need many
// more digits.
std::to_chars_result toChars(char* first, char* last, float value) {
  return write(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return read(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
  return read(first, last, value);
}

}  // namespace platform::portable
