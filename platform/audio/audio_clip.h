#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A named, immutable piece of mono sound at kSampleRate, kept as the signed 16-bit PCM a sound
// device plays, so a back end can play it in place. The game makes its clips at start-up (see
// synth.h) and shares them between sources.
class AudioClip {
 public:
  // Samples per second of every clip.
  static constexpr int kSampleRate = 44100;

  // `samples` in -1..1; anything beyond is clipped to full scale.
  AudioClip(std::string name, const std::vector<float>& samples);

  [[nodiscard]] const std::string& name() const { return name_; }
  // The samples as signed 16-bit PCM in the machine's byte order.
  [[nodiscard]] const std::vector<std::int16_t>& pcm16() const { return pcm_; }
  // The samples back in -1..1 (full scale is 32767).
  [[nodiscard]] std::vector<float> samples() const;
  [[nodiscard]] std::size_t sampleCount() const { return pcm_.size(); }
  // Length in seconds.
  [[nodiscard]] double lengthSeconds() const {
    return static_cast<double>(pcm_.size()) / kSampleRate;
  }

 private:
  std::string name_;
  std::vector<std::int16_t> pcm_;
};

}  // namespace platform
