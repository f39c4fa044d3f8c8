/*
 * Carries the state of the audio sources over to back-end voices once per frame. At the frame's
 * end each live source is advanced by real time and then mirrored: its sounds' serials are
 * compared with those seen last time, and the differences become starts, stops and volume changes.
 * Sources never call the back end themselves. Entries whose source is gone are silenced first and
 * dropped afterwards.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace platform {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(&engine), backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() {
  for (Tracked& tracked : tracked_) {
    silence(tracked);
  }
}

void AudioSystem::setListenerVolume(float volume) {
  listenerVolume_ = std::isnan(volume) ? 0.0F : std::clamp(volume, 0.0F, 1.0F);
}

void AudioSystem::track(AudioSource& source) {
  Tracked tracked;
  tracked.source = &source;
  tracked_.push_back(std::move(tracked));
}

void AudioSystem::frameEnd() {
  const double seconds = engine_->time().unscaledDeltaTime();
  for (Tracked& tracked : tracked_) {
    AudioSource* source = tracked.source.get();
    if (source == nullptr) {
      silence(tracked);
      continue;
    }
    if (!source->isActiveAndEnabled()) {
      // Clearing the sounds here makes the mirror call below end their voices in this same frame.
      source->stop();
    }
    source->advance(seconds);
    mirror(tracked, *source);
  }
  // Erased after the loop, since removing entries during it would upset the iteration.
  std::erase_if(tracked_, [](const Tracked& tracked) { return !tracked.source.exists(); });
}

void AudioSystem::mirror(Tracked& tracked, const AudioSource& source) {
  const float base = source.mute() ? 0.0F : source.volume() * listenerVolume_;
  const auto volumeOf = [base](const AudioSource::Sound& sound) {
    // A one-shot's scale may exceed 1, so the product is capped: 0.8 times 2 gives 1.0.
    return std::min(base * sound.volumeScale, 1.0F);
  };

  const std::uint64_t mainSerial = source.playing() ? source.playing()->serial : 0;
  // Serials are compared rather than clips, so playing the same clip again restarts the voice. 0
  // stands for no main sound on both sides.
  if (mainSerial != tracked.mainSerial) {
    backend_->stop(tracked.main);
    tracked.main = mainSerial != 0 ? startVoice(*source.playing(), volumeOf(*source.playing()),
                                                source.isPaused())
                                   : 0;
    tracked.mainSerial = mainSerial;
  } else if (tracked.main != 0) {
    backend_->setVolume(tracked.main, volumeOf(*source.playing()));
  }

  const std::vector<AudioSource::Sound>& sounds = source.oneShots();
  // Ended one-shots are stopped before new ones start, so their voices are given back first.
  std::erase_if(tracked.oneShots, [&](const std::pair<std::uint64_t, VoiceId>& entry) {
    const bool ended = std::none_of(sounds.begin(), sounds.end(),
                                    [&](const auto& sound) { return sound.serial == entry.first; });
    if (ended) {
      backend_->stop(entry.second);
    }
    return ended;
  });
  for (const AudioSource::Sound& sound : sounds) {
    const auto voice = std::find_if(tracked.oneShots.begin(), tracked.oneShots.end(),
                                    [&](const auto& entry) { return entry.first == sound.serial; });
    if (voice == tracked.oneShots.end()) {
      // The serial is recorded even if the back end returns 0, so a sound that got no voice is not
      // tried again each frame.
      tracked.oneShots.emplace_back(sound.serial,
                                    startVoice(sound, volumeOf(sound), source.isPaused()));
    } else {
      backend_->setVolume(voice->second, volumeOf(sound));
    }
  }

  // Existing voices hear about a pause only when it changes; voices started during a pause are
  // held by startVoice.
  if (tracked.paused != source.isPaused()) {
    tracked.paused = source.isPaused();
    backend_->setPaused(tracked.main, tracked.paused);
    for (const auto& entry : tracked.oneShots) {
      backend_->setPaused(entry.second, tracked.paused);
    }
  }
}

VoiceId AudioSystem::startVoice(const AudioSource::Sound& sound, float volume, bool paused) {
  const VoiceId voice = backend_->start(sound.clip, sound.loop, volume);
  // A voice begins sounding when started, so one for a paused source is held at once.
  if (paused) {
    backend_->setPaused(voice, true);
  }
  return voice;
}

void AudioSystem::silence(Tracked& tracked) {
  backend_->stop(tracked.main);
  for (const auto& entry : tracked.oneShots) {
    backend_->stop(entry.second);
  }
  // Resetting the ids keeps a later pass from stopping these voices again.
  tracked.main = 0;
  tracked.mainSerial = 0;
  tracked.oneShots.clear();
}

}  // namespace platform
