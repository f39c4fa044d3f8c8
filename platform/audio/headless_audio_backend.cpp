/*
 * Keeps a list of voices in memory instead of playing them: each start appends an entry, and later
 * calls change or erase that entry by its id. Ids rise with every start, so appending keeps the
 * list sorted, which the binary search in find relies on.
 */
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

std::vector<std::pair<VoiceId, HeadlessAudioBackend::Voice>>::iterator HeadlessAudioBackend::find(
    VoiceId voice) {
  // The search yields the first id not below `voice`, which may belong to another voice: with 1
  // and 3 left, looking for 2 lands on 3.
  const auto at = std::lower_bound(voices_.begin(), voices_.end(), voice, idBefore);
  return at != voices_.end() && at->first == voice ? at : voices_.end();
}

void HeadlessAudioBackend::setVolume(VoiceId voice, float volume) {
  if (const auto found = find(voice); found != voices_.end()) {
    found->second.volume = volume;
  }
}

void HeadlessAudioBackend::setPaused(VoiceId voice, bool paused) {
  if (const auto found = find(voice); found != voices_.end()) {
    found->second.paused = paused;
  }
}

void HeadlessAudioBackend::stop(VoiceId voice) {
  if (const auto found = find(voice); found != voices_.end()) {
    voices_.erase(found);
  }
}

}  // namespace platform
