#include "session/saved_count.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(SavedCount, AddsUpToTheIntsLimitsAndStopsThere) {
  struct Case {
    std::optional<int> saved;
    int amount = 0;
    int sum = 0;
  };
  const Case cases[] = {
      {{}, 5, 5},               // a missing key counts from 0
      {7, -7, 0},               // spending all of it
      {kMax - 1, 1, kMax},      // reaching the top exactly
      {kMax, 1, kMax},          // past the top
      {kMax - 10, kMax, kMax},  // far past the top
      {kMin + 1, -1, kMin},     // reaching the bottom exactly
      {kMin, -50, kMin},        // past the bottom
      {kMax, kMin, -1},         // opposite signs never overflow
  };
  for (const Case& c : cases) {
    platform::PreferenceStore prefs;
    if (c.saved) {
      prefs.setInt("bt", *c.saved);
    }
    EXPECT_EQ(saved_count::add(prefs, "bt", c.amount), c.sum) << c.saved.value_or(0);
    EXPECT_EQ(prefs.getInt("bt"), c.sum);
  }
}

}  // namespace
