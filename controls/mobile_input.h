#pragma once

#include <memory>

#include "controls/swipe_controller.h"
#include "platform/handle.h"
#include "session/game_session.h"

namespace platform {
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace platform

// The swipe controller of every run after the tutorial: turns a one-finger drag (or a drag
// with the primary mouse button) into a left, right, up or down swipe and slides the car's
// side sections out and back in with it. Gestures are read in the physics step, and only while
// the controller is enabled.
class MobileInput : public SwipeController {
 public:
  // The controller created last.
  static platform::Ref<MobileInput>& Instance(platform::Engine& engine) {
    return gameSession(engine).mobileInput.Instance;
  }
  // Seconds an opened right / left section stays out before it closes by itself.
  static float& rightTime(platform::Engine& engine) {
    return gameSession(engine).mobileInput.rightTime;
  }
  static float& leftTime(platform::Engine& engine) {
    return gameSession(engine).mobileInput.leftTime;
  }
  // Carries the audio source for the section sounds.
  platform::SceneObject* mp5 = nullptr;
  // The opening and the closing sound.
  std::shared_ptr<const platform::AudioClip> acM;
  std::shared_ptr<const platform::AudioClip> kapaM;
  platform::AudioSource* mpFive = nullptr;

  // Takes the sections' Animators and mp5's audio source, resets both opening times to 1.3 s
  // and claims Instance.
  void awake() override;
  // Reads this step's pointer state and acts on a recognised swipe.
  void fixedUpdate() override;

  // Schedules the right / left section's closing after rightTime / leftTime seconds, if it is
  // open or opening.
  void aracSagGeri();
  void aracSolGeri();
  // Closes the right / left section now, with the closing sound.
  void gerisag();
  void gerisol();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "MobileInput"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;
};
