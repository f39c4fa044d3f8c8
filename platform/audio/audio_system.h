#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/handle.h"
#include "platform/subsystem.h"

namespace platform {

class Engine;

// The sound service: at the end of each frame it advances every AudioSource by the frame's
// real (unscaled) time, so sound runs on while the game is paused, stops the sounds of
// sources that went inactive or were destroyed, and mirrors what sounds onto its back end
// at source volume × listener volume.
class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend =
                                           std::make_unique<HeadlessAudioBackend>());
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The listener's volume, 0..1 (values outside are clamped): scales every source.
  void setListenerVolume(float volume);
  [[nodiscard]] float listenerVolume() const { return listenerVolume_; }
  [[nodiscard]] AudioBackend& backend() const { return *backend_; }

  // Called by a source the first time it starts a sound.
  void track(AudioSource& source);

  void frameEnd() override;

 private:
  struct Tracked {
    Ref<AudioSource> source;
    VoiceId main = 0;
    std::uint64_t mainSerial = 0;
    std::vector<std::pair<std::uint64_t, VoiceId>> oneShots;  // sound serial, voice
    bool paused = false;
  };

  void mirror(Tracked& tracked, const AudioSource& source);
  VoiceId startVoice(const AudioSource::Sound& sound, float volume, bool paused);
  void silence(Tracked& tracked);

  Engine* engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Tracked> tracked_;
  float listenerVolume_ = 1.0F;
};

}  // namespace platform
