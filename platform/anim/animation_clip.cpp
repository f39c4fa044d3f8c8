/*
 * Builds clips from keyframe tracks and samples those tracks at a given time. Adding a track sorts
 * its keys and extends the clip's length, and sampling relies on that order to search for the
 * segment around the time. Float and rotation keys share one template, which gets a lerp or a
 * slerp through the blend overloads.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform {
namespace {

float shape(Ease ease, float u) { return ease == Ease::kInOut ? u * u * (3.0F - 2.0F * u) : u; }

float blend(float a, float b, float u) { return a + (b - a) * u; }

Quat blend(const Quat& a, const Quat& b, float u) { return glm::slerp(a, b, u); }

template <class KeyType>
auto sampleSorted(const std::vector<KeyType>& keys, float time) -> decltype(KeyType::value) {
  // The two early returns leave only times strictly between the end keys, so the search below
  // finds a key that has another before it.
  if (time <= keys.front().time) {
    return keys.front().value;
  }
  if (time >= keys.back().time) {
    return keys.back().value;
  }
  // The first key after `time`; the one before it starts the segment.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const KeyType& key) { return t < key.time; });
  const KeyType& from = *(next - 1);
  // The divisor is above zero because next is later than time and from is not. Keys at 1 and 3
  // sampled at 1.5 give u = 0.25, which kInOut shapes to 0.15625.
  const float u = (time - from.time) / (next->time - from.time);
  return blend(from.value, next->value, shape(from.ease, u));
}

template <class KeyType>
void sortKeys(std::vector<KeyType>& keys) {
  if (keys.empty()) {
    throw std::invalid_argument("an animation track needs at least one key");
  }
  // Stable, so keys that share a time keep the order they were given in.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const KeyType& a, const KeyType& b) { return a.time < b.time; });
}

}  // namespace

float sampleKeys(const std::vector<Key>& keys, float time) { return sampleSorted(keys, time); }

Quat sampleKeys(const std::vector<RotationKey>& keys, float time) {
  return sampleSorted(keys, time);
}

AnimationClip::AnimationClip(std::string name, WrapMode wrapMode)
    : name_(std::move(name)), wrapMode_(wrapMode) {}

AnimationClip& AnimationClip::addTrack(std::string path, AnimatedProperty property,
                                       std::vector<Key> keys) {
  sortKeys(keys);
  // The last key is the latest only after the sort, and it must be read before keys is moved away.
  length_ = std::max(length_, keys.back().time);
  tracks_.push_back(FloatTrack{std::move(path), property, std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::addRotationTrack(std::string path, std::vector<RotationKey> keys) {
  sortKeys(keys);
  length_ = std::max(length_, keys.back().time);
  rotationTracks_.push_back(RotationTrack{std::move(path), std::move(keys)});
  return *this;
}

}  // namespace platform
