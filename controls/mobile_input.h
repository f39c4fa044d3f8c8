#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace platform

// The swipe controller of every run after the tutorial: turns a one-finger drag (or a drag
// with the primary mouse button) into a left, right, up or down swipe and slides the car's
// side sections out and back in with it. Gestures are read in the physics step, and only while
// the controller is enabled.
class MobileInput : public platform::Component {
 public:
  // The car's right and left side sections; each carries an Animator with that side's clips.
  platform::SceneObject* aracsag = nullptr;
  platform::SceneObject* aracsol = nullptr;
  // The controller created last.
  static inline platform::Ref<MobileInput> Instance;
  // The right / left section is open or opening (set when its opening clip starts, cleared
  // when its closing clip starts).
  bool sagac = false;
  bool solac = false;
  // Screen pixels a drag must exceed to count as a swipe.
  static constexpr float DEADZONE = 100.0F;
  // This physics step's events; cleared at the start of every step.
  bool tap = false;
  bool swipeLeft = false;
  bool swipeRight = false;
  bool swipeUp = false;
  bool swipeDown = false;
  // The current gesture's drag, screen pixels.
  platform::Vec2 swipeDelta{0.0F};
  // Where the current gesture began, screen pixels; (0, 0) means no gesture is in progress.
  platform::Vec2 startTouch{0.0F};
  // Seconds an opened right / left section stays out before it closes by itself.
  static inline float rightTime = 1.3F;
  static inline float leftTime = 1.3F;
  platform::Animator* animSol = nullptr;
  platform::Animator* animSag = nullptr;
  // Carries the audio source for the section sounds.
  platform::SceneObject* mp5 = nullptr;
  // The opening and the closing sound.
  std::shared_ptr<const platform::AudioClip> acM;
  std::shared_ptr<const platform::AudioClip> kapaM;
  platform::AudioSource* mpFive = nullptr;

  // This step's events and the current gesture's drag (screen pixels).
  [[nodiscard]] bool Tap() const { return tap; }
  [[nodiscard]] platform::Vec2 SwipeDelta() const { return swipeDelta; }
  [[nodiscard]] bool SwipeLeft() const { return swipeLeft; }
  [[nodiscard]] bool SwipeRight() const { return swipeRight; }
  [[nodiscard]] bool SwipeUp() const { return swipeUp; }
  [[nodiscard]] bool SwipeDown() const { return swipeDown; }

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
};
