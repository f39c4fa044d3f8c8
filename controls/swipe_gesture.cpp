/*
 * Follows one pointer press from step to step through the caller's startTouch and classifies the
 * drag by length and direction. Mouse events are read first and touch events second, so a touch
 * overrides the start that the mouse gave.
 */
#include "controls/swipe_gesture.h"

#include <cmath>

#include "platform/input/input.h"

namespace {

const platform::Vec2 kNoGesture{0.0F, 0.0F};

}  // namespace

Swipe readSwipe(const platform::Input& input, float deadzone, bool& tap, platform::Vec2& startTouch,
                platform::Vec2& swipeDelta) {
  if (input.mouseButtonDown(0)) {
    tap = true;
    startTouch = input.mousePosition();
  } else if (input.mouseButtonUp(0)) {
    swipeDelta = kNoGesture;
    startTouch = kNoGesture;
  }

  if (input.touchCount() > 0) {
    switch (input.touch(0).phase) {
      case platform::TouchPhase::kBegan:
        // From the finger's own position: the mouse position may still hold an earlier
        // pointer's release. Both are screen pixels, so the two paths share one space.
        tap = true;
        startTouch = input.touch(0).position;
        break;
      case platform::TouchPhase::kEnded:
      case platform::TouchPhase::kCanceled:
        swipeDelta = kNoGesture;
        startTouch = kNoGesture;
        break;
      case platform::TouchPhase::kMoved:
      case platform::TouchPhase::kStationary:
        break;
    }
  }

  // Measured afresh from the start in each step, not added up.
  swipeDelta = kNoGesture;
  if (startTouch != kNoGesture) {
    if (input.touchCount() > 0) {
      swipeDelta = input.touch(0).position - startTouch;
    } else if (input.mouseButton(0)) {
      swipeDelta = input.mousePosition() - startTouch;
    }
  }

  // A drag of exactly the dead zone is no swipe. From (400, 300) to (280, 340) the drag is (-120,
  // 40), about 126 pixels long, which passes 100 and gives kLeft.
  if (glm::length(swipeDelta) <= deadzone) {
    return Swipe::kNone;
  }
  if (std::abs(swipeDelta.x) > std::abs(swipeDelta.y)) {
    return swipeDelta.x < 0.0F ? Swipe::kLeft : Swipe::kRight;
  }
  // Equal parts count as vertical: (80, 80) gives kUp.
  return swipeDelta.y < 0.0F ? Swipe::kDown : Swipe::kUp;
}
