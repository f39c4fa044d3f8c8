#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

// Small, composable sound synthesis for clips made at start-up. Every function works on
// mono samples at AudioClip::kSampleRate and is deterministic.
namespace platform::synth {

using Samples = std::vector<float>;

enum class Wave { kSine, kSquare, kTriangle, kSaw };

// Levels of an attack-decay-sustain-release envelope: times in seconds, sustain 0..1.
struct Adsr {
  float attack = 0.01F;
  float decay = 0.1F;
  float sustain = 0.7F;
  float release = 0.1F;
};

// The number of samples in `seconds` (0 for negative times).
[[nodiscard]] std::size_t sampleCount(float seconds);
// `seconds` of `wave` at full amplitude whose frequency glides linearly from startHz to endHz.
[[nodiscard]] Samples tone(Wave wave, float seconds, float startHz, float endHz);
// `seconds` of `wave` at a steady `hz`.
[[nodiscard]] Samples tone(Wave wave, float seconds, float hz);
// `seconds` of white noise in -1..1; the same seed gives the same samples.
[[nodiscard]] Samples noise(float seconds, std::uint32_t seed);
// `seconds` of silence.
[[nodiscard]] Samples silence(float seconds);
// The frequency in Hz of the note `semitones` above (negative: below) A4 = 440 Hz.
[[nodiscard]] float noteHz(int semitones);

// Shapes `samples` with `adsr`; the release ends with the samples.
[[nodiscard]] Samples envelope(Samples samples, const Adsr& adsr);
// A linear rise over `attack` seconds, then a linear fall to silence over `decay` seconds.
[[nodiscard]] Samples attackDecay(Samples samples, float attack, float decay);
// Every sample multiplied by `factor`.
[[nodiscard]] Samples gain(Samples samples, float factor);
// A one-pole low-pass filter at `cutoffHz`, softening noise and harsh waves.
[[nodiscard]] Samples lowPass(Samples samples, float cutoffHz);

// The sum of both, as long as the longer one.
[[nodiscard]] Samples mix(const Samples& a, const Samples& b);
// `layer` added onto `base` from `offsetSeconds` on; `base` grows to hold it.
[[nodiscard]] Samples mixAt(Samples base, const Samples& layer, float offsetSeconds);
// The parts one after another.
[[nodiscard]] Samples concat(const std::vector<Samples>& parts);
// `samples` played `times` times in a row.
[[nodiscard]] Samples repeat(const Samples& samples, int times);

// A shareable clip named `name` of `samples`.
[[nodiscard]] std::shared_ptr<const AudioClip> makeClip(std::string name, const Samples& samples);

}  // namespace platform::synth
