/*
 * Checks the synth functions by measuring the samples they return rather than by comparing them
 * with stored sounds. Frequencies are found by counting zero crossings, envelopes by reading the
 * level at chosen samples, and composition by small buffers whose sums can be done by hand. Sample
 * positions follow from 44100 samples a second, so 0.5 s is sample 22050.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

#include "platform/audio/synth.h"

namespace {

namespace synth = platform::synth;
using synth::Samples;
using synth::Wave;

// Upward zero crossings in samples [begin, end): one per period of a plain wave.
int risingCrossings(const Samples& s, std::size_t begin, std::size_t end) {
  int crossings = 0;
  for (std::size_t i = begin + 1; i < end; ++i) {
    // Zero counts as the upper side, so a wave that lands exactly on it is counted once. The first
    // sample has none before it, so a wave that starts at zero loses its first crossing; the
    // callers allow for this with a tolerance.
    if (s[i - 1] < 0.0F && s[i] >= 0.0F) {
      ++crossings;
    }
  }
  return crossings;
}

TEST(Synth, TonesHaveTheirFrequencyAndSweepBetweenTwo) {
  for (const Wave wave : {Wave::kSine, Wave::kSquare, Wave::kTriangle, Wave::kSaw}) {
    const Samples steady = synth::tone(wave, 1.0F, 440.0F);
    ASSERT_EQ(steady.size(), 44100U);
    EXPECT_NEAR(risingCrossings(steady, 0, steady.size()), 440, 1) << static_cast<int>(wave);
    EXPECT_LE(*std::max_element(steady.begin(), steady.end()), 1.0F);
    EXPECT_GE(*std::min_element(steady.begin(), steady.end()), -1.0F);

    // 200 Hz gliding to 600 Hz: 150 periods in the first half second, 250 in the second.
    const Samples sweep = synth::tone(wave, 1.0F, 200.0F, 600.0F);
    EXPECT_NEAR(risingCrossings(sweep, 0, 22050), 150, 2) << static_cast<int>(wave);
    EXPECT_NEAR(risingCrossings(sweep, 22050, 44100), 250, 2) << static_cast<int>(wave);
  }
  // Twelve steps up or down double or halve the frequency, here either side of 440 Hz.
  EXPECT_FLOAT_EQ(synth::noteHz(12), 880.0F);
  EXPECT_FLOAT_EQ(synth::noteHz(-12), 220.0F);
}

TEST(Synth, NoiseIsBoundedCentredAndReproducible) {
  const Samples a = synth::noise(1.0F, 7);
  EXPECT_EQ(a, synth::noise(1.0F, 7));
  EXPECT_NE(a, synth::noise(1.0F, 8));
  EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float s) { return s >= -1.0F && s <= 1.0F; }));
  const float mean = std::accumulate(a.begin(), a.end(), 0.0F) / static_cast<float>(a.size());
  EXPECT_NEAR(mean, 0.0F, 0.02F);
}

TEST(Synth, EnvelopesShapeLevelsOverTime) {
  const Samples ones(44100, 1.0F);  // one second
  // The attack fills samples 0 to 4410 and the decay the next 17640, ending at 22050; the rest of
  // the second stays silent.
  const Samples plucked = synth::attackDecay(ones, 0.1F, 0.4F);
  EXPECT_EQ(plucked.front(), 0.0F);
  EXPECT_NEAR(plucked[4410], 1.0F, 1e-3F);   // end of the attack
  EXPECT_NEAR(plucked[13230], 0.5F, 1e-3F);  // half way down the decay
  EXPECT_EQ(plucked[22050], 0.0F);
  EXPECT_EQ(plucked.back(), 0.0F);

  // The release takes the last 0.2 s of the input, from sample 35280, and falls from the sustain
  // level: half way, 0.5 has become 0.25.
  const Samples note =
      synth::envelope(ones, {.attack = 0.1F, .decay = 0.1F, .sustain = 0.5F, .release = 0.2F});
  EXPECT_EQ(note.front(), 0.0F);
  EXPECT_NEAR(note[4410], 1.0F, 1e-3F);
  EXPECT_NEAR(note[22050], 0.5F, 1e-3F);   // sustained
  EXPECT_NEAR(note[39690], 0.25F, 1e-3F);  // half way through the release
  EXPECT_NEAR(note.back(), 0.0F, 1e-3F);
}

TEST(Synth, ClipsComposeByMixingJoiningAndScaling) {
  const Samples a(4, 0.25F);
  const Samples b(2, 0.5F);
  // The result has the length of the longer input; past the end of the shorter one the longer goes
  // on alone.
  EXPECT_EQ(synth::mix(a, b), (Samples{0.75F, 0.75F, 0.25F, 0.25F}));
  EXPECT_EQ(synth::concat({a, b}).size(), 6U);
  EXPECT_EQ(synth::repeat(b, 3), Samples(6, 0.5F));
  EXPECT_EQ(synth::gain(b, 2.0F), Samples(2, 1.0F));

  // Layered past its end, the base grows to hold the layer.
  const Samples late = synth::mixAt(synth::silence(1.0F), Samples(44100, 1.0F), 0.5F);
  // The layer starts at 22050 and is 44100 long, so the base grows from 44100 to 66150 samples.
  EXPECT_EQ(late.size(), 66150U);
  EXPECT_EQ(late[22049], 0.0F);
  EXPECT_EQ(late[22050], 1.0F);

  // The low-pass passes a steady level and smooths a jump.
  const Samples smoothed = synth::lowPass(Samples(4410, 1.0F), 100.0F);
  EXPECT_LT(smoothed.front(), 0.1F);
  EXPECT_NEAR(smoothed.back(), 1.0F, 1e-3F);

  const auto clip = synth::makeClip("beep", synth::tone(Wave::kSquare, 0.25F, 880.0F));
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.25);
  const auto loud = synth::makeClip("loud", Samples{2.0F, -2.0F, 0.5F});
  // Samples beyond the unit range are clamped before scaling by 32767 on both sides, so the lowest
  // value is -32767. Half scale is 16383.5, which rounds to 16384.
  EXPECT_EQ(loud->pcm16(), (std::vector<std::int16_t>{32767, -32767, 16384}));
}

}  // namespace
