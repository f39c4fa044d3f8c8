#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

// A sound started on a back end; 0 means none (the back end had no voice to give).
using VoiceId = std::uint32_t;

// Where the AudioSystem's voices sound. The system keeps playback time itself; a back end
// only starts, adjusts and stops what it is told.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts `clip` from its beginning at `volume` (0..1), repeating when `loop`.
  virtual VoiceId start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
  // Sets a voice's volume (0..1).
  virtual void setVolume(VoiceId voice, float volume) = 0;
  // Holds or resumes a voice where it is.
  virtual void setPaused(VoiceId voice, bool paused) = 0;
  // Ends a voice; unknown voices are ignored.
  virtual void stop(VoiceId voice) = 0;
};

// A back end without a device: it records the voices so that tests and the headless game
// can see what would sound.
class HeadlessAudioBackend : public AudioBackend {
 public:
  struct Voice {
    std::string clip;
    bool loop = false;
    float volume = 0.0F;
    bool paused = false;
  };

  VoiceId start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void setVolume(VoiceId voice, float volume) override;
  void setPaused(VoiceId voice, bool paused) override;
  void stop(VoiceId voice) override;

  HeadlessAudioBackend() { voices_.reserve(64); }

  // The voices sounding now with their ids, in start order (ids grow).
  [[nodiscard]] const std::vector<std::pair<VoiceId, Voice>>& voices() const { return voices_; }

 private:
  // A sorted list rather than a map: starting a one-shot allocates nothing in steady play.
  // The voice's entry, or end().
  [[nodiscard]] std::vector<std::pair<VoiceId, Voice>>::iterator find(VoiceId voice);

  std::vector<std::pair<VoiceId, Voice>> voices_;
  VoiceId nextVoice_ = 1;
};

}  // namespace platform
