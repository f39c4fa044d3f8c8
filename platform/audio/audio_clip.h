#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A named, immutable piece of mono sound: float samples in -1..1 at kSampleRate. The game
// makes its clips at start-up (see synth.h) and shares them between sources.
class AudioClip {
 public:
  // Samples per second of every clip.
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<float> samples);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
  [[nodiscard]] std::size_t sampleCount() const { return samples_.size(); }
  // Length in seconds.
  [[nodiscard]] double lengthSeconds() const {
    return static_cast<double>(samples_.size()) / kSampleRate;
  }
  // The samples as signed 16-bit PCM, clipped to full scale.
  [[nodiscard]] std::vector<std::int16_t> pcm16() const;

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace platform
