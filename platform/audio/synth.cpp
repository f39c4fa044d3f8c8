/*
 * Builds sounds as plain float buffers: generators make samples, shapers take a buffer by value,
 * alter it and return it, and combiners join buffers, until makeClip hands the result to an
 * AudioClip. Lengths and offsets in seconds go through sampleCount, so they round alike. Amplitude
 * is not limited along the way, so sums and gains can leave -1..1.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform::synth {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);

// `phase` counts cycles, not radians, and must lie in [0, 1). The triangle starts at its lowest
// point: phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
float waveAt(Wave wave, double phase) {
  const auto p = static_cast<float>(phase);
  switch (wave) {
    case Wave::kSine:
      return std::sin(2.0F * std::numbers::pi_v<float> * p);
    case Wave::kSquare:
      return p < 0.5F ? 1.0F : -1.0F;
    case Wave::kTriangle:
      return 1.0F - 4.0F * std::abs(p - 0.5F);
    case Wave::kSaw:
      return 2.0F * p - 1.0F;
  }
  return 0.0F;
}

// The envelope level at `t` seconds from the attack and decay stages alone.
float attackDecaySustainLevel(const Adsr& adsr, float t) {
  // With a zero attack this test fails for every t from 0 on, so the division is not reached; a
  // zero decay is skipped the same way below.
  if (t < adsr.attack) {
    return t / adsr.attack;
  }
  const float intoDecay = t - adsr.attack;
  if (intoDecay < adsr.decay) {
    return 1.0F + (adsr.sustain - 1.0F) * (intoDecay / adsr.decay);
  }
  return adsr.sustain;
}

}  // namespace

std::size_t sampleCount(float seconds) {
  return seconds <= 0.0F ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

Samples tone(Wave wave, float seconds, float startHz, float endHz) {
  const std::size_t count = sampleCount(seconds);
  Samples out(count);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = waveAt(wave, phase);
    // The last sample stays just short of endHz: four samples sit at 0, 0.25, 0.5 and 0.75 of the
    // glide.
    const float along = static_cast<float>(i) / static_cast<float>(count);
    const float hz = startHz + (endHz - startHz) * along;
    // Adding up each sample's share of a cycle keeps the wave continuous while the frequency
    // changes; the wrap below keeps the phase in waveAt's range.
    phase += static_cast<double>(hz) / kRate;
    phase -= std::floor(phase);
  }
  return out;
}

Samples tone(Wave wave, float seconds, float hz) { return tone(wave, seconds, hz, hz); }

// A zero seed is replaced because xorshift can never leave a zero state.
Samples noise(float seconds, std::uint32_t seed) {
  // xorshift32: tiny, and the same on every platform (std distributions are not).
  std::uint32_t state = seed == 0 ? 0x9E3779B9U : seed;
  Samples out(sampleCount(seconds));
  for (float& sample : out) {
    state ^= state << 13U;
    state ^= state >> 17U;
    state ^= state << 5U;
    // The upper 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 maps them from -1
    // to just below 1.
    sample = static_cast<float>(state >> 8U) / static_cast<float>(1U << 23U) - 1.0F;
  }
  return out;
}

Samples silence(float seconds) {
  // NOLINTNEXTLINE(modernize-return-braced-init-list): braces would make a two-sample list.
  return Samples(sampleCount(seconds), 0.0F);
}

float noteHz(int semitones) {
  return 440.0F * std::pow(2.0F, static_cast<float>(semitones) / 12.0F);
}

Samples envelope(Samples samples, const Adsr& adsr) {
  const float length = static_cast<float>(samples.size()) / kRate;
  const float releaseStart = std::max(length - adsr.release, 0.0F);
  // The release falls from the level actually reached, so a short sound does not jump. With the
  // default Adsr and 0.15 s of samples it starts at 0.05 s, from 1 - 0.3 * 0.4 = 0.88.
  const float releaseFrom = attackDecaySustainLevel(adsr, releaseStart);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float level = t < releaseStart
                            ? attackDecaySustainLevel(adsr, t)
                            : releaseFrom * (length - t) / std::max(adsr.release, 1.0F / kRate);
    samples[i] *= level;
  }
  return samples;
}

Samples attackDecay(Samples samples, float attack, float decay) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Samples past attack + decay keep this zero, so the buffer's length stays the same and its
    // tail is silent.
    float level = 0.0F;
    if (t < attack) {
      level = t / attack;
    } else if (t < attack + decay) {
      level = 1.0F - (t - attack) / decay;
    }
    samples[i] *= level;
  }
  return samples;
}

Samples gain(Samples samples, float factor) {
  for (float& sample : samples) {
    sample *= factor;
  }
  return samples;
}

Samples lowPass(Samples samples, float cutoffHz) {
  // A cutoff of 0 gives alpha 0 and therefore silence; higher cutoffs bring alpha towards 1, where
  // the input passes nearly unchanged.
  const float alpha = 1.0F - std::exp(-2.0F * std::numbers::pi_v<float> * cutoffHz / kRate);
  float state = 0.0F;
  for (float& sample : samples) {
    state += alpha * (sample - state);
    sample = state;
  }
  return samples;
}

Samples mix(const Samples& a, const Samples& b) { return mixAt(a, b, 0.0F); }

Samples mixAt(Samples base, const Samples& layer, float offsetSeconds) {
  const std::size_t offset = sampleCount(offsetSeconds);
  // Growing first makes every write below in range, and a gap between the base's end and the
  // offset is filled with silence. A negative offset counts as 0.
  base.resize(std::max(base.size(), offset + layer.size()), 0.0F);
  for (std::size_t i = 0; i < layer.size(); ++i) {
    base[offset + i] += layer[i];
  }
  return base;
}

Samples concat(const std::vector<Samples>& parts) {
  Samples out;
  for (const Samples& part : parts) {
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

Samples repeat(const Samples& samples, int times) {
  Samples out;
  // A negative count would turn into a huge size in the cast, so it is raised to 0.
  out.reserve(samples.size() * static_cast<std::size_t>(std::max(times, 0)));
  for (int i = 0; i < times; ++i) {
    out.insert(out.end(), samples.begin(), samples.end());
  }
  return out;
}

std::shared_ptr<const AudioClip> makeClip(std::string name, const Samples& samples) {
  return std::make_shared<const AudioClip>(std::move(name), samples);
}

}  // namespace platform::synth
