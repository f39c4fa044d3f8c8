/*
 * Feeds argument lists to the command-line parser and checks the options or the error that come
 * back. The helper supplies the program name and captures the error text, so each test passes only
 * the arguments it cares about. Refused values must give no options, exit code 2 and a single
 * short line; accepted ones are compared with the exact parsed value.
 */
#include "app/app_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parsed {
  app::ParsedCommandLine result;
  std::string err;
};

Parsed parse(std::vector<std::string> args) {
  // The parser expects the program name first, as in argv, so it is put in front of the test's
  // arguments.
  args.insert(args.begin(), "sidecut");
  std::ostringstream out;
  std::ostringstream err;
  app::ParsedCommandLine result = app::parseCommandLine(args, out, err);
  return {std::move(result), err.str()};
}

TEST(CommandLine, ANumberThatIsNotFiniteOrInItsRangeIsRefusedInOneShortLine) {
  // 300 nines still fit in a double (about 1e300), so --frame-ms reports a range error and not a
  // malformed number; as a seed they overflow 64 bits.
  const std::string longNumber(300, '9');
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Expected messages may stop early, because only the start of the error is compared. The seed
  // 18446744073709551616 is 2^64, one more than the largest accepted.
  const Case cases[] = {
      {{"--frame-ms", "nan"}, "--frame-ms must be a number, not 'nan'"},
      {{"--frame-ms", "inf"}, "--frame-ms must be a number, not 'inf'"},
      {{"--frame-ms", "-inf"}, "--frame-ms must be a number"},
      {{"--frame-ms", "1e-300"}, "--frame-ms must be from 0.1 to 1000, not '1e-300'"},
      {{"--frame-ms", "0"}, "--frame-ms must be from 0.1 to 1000"},
      {{"--frame-ms", "5000"}, "--frame-ms must be from 0.1 to 1000"},
      {{"--frame-ms", "16ms"}, "--frame-ms must be a number, not '16ms'"},
      {{"--frame-ms", longNumber}, "--frame-ms must be from 0.1 to 1000, not '9999999999"},
      {{"--seed", "-1"}, "the seed must not be negative, not '-1'"},
      {{"--seed", "010"}, "the seed must be written without leading zeros, not '010'"},
      {{"--seed", "18446744073709551616"},
       "the seed must be from 0 to 18446744073709551615, not '18446744073709551616'"},
      {{"--seed", longNumber}, "the seed must be from 0 to 18446744073709551615"},
      {{"--seed", "+7"}, "the seed must be a whole number, not '+7'"},
      {{"--seed", "1e3"}, "the seed must be a whole number, not '1e3'"},
      {{"--seed", "0x10"}, "the seed must be a whole number, not '0x10'"},
      {{"--seed", ""}, "the seed must be a whole number, not ''"},
      {{"--width", "1e3"}, "--width must be a whole number, not '1e3'"},
      {{"--height", "63"}, "--height must be from 64 to 16384, not '63'"},
      {{"--fps", "0"}, "--fps must be from 1 to 1000, not '0'"},
      {{"--screenshot-after", "nan", "shot.png"}, "--screenshot-after SECONDS must be a number"},
      {{"--screenshot-after", "1e9", "shot.png"},
       "--screenshot-after SECONDS must be from 0 to 86400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1].substr(0, 30));
    const Parsed p = parse(c.args);
    EXPECT_FALSE(p.result.options.has_value());
    EXPECT_EQ(p.result.exitCode, 2);
    EXPECT_EQ(p.err.find("sidecut: " + std::string(c.message)), 0U) << p.err;
    // The first newline being the last character proves there is exactly one line and that it is
    // finished.
    EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << "one line";
    EXPECT_LT(p.err.size(), 120U) << "a long number is cut short";
  }
}

TEST(CommandLine, NumbersAtTheEdgesOfTheirRangesAreTaken) {
  const Parsed p =
      parse({"--seed", "18446744073709551615", "--frame-ms", "0.1", "--width", "64", "--height",
             "16384", "--fps", "1000", "--screenshot-after", "0", "shot.png"});
  ASSERT_TRUE(p.result.options.has_value()) << p.err;
  EXPECT_EQ(p.result.options->seed, 18446744073709551615ULL);
  EXPECT_EQ(p.result.options->frameMs, 0.1);
  EXPECT_EQ(p.result.options->width, 64);
  EXPECT_EQ(p.result.options->height, 16384);
  EXPECT_EQ(p.result.options->fps, 1000);
  EXPECT_EQ(p.result.options->screenshotAfter, 0.0);
  EXPECT_EQ(p.err, "");
  // A lone 0 is a valid seed; the rule on leading zeros refuses forms such as 010.
  EXPECT_EQ(parse({"--seed", "0"}).result.options->seed, 0U);
}

TEST(CommandLine, EachLaunchWithoutASeedDrawsAFreshOne) {
  const Parsed first = parse({});
  const Parsed second = parse({});
  ASSERT_TRUE(first.result.options && second.result.options);
  // Both seeds are random, so equality is possible in principle but vanishingly unlikely.
  EXPECT_NE(first.result.options->seed, second.result.options->seed)
      << "two launches play different roads";
  // A double holds every whole number up to 2^53 exactly, so JSON readers that use doubles lose no
  // digit.
  EXPECT_LT(first.result.options->seed, 1ULL << 53) << "read back exactly from JSON";
}

}  // namespace
