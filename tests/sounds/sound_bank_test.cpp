/*
 * Checks the generated sound clips against a table of expected names, length ranges and kinds. The
 * tests walk that table and fetch each clip from the one shared bank, then measure its samples:
 * level, quiet ends, offset, loop seam and distinctness. The remaining tests cover the bank
 * itself, which hands out the same clip for repeated requests and null for a name it does not
 * know.
 */
#include "scenes/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string_view>
#include <vector>

namespace {

using scenes::SoundBank;

// Chooses the checks: music gets a lower peak ceiling, and both loops and music must join end to
// start.
enum class Kind { kOneShot, kLoop, kMusic };

struct Case {
  std::string_view name;
  double minSeconds;
  double maxSeconds;
  Kind kind;
};

constexpr Case kClips[] = {
    {"music1", 8.0, 12.0, Kind::kMusic},   {"music2", 6.0, 10.0, Kind::kMusic},
    {"mars", 1.2, 1.8, Kind::kOneShot},    {"motor", 0.8, 1.2, Kind::kLoop},
    {"acM", 0.2, 0.3, Kind::kOneShot},     {"kapaM", 0.15, 0.25, Kind::kOneShot},
    {"coinM", 0.15, 0.25, Kind::kOneShot}, {"palmM", 0.25, 0.35, Kind::kOneShot},
    {"mikM", 0.4, 0.6, Kind::kOneShot},    {"jumM", 0.4, 0.6, Kind::kOneShot},
    {"engelM", 0.7, 0.9, Kind::kOneShot},  {"repairM", 0.9, 1.1, Kind::kOneShot},
    {"say", 0.03, 0.07, Kind::kOneShot},   {"click", 0.03, 0.05, Kind::kOneShot},
    {"rpSound", 0.5, 0.7, Kind::kOneShot}, {"altinKazan", 0.7, 0.9, Kind::kOneShot},
    {"buyNo", 0.25, 0.35, Kind::kOneShot},
};

// Largest absolute sample: {-0.6, 0.3} gives 0.6, and an empty clip gives 0. Taking a maximum does
// not depend on order, which transform_reduce requires because it may regroup the samples.
float peakOf(const std::vector<float>& s) {
  return std::transform_reduce(
      s.begin(), s.end(), 0.0F, [](float a, float b) { return std::max(a, b); },
      [](float x) { return std::abs(x); });
}

TEST(SoundBank, EveryClipHasItsNameLengthAndASensibleLevel) {
  for (const Case& c : kClips) {
    SCOPED_TRACE(c.name);
    const auto clip = SoundBank::instance().clip(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_GE(clip->lengthSeconds(), c.minSeconds);
    EXPECT_LE(clip->lengthSeconds(), c.maxSeconds);

    const std::vector<float>& s = clip->samples();
    const float peak = peakOf(s);
    EXPECT_GT(peak, 0.2F);
    EXPECT_LT(peak, c.kind == Kind::kMusic ? 0.4F : 1.0F);  // music sits under the effects
    // Silent ends: no click when a sound starts or stops.
    EXPECT_LT(std::abs(s.front()), 0.01F);
    EXPECT_LT(std::abs(s.back()), 0.01F);
    // No DC offset.
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
    EXPECT_LT(std::abs(mean), 0.005);
  }
}

TEST(SoundBank, LoopsJoinWithoutAJump) {
  for (const Case& c : kClips) {
    if (c.kind == Kind::kOneShot) {
      continue;
    }
    SCOPED_TRACE(c.name);
    // The reference outlives the pointer returned by clip(), so this relies on the bank keeping
    // its clips.
    const std::vector<float>& s = SoundBank::instance().clip(c.name)->samples();
    // On repeat the last sample is followed by the first. The silent-ends check alone is too loose
    // here: ends of 0.009 and -0.009 pass it, yet jump by 0.018.
    EXPECT_LT(std::abs(s.back() - s.front()), 0.005F);
  }
}

TEST(SoundBank, EveryClipIsItsOwnSound) {
  // The set compares whole sample vectors, so two names with identical audio would collapse into
  // one entry and leave 16 for the 17 rows.
  std::set<std::vector<float>> distinct;
  for (const Case& c : kClips) {
    distinct.insert(SoundBank::instance().clip(c.name)->samples());
  }
  EXPECT_EQ(distinct.size(), std::size(kClips));
}

TEST(SoundBank, ClipsAreMadeOnceAndShared) {
  const SoundBank& bank = SoundBank::instance();
  EXPECT_EQ(&bank, &SoundBank::instance());
  EXPECT_EQ(bank.clip("coinM"), SoundBank::instance().clip("coinM"));
}

TEST(SoundBank, UnknownNamesHaveNoClip) {
  EXPECT_EQ(SoundBank::instance().clip("no such sound"), nullptr);
  EXPECT_EQ(SoundBank::instance().clip(""), nullptr);
}

}  // namespace
