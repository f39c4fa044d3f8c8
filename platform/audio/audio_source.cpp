/*
 * Holds the playback state of one source: a main sound, its layered one-shots and a shared pause
 * flag. Starting a sound only records it here with a new serial; the AudioSystem then calls
 * advance and compares serials to start and stop the real voices. Both ways of starting pass
 * through mayStart, which also registers the source with the system.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/state_hash.h"

namespace platform {

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip != clip_) {
    playing_.reset();
  }
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
  // NaN needs its own test because clamp would let it through.
  volume_ = std::isnan(volume) ? 0.0F : std::clamp(volume, 0.0F, 1.0F);
}

void AudioSource::play() {
  if (!mayStart(clip_, "play")) {
    return;
  }
  paused_ = false;
  // A new serial is given even for the same clip, which is how the system knows to restart the
  // voice. The loop flag is copied, so a later setLoop leaves this sound alone.
  playing_ = makeSound(clip_, loop_, 1.0F);
}

void AudioSource::stop() {
  playing_.reset();
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::pause() { paused_ = true; }

void AudioSource::unPause() { paused_ = false; }

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!mayStart(clip, "play a one-shot")) {
    return;
  }
  // Copied before the clip is moved into the sound below.
  lastOneShot_ = clip;
  ++oneShotCount_;
  oneShots_.push_back(makeSound(std::move(clip), false, std::max(volumeScale, 0.0F)));
}

std::string_view AudioSource::playingClipName() const {
  return playing_ ? std::string_view(playing_->clip->name()) : std::string_view();
}

std::string_view AudioSource::lastOneShotName() const {
  return lastOneShot_ ? std::string_view(lastOneShot_->name()) : std::string_view();
}

void AudioSource::advance(double seconds) {
  if (paused_) {
    return;
  }
  const auto stillSounding = [seconds](Sound& sound) {
    // The first advance only clears the flag, so a new sound stays at time 0 until the following
    // one.
    if (sound.fresh) {
      sound.fresh = false;
      return true;
    }
    sound.time += seconds;
    const double length = sound.clip->lengthSeconds();
    if (sound.time < length) {
      return true;
    }
    // A loop keeps its overshoot: 2.3 in a clip of 2 seconds becomes about 0.3. An empty clip ends
    // even when looping, as there is no length to wrap by.
    if (sound.loop && length > 0.0) {
      sound.time = std::fmod(sound.time, length);
      return true;
    }
    return false;
  };
  if (playing_ && !stillSounding(*playing_)) {
    playing_.reset();
  }
  std::erase_if(oneShots_, [&](Sound& sound) { return !stillSounding(sound); });
}

bool AudioSource::mayStart(const std::shared_ptr<const AudioClip>& clip, std::string_view what) {
  const char* refusal = nullptr;
  if (clip == nullptr) {
    refusal = " has no clip";
  } else if (!isActiveAndEnabled()) {
    refusal = " is not active";
  }
  if (refusal != nullptr) {
    engine().log().write("AudioSource on \"" + object().name() + "\" cannot " + std::string(what) +
                         ": it" + refusal);
    return false;
  }
  // Registration waits for the first permitted sound and happens once, because system_ is then
  // set. Without an AudioSystem the lookup is repeated at each start, and the sound is still
  // allowed.
  if (system_ == nullptr) {
    system_ = engine().subsystem<AudioSystem>();
    if (system_ != nullptr) {
      system_->track(*this);
    }
  }
  return true;
}

AudioSource::Sound AudioSource::makeSound(std::shared_ptr<const AudioClip> clip, bool loop,
                                          float volumeScale) {
  // Main sounds and one-shots draw from the same counter, which starts at 1 and leaves 0 to mean
  // no sound.
  return Sound{std::move(clip), loop, volumeScale, 0.0, nextSerial_++, true};
}

void AudioSource::hashState(StateHash& hash) const {
  // Which sounds play, not how far: playback follows the audio device's clock.
  hash.addText(playingClipName());
  hash.addBool(paused_);
  hash.addFloat(volume_);
  hash.addInt(oneShotCount_);
}

// The object itself must not be null.
AudioSource* audioSourceOf(SceneObject* object) { return object->getComponent<AudioSource>(); }

}  // namespace platform
