#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {

class AnimationSystem;
class Fadeable;

// The animation player: holds clips by name and plays one at a time on its object and the
// objects below it. The AnimationSystem advances it in step 5 of the frame by the frame's
// game time and it writes its targets then.
//
// play() starts the clip at time 0 and, when the player is running, writes the time-0 pose at
// once; the same frame's animate then advances it by that frame's time. A player that is
// disabled, or whose object is inactive, neither advances nor writes; re-enabled, it goes on
// from where it was. Targets are looked up (SceneObject::find) when a clip is played.
class Animator : public Component {
 public:
  Animator() = default;
  // Leaves the AnimationSystem.
  ~Animator() override;

  // Adds a clip, replacing any clip of the same name.
  void addClip(std::shared_ptr<const AnimationClip> clip);
  // The clip named `name`, or nullptr.
  [[nodiscard]] const AnimationClip* findClip(std::string_view name) const;
  // The clip played when the player starts; "" (the default) plays nothing.
  void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
  [[nodiscard]] const std::string& defaultClip() const { return defaultClip_; }

  // Plays the clip `name` from time 0, replacing the current one (even when it is the same);
  // an unknown name logs one line and changes nothing.
  void play(std::string_view name);
  // Stops playing; targets keep their current values and no clip is current any more.
  void stop();
  // True while a clip plays (a once clip stops on reaching its end).
  [[nodiscard]] bool isPlaying() const { return playing_; }
  // True while the clip named `name` plays.
  [[nodiscard]] bool isPlaying(std::string_view name) const;
  // The clip playing or last finished; "" when none or after stop().
  [[nodiscard]] std::string_view currentClipName() const;
  // Seconds into the current clip (wrapped for a loop).
  [[nodiscard]] float time() const { return time_; }

  // Advances the playing clip by `seconds` and writes its targets (the AnimationSystem's step).
  void advance(float seconds);

  // Joins the engine's AnimationSystem (one log line when there is none).
  void awake() override;
  // Plays the default clip, if any.
  void start() override;
  [[nodiscard]] std::string_view typeName() const override { return "Animator"; }
  void hashState(StateHash& hash) const override;

 private:
  // The target of one track, looked up when the clip starts.
  struct Binding {
    Ref<SceneObject> object;
    Ref<Component> fadeOwner;
    Fadeable* fade = nullptr;
  };

  void bind();
  [[nodiscard]] Binding resolve(const std::string& path, bool needsFade) const;
  void writeTargets() const;

  AnimationSystem* system_ = nullptr;
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::shared_ptr<const AnimationClip> current_;
  std::vector<Binding> bindings_;  // float tracks, then rotation tracks
  std::string defaultClip_;
  float time_ = 0.0F;
  bool playing_ = false;
};

}  // namespace platform
