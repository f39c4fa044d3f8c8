#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/log.h"

struct Mix_Chunk;

namespace platform {

// Plays voices on the sound device through SDL2_mixer: one mixer channel a voice, each clip a
// chunk that reads the clip's samples where they are. Without a device it stays silent and
// says so in one log line. One instance at a time: the mixer's channels are process-wide.
class MixerAudioBackend : public AudioBackend {
 public:
  // Mixer channels allocated: the most voices that sound at once.
  static constexpr int kChannels = 32;

  // Opens the default device (or the one SDL_AUDIODRIVER names); failures go to `log`.
  explicit MixerAudioBackend(Log& log);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  // Whether a device was opened; false means every voice is silent.
  [[nodiscard]] bool isOpen() const { return open_; }
  // How many mixer channels the device is playing right now.
  [[nodiscard]] int soundingCount() const;

  VoiceId start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void setVolume(VoiceId voice, float volume) override;
  void setPaused(VoiceId voice, bool paused) override;
  void stop(VoiceId voice) override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct CachedChunk {
    std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  };

  // The clip's chunk, made on first use; nullptr when the mixer refuses it.
  Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
  // The channel holding `voice` (0: a free channel), or -1.
  [[nodiscard]] int channelOf(VoiceId voice) const;

  Log* log_;
  bool audioInitialised_ = false;
  bool open_ = false;
  std::unordered_map<const AudioClip*, CachedChunk> chunks_;
  std::vector<VoiceId> channelVoices_;  // the voice on each channel, 0 when free
  VoiceId nextVoice_ = 1;
};

}  // namespace platform
