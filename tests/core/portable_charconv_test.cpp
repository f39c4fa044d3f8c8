/*
 * Holds the portable number conversion to the standard library's results, for writing and for
 * reading. Two helper templates turn a value into text through either implementation, and the
 * tests compare those texts over a fixed table, the special values and a seeded random sweep.
 * Reading is compared on three things: the error code, how far the parser got and the value left
 * behind.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "platform/compat/charconv.h"
#include "session/number_format.h"

// The web build writes and reads numbers with platform::portable where its library lacks the
// floating-point std::to_chars / std::from_chars; here both run side by side and must agree
// character for character.
namespace {

template <class Real>
std::string standardText(Real value) {
  // 64 bytes leave ample room: the longest shortest-form double, such as -1.7976931348623157e+308,
  // takes 24 characters.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(ec, std::errc());
  // to_chars writes no terminating zero, so the string is built from the range up to the returned
  // end.
  return {buffer, end};
}

template <class Real>
std::string portableText(Real value) {
  char buffer[64];
  const auto [end, ec] = platform::portable::toChars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(ec, std::errc());
  return {buffer, end};
}

// The values the game's formatter shows (distances rounded to tenths, speeds, prices, the
// formatter's own table), then the awkward ones of the format.
const double kTable[] = {0.2,
                         0.3,
                         3.0,
                         0.0,
                         -0.0,
                         12.3,
                         -0.3,
                         2.0,
                         100.0,
                         11.0,
                         0.1,
                         0.5,
                         1234.5,
                         99999.9,
                         1e5,
                         1e6,
                         123456,
                         1e15,
                         1e16,
                         1e17,
                         1e21,
                         1e22,
                         1e-4,
                         1e-5,
                         0.001,
                         1.5e-7,
                         1e300,
                         5e-324,
                         1.7976931348623157e308,
                         2.5,
                         -7.25,
                         1.0 / 3,
                         2.0 / 3,
                         65536.0,
                         4.35,
                         0.07,
                         900.0,
                         1e2,
                         12e3,
                         0.0625};

TEST(PortableCharconv, WritesTheFormattersTableAsTheStandardLibraryDoes) {
  for (const double value : kTable) {
    // Comparing text also tells -0 from 0, which comparing the numbers would not.
    EXPECT_EQ(portableText(value), standardText(value)) << value;
    const double tenths = numbers::roundToTenths(value);
    EXPECT_EQ(portableText(tenths), standardText(tenths)) << tenths;
    // A float has its own shortest form: 0.1 as a float is written 0.1, while the same value
    // widened to double needs 0.10000000149011612.
    const auto single = static_cast<float>(value);
    EXPECT_EQ(portableText(single), standardText(single)) << single;
  }
  for (const double special :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(portableText(special), standardText(special));
  }
}

TEST(PortableCharconv, WritesRandomValuesAsTheStandardLibraryDoes) {
  // The fixed seed repeats the same values on a given standard library, so the index printed on
  // failure leads back to the value.
  std::mt19937_64 random(20240501);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    // The magnitude stays at or below 10 x 1e30 = 1e31, well inside a float's range, so the
    // narrowing below cannot overflow.
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    // ASSERT ends the test at the first mismatch rather than reporting thousands of them.
    ASSERT_EQ(portableText(value), standardText(value)) << i;
    const auto single = static_cast<float>(value);
    ASSERT_EQ(portableText(single), standardText(single)) << i;
    const double tenths = numbers::roundToTenths(value / 1e10);
    ASSERT_EQ(portableText(tenths), standardText(tenths)) << i;
  }
}

TEST(PortableCharconv, ReportsABufferTooShort) {
  // 1234.5 needs six characters, so three bytes cannot hold it.
  char buffer[3];
  EXPECT_EQ(platform::portable::toChars(buffer, buffer + sizeof buffer, 1234.5).ec,
            std::errc::value_too_large);
}

TEST(PortableCharconv, ReadsWhatTheStandardLibraryReads) {
  for (const std::string text :
       {"12",  "-3.5",  "0.1", "1e5", "2.5E-3", "1e", "1e+", ".5",    "5.",   "inf",  "-Infinity",
        "nan", "12abc", " 1",  "+1",  "",       "-",  ".",   "1e999", "0x10", "7e+2x"}) {
    // Both start from the same odd value, so a parser that writes its output on failure is caught:
    // for an empty text or 1e999 the standard one leaves 42 in place.
    double standard = 42.0;
    double portable = 42.0;
    const auto expected = std::from_chars(text.data(), text.data() + text.size(), standard);
    const auto actual =
        platform::portable::fromChars(text.data(), text.data() + text.size(), portable);
    EXPECT_EQ(actual.ec, expected.ec) << text;
    // The stopping point matters for partly valid text: 12abc stops after two characters, 1e+
    // after one, and 0x10 after the 0.
    EXPECT_EQ(actual.ptr - text.data(), expected.ptr - text.data()) << text;
    // NaN compares unequal even to itself, so it needs its own check.
    if (std::isnan(standard)) {
      EXPECT_TRUE(std::isnan(portable)) << text;
    } else {
      EXPECT_EQ(portable, standard) << text;
    }
  }
}

}  // namespace
