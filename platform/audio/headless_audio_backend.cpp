#include "platform/audio/audio_backend.h"

namespace platform {

VoiceId HeadlessAudioBackend::start(const std::shared_ptr<const AudioClip>& clip, bool loop,
                                    float volume) {
  const VoiceId id = nextVoice_++;
  voices_.emplace(id, Voice{clip->name(), loop, volume, false});
  return id;
}

void HeadlessAudioBackend::setVolume(VoiceId voice, float volume) {
  if (auto found = voices_.find(voice); found != voices_.end()) {
    found->second.volume = volume;
  }
}

void HeadlessAudioBackend::setPaused(VoiceId voice, bool paused) {
  if (auto found = voices_.find(voice); found != voices_.end()) {
    found->second.paused = paused;
  }
}

void HeadlessAudioBackend::stop(VoiceId voice) { voices_.erase(voice); }

}  // namespace platform
