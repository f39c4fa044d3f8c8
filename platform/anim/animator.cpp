/*
 * Plays one clip at a time by binding its tracks to scene objects and writing sampled values to
 * them. Starting a clip resolves each track's target once, and every later step moves the time on,
 * wraps or ends it, and writes through those bindings. The current clip and the binding list must
 * therefore change together, with bindings in track order. Registration with the AnimationSystem
 * happens on awake and is undone by the destructor.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/anim/animation_system.h"
#include "platform/engine.h"
#include "platform/fadeable.h"
#include "platform/state_hash.h"

namespace platform {

Animator::~Animator() {
  // Null when awake never ran or the engine had no AnimationSystem, so there is nothing to leave.
  if (system_ != nullptr) {
    system_->remove(*this);
  }
}

void Animator::addClip(std::shared_ptr<const AnimationClip> clip) {
  const auto same = std::find_if(clips_.begin(), clips_.end(),
                                 [&](const auto& held) { return held->name() == clip->name(); });
  // Replacing a clip that is playing does not disturb it: current_ shares ownership of the old one
  // until the next play or stop.
  if (same != clips_.end()) {
    *same = std::move(clip);
  } else {
    clips_.push_back(std::move(clip));
  }
}

const AnimationClip* Animator::findClip(std::string_view name) const {
  const auto found = std::find_if(clips_.begin(), clips_.end(),
                                  [&](const auto& held) { return held->name() == name; });
  return found != clips_.end() ? found->get() : nullptr;
}

void Animator::play(std::string_view name) {
  const auto found = std::find_if(clips_.begin(), clips_.end(),
                                  [&](const auto& held) { return held->name() == name; });
  if (found == clips_.end()) {
    engine().log().write("Animator on \"" + object().name() + "\" has no clip \"" +
                         std::string(name) + "\"");
    return;
  }
  current_ = *found;
  time_ = 0.0F;
  playing_ = true;
  bind();
  // A zero step writes the first pose now, and already finishes a once clip of length 0. An
  // inactive player skips this but stays marked as playing, so it begins when the system next
  // advances it.
  if (isActiveAndEnabled()) {
    advance(0.0F);
  }
}

void Animator::stop() {
  current_.reset();
  bindings_.clear();
  time_ = 0.0F;
  playing_ = false;
}

bool Animator::isPlaying(std::string_view name) const {
  // The flag is tested first because current_ may be null when it is false; play sets both and
  // stop clears both.
  return playing_ && current_->name() == name;
}

std::string_view Animator::currentClipName() const {
  return current_ ? std::string_view(current_->name()) : std::string_view();
}

void Animator::advance(float seconds) {
  if (!playing_) {
    return;
  }
  const float length = current_->length();
  time_ += seconds;
  if (current_->wrapMode() == WrapMode::kLoop) {
    // The overshoot is kept: at 1.9 in a clip of length 2, a step of 0.3 lands on about 0.2. A
    // clip of length 0 stays at 0, since fmod by zero gives NaN.
    time_ = length > 0.0F ? std::fmod(time_, length) : 0.0F;
  } else if (time_ >= length) {
    // Sampled at or past every last key, so each target gets its last key's value itself.
    time_ = length;
    // Only the flag is cleared; the clip and its bindings stay, so the final pose is still written
    // below and currentClipName keeps its answer.
    playing_ = false;
  }
  writeTargets();
}

void Animator::awake() {
  system_ = engine().subsystem<AnimationSystem>();
  if (system_ != nullptr) {
    system_->add(*this);
  } else {
    engine().log().write("Animator on \"" + object().name() +
                         "\" will not run: the engine has no AnimationSystem");
  }
}

void Animator::start() {
  if (!defaultClip_.empty()) {
    play(defaultClip_);
  }
}

// Makes one binding per track, float tracks first and rotation tracks after them, including those
// whose target was not found. writeTargets pairs tracks and bindings by index, so leaving one out
// would shift all that follow.
void Animator::bind() {
  bindings_.clear();
  bindings_.reserve(current_->tracks().size() + current_->rotationTracks().size());
  for (const FloatTrack& track : current_->tracks()) {
    bindings_.push_back(resolve(track.path, track.property == AnimatedProperty::kAlpha));
  }
  for (const RotationTrack& track : current_->rotationTracks()) {
    bindings_.push_back(resolve(track.path, false));
  }
}

Animator::Binding Animator::resolve(const std::string& path, bool needsFade) const {
  Binding binding;
  SceneObject* target = path.empty() ? &object() : object().find(path);
  if (target == nullptr) {
    // An empty binding holds the track's place, and writeTargets passes over it.
    return binding;
  }
  binding.object = target;
  if (needsFade) {
    for (const auto& component : target->components()) {
      if (auto* fade = dynamic_cast<Fadeable*>(component.get())) {
        // The owner is kept beside the interface pointer because the plain pointer cannot tell
        // whether the component still exists.
        binding.fadeOwner = component.get();
        binding.fade = fade;
        break;
      }
    }
  }
  return binding;
}

void Animator::writeTargets() const {
  const std::vector<FloatTrack>& tracks = current_->tracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    SceneObject* target = bindings_[i].object.get();
    if (target == nullptr) {
      continue;
    }
    const float value = sampleKeys(tracks[i].keys, time_);
    // The current vectors are read afresh for each track, so an X track and a Y track on one
    // object add up instead of undoing each other.
    Vec3 position = target->localPosition();
    Vec3 scale = target->localScale();
    switch (tracks[i].property) {
      case AnimatedProperty::kLocalPositionX:
        position.x = value;
        target->setLocalPosition(position);
        break;
      case AnimatedProperty::kLocalPositionY:
        position.y = value;
        target->setLocalPosition(position);
        break;
      case AnimatedProperty::kLocalPositionZ:
        position.z = value;
        target->setLocalPosition(position);
        break;
      case AnimatedProperty::kLocalScaleX:
        scale.x = value;
        target->setLocalScale(scale);
        break;
      case AnimatedProperty::kLocalScaleY:
        scale.y = value;
        target->setLocalScale(scale);
        break;
      case AnimatedProperty::kLocalScaleZ:
        scale.z = value;
        target->setLocalScale(scale);
        break;
      case AnimatedProperty::kAlpha:
        // The plain fade pointer may be used only while its owner exists.
        if (bindings_[i].fadeOwner.exists()) {
          bindings_[i].fade->setAlpha(value);
        }
        break;
    }
  }
  const std::vector<RotationTrack>& rotations = current_->rotationTracks();
  for (std::size_t i = 0; i < rotations.size(); ++i) {
    // Rotation bindings start after the float ones: with 3 float tracks, rotation track 0 uses
    // bindings_[3].
    if (SceneObject* target = bindings_[tracks.size() + i].object.get()) {
      target->setLocalRotation(sampleKeys(rotations[i].keys, time_));
    }
  }
}

void Animator::hashState(StateHash& hash) const {
  hash.addText(currentClipName());
  hash.addBool(playing_);
  hash.addFloat(time_);
}

}  // namespace platform
