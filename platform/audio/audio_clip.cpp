/*
 * Converts float samples to 16-bit PCM and back, using one scale both ways.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

constexpr float kFullScale = 32767.0F;

}  // namespace

AudioClip::AudioClip(std::string name, const std::vector<float>& samples) : name_(std::move(name)) {
  pcm_.reserve(samples.size());
  for (const float sample : samples) {
    // Clamping first keeps the cast in range: 1.5 is stored as 32767 and -1.5 as -32767, so -32768
    // is not produced.
    const float clipped = std::clamp(sample, -1.0F, 1.0F);
    pcm_.push_back(static_cast<std::int16_t>(std::lround(clipped * kFullScale)));
  }
}

std::vector<float> AudioClip::samples() const {
  std::vector<float> out;
  out.reserve(pcm_.size());
  for (const std::int16_t sample : pcm_) {
    out.push_back(static_cast<float>(sample) / kFullScale);
  }
  return out;
}

}  // namespace platform
