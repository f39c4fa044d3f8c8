#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

std::vector<std::int16_t> AudioClip::pcm16() const {
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples_.size());
  for (const float sample : samples_) {
    const float clipped = std::clamp(sample, -1.0F, 1.0F);
    pcm.push_back(static_cast<std::int16_t>(std::lround(clipped * 32767.0F)));
  }
  return pcm;
}

}  // namespace platform
