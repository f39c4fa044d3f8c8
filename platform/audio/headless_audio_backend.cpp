#include <algorithm>

#include "platform/audio/audio_backend.h"

namespace platform {

namespace {

bool idBefore(const std::pair<VoiceId, HeadlessAudioBackend::Voice>& entry, VoiceId id) {
  return entry.first < id;
}

}  // namespace

VoiceId HeadlessAudioBackend::start(const std::shared_ptr<const AudioClip>& clip, bool loop,
                                    float volume) {
  const VoiceId id = nextVoice_++;
  voices_.emplace_back(id, Voice{clip->name(), loop, volume, false});
  return id;
}

HeadlessAudioBackend::Voice* HeadlessAudioBackend::find(VoiceId voice) {
  const auto at = std::lower_bound(voices_.begin(), voices_.end(), voice, idBefore);
  return at != voices_.end() && at->first == voice ? &at->second : nullptr;
}

void HeadlessAudioBackend::setVolume(VoiceId voice, float volume) {
  if (Voice* found = find(voice)) {
    found->volume = volume;
  }
}

void HeadlessAudioBackend::setPaused(VoiceId voice, bool paused) {
  if (Voice* found = find(voice)) {
    found->paused = paused;
  }
}

void HeadlessAudioBackend::stop(VoiceId voice) {
  const auto at = std::lower_bound(voices_.begin(), voices_.end(), voice, idBefore);
  if (at != voices_.end() && at->first == voice) {
    voices_.erase(at);
  }
}

}  // namespace platform
