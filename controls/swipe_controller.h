#pragma once

#include "controls/swipe_gesture.h"
#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class Animator;
class SceneObject;
}  // namespace platform

// What both swipe controllers share: the car's side sections and their players, whether each
// is out, and the gesture read once per physics step with that step's events.
class SwipeController : public platform::Component {
 public:
  // The car's right and left side sections; each carries an Animator with that side's clips.
  platform::SceneObject* aracsag = nullptr;
  platform::SceneObject* aracsol = nullptr;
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
  platform::Animator* animSol = nullptr;
  platform::Animator* animSag = nullptr;

  // This step's events and the current gesture's drag (screen pixels).
  [[nodiscard]] bool Tap() const { return tap; }
  [[nodiscard]] platform::Vec2 SwipeDelta() const { return swipeDelta; }
  [[nodiscard]] bool SwipeLeft() const { return swipeLeft; }
  [[nodiscard]] bool SwipeRight() const { return swipeRight; }
  [[nodiscard]] bool SwipeUp() const { return swipeUp; }
  [[nodiscard]] bool SwipeDown() const { return swipeDown; }

  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 protected:
  // Takes the sections' Animators.
  void findAnimators();
  // Clears this step's events and reads the gesture; the swipe it made (its event set), or
  // kNone while it is still inside the dead zone (the gesture stays open) or there is no input.
  Swipe readStep();
  // One swipe per press: the next needs a new touch or button press.
  void endGesture();
};
