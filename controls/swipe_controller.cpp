/*
 * Gives both swipe controllers one reading of the input per physics step. The pointer gesture is
 * tried first and key presses second, and the result is both returned and mirrored in the event
 * flags. The caller ends the gesture once it has handled a swipe.
 */
#include "controls/swipe_controller.h"

#include "controls/game_keys.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/input/input.h"

void SwipeController::findAnimators() {
  animSol = aracsol->getComponent<platform::Animator>();
  animSag = aracsag->getComponent<platform::Animator>();
}

Swipe SwipeController::readStep() {
  // readSwipe sets tap but does not clear it, so it is reset here, before the early return.
  tap = false;
  swipeLeft = false;
  swipeRight = false;
  swipeUp = false;
  swipeDown = false;
  const platform::Input* input = engine().subsystem<platform::Input>();
  if (input == nullptr) {
    return Swipe::kNone;
  }
  Swipe swipe = readSwipe(*input, DEADZONE, tap, startTouch, swipeDelta);
  if (swipe == Swipe::kNone) {
    // A key or gamepad press is a whole swipe at once.
    swipe = game_keys::swipeSincePhysicsStep(*input);
  }
  switch (swipe) {
    case Swipe::kNone:
      break;
    case Swipe::kLeft:
      swipeLeft = true;
      break;
    case Swipe::kRight:
      swipeRight = true;
      break;
    case Swipe::kUp:
      swipeUp = true;
      break;
    case Swipe::kDown:
      swipeDown = true;
      break;
  }
  return swipe;
}

void SwipeController::endGesture() {
  swipeDelta = platform::Vec2{0.0F};
  // With the start at (0, 0), readSwipe measures no drag until a new press, even if the finger
  // stays down.
  startTouch = platform::Vec2{0.0F};
}

std::vector<platform::WiredField> SwipeController::requiredFields() const {
  return {{"aracsag", aracsag}, {"aracsol", aracsol}, {"animSol", animSol}, {"animSag", animSag}};
}
