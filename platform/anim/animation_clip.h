#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

// The shape of the segment that runs from a key to the next one.
enum class Ease {
  kLinear,  // constant rate
  kInOut,   // smoothstep: starts and ends slowly
};

// A float key: `value` reached at `time` seconds into the clip.
struct Key {
  float time = 0.0F;
  float value = 0.0F;
  Ease ease = Ease::kLinear;
};

// A rotation key: the local rotation reached at `time` seconds; segments slerp.
struct RotationKey {
  float time = 0.0F;
  Quat value{1.0F, 0.0F, 0.0F, 0.0F};
  Ease ease = Ease::kLinear;
};

// The float properties of a target that a track can drive.
enum class AnimatedProperty {
  kLocalPositionX,
  kLocalPositionY,
  kLocalPositionZ,
  kLocalScaleX,
  kLocalScaleY,
  kLocalScaleZ,
  kAlpha,  // of the first Fadeable component on the target
};

// What a clip does after its last key.
enum class WrapMode {
  kOnce,  // holds the last keys' values
  kLoop,  // starts over from time 0
};

// Keys of one float property of the object at `path` from the player's object ("" is the
// object itself, "child/grandchild" a descendant).
struct FloatTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::kLocalPositionX;
  std::vector<Key> keys;
};

// Keys of the local rotation of the object at `path`.
struct RotationTrack {
  std::string path;
  std::vector<RotationKey> keys;
};

// The value of `keys` (sorted by time, at least one) at `time` seconds: the first key's value
// before it and the last key's value itself at or after the last key, so ends are exact.
float sampleKeys(const std::vector<Key>& keys, float time);
// The rotation of `keys` (sorted by time, at least one) at `time` seconds, as sampleKeys.
Quat sampleKeys(const std::vector<RotationKey>& keys, float time);

// A named set of keyframe tracks played by an Animator. Its length is its latest key time.
class AnimationClip {
 public:
  // An empty clip called `name` (players look clips up by it).
  explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::kOnce);

  [[nodiscard]] const std::string& name() const { return name_; }
  // Whether the clip holds its end or starts over.
  [[nodiscard]] WrapMode wrapMode() const { return wrapMode_; }
  // Seconds from the start to the latest key of any track.
  [[nodiscard]] float length() const { return length_; }

  // Adds a track of `property` on the object at `path`; keys in any order, at least one
  // (throws std::invalid_argument when empty).
  AnimationClip& addTrack(std::string path, AnimatedProperty property, std::vector<Key> keys);
  // Adds a local rotation track on the object at `path`; keys as addTrack.
  AnimationClip& addRotationTrack(std::string path, std::vector<RotationKey> keys);

  // The tracks in the order added.
  [[nodiscard]] const std::vector<FloatTrack>& tracks() const { return tracks_; }
  [[nodiscard]] const std::vector<RotationTrack>& rotationTracks() const { return rotationTracks_; }

 private:
  std::string name_;
  WrapMode wrapMode_;
  float length_ = 0.0F;
  std::vector<FloatTrack> tracks_;
  std::vector<RotationTrack> rotationTracks_;
};

}  // namespace platform
