/*
 * Pins the boundaries of the speed table and the text that numbers are turned into. Thresholds are
 * probed with the nearest float on either side, so a wrong comparison at a boundary shows at once.
 * The tests call free functions and share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/speed_table.h"
#include "session/number_format.h"

namespace {

TEST(SpeedTable, EveryThresholdBelongsToTheRowItStarts) {
  struct Case {
    float from;
    float step;
  };
  const Case rows[] = {{6.6F, 13},  {11.2F, 14}, {19.9F, 15}, {24.3F, 16}, {30.9F, 17},
                       {37.5F, 18}, {44.4F, 19}, {51.0F, 20}, {57.6F, 21}, {64.2F, 22},
                       {70.8F, 23}, {77.4F, 24}, {83.7F, 25}, {90.3F, 26}};
  for (const Case& row : rows) {
    EXPECT_EQ(speed_table::speedStepFor(row.from, 11), row.step) << row.from;
    // The neighbouring float must still give the row before: 11.2 gives 14 and the float just
    // below it 13. Below the first row the step is 12, which holds down to just above 2.
    EXPECT_EQ(speed_table::speedStepFor(std::nextafter(row.from, 0.0F), 11), row.step - 1)
        << "just below " << row.from;
  }
  EXPECT_EQ(speed_table::speedStepFor(5000.0F, 11), 26);
}

TEST(SpeedTable, TwoOrLessLeavesTheStepAlone) {
  EXPECT_EQ(speed_table::speedStepFor(2.0F, 11), 11);
  EXPECT_EQ(speed_table::speedStepFor(2.0F, 0), 0);
  EXPECT_EQ(speed_table::speedStepFor(-3.0F, 11), 11) << "rolling back leaves it unchanged";
  EXPECT_EQ(speed_table::speedStepFor(std::nextafter(2.0F, 3.0F), 11), 12);
}

TEST(SpeedTable, TheStepsAreTheStartAndTheRampsWholeStepsOnly) {
  for (int whole = 11; whole <= 26; ++whole) {
    const auto step = static_cast<float>(whole);
    EXPECT_TRUE(speed_table::isSpeedStep(step)) << step;
  }
  // Fractions, values just outside 11 to 26 and a negated step are refused.
  for (const float other : {0.0F, 10.0F, 12.5F, 27.0F, -11.0F}) {
    EXPECT_FALSE(speed_table::isSpeedStep(other)) << other;
  }
}

TEST(NumberFormat, DistancesRoundToTenthsHalfToEvenAndDropTrailingZeros) {
  struct Case {
    float distance;
    const char* shown;
  };
  // 0.25 is an exact tie and goes to the even 0.2. 2.05F is stored slightly below 2.05, so it is
  // no tie and rounds down to 2.
  const Case cases[] = {{0.25F, "0.2"},   {0.26F, "0.3"},   {3.0F, "3"},  {0.0F, "0"},
                        {12.34F, "12.3"}, {-0.26F, "-0.3"}, {2.05F, "2"}, {99.99F, "100"}};
  for (const Case& c : cases) {
    EXPECT_EQ(numbers::general(numbers::roundToTenths(static_cast<double>(c.distance)), '.'),
              c.shown)
        << c.distance;
  }
}

TEST(NumberFormat, TruncationTowardZero) {
  EXPECT_EQ(numbers::truncated(19.9F), "19");
  EXPECT_EQ(numbers::truncated(0.0F), "0");
  EXPECT_EQ(numbers::truncated(-2.7F), "-2");
  // A value beyond int's range stops at the largest int.
  EXPECT_EQ(numbers::truncated(1e20F), "2147483647");
  EXPECT_EQ(numbers::general(11.0, '.'), "11");
}

}  // namespace
