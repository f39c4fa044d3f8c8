/*
 * Feeds a whole gesture into Input as single events and runs a frame after each, because Input
 * applies what it is fed only when a frame starts. playSwipe works out an end point and leaves the
 * rest to playDrag.
 */
#include "platform/input/gestures.h"

#include "platform/input/input.h"

namespace platform {

void playDrag(Input& input, Pointer pointer, Vec2 from, Vec2 to, long long moves,
              const std::function<void()>& frame) {
  const bool finger = pointer == Pointer::kFinger;
  input.feed(finger ? InputEvent::fingerDown(kGestureFinger, from)
                    : InputEvent::mouseDown(0, from));
  frame();
  for (long long i = 1; i <= moves; ++i) {
    // Counting from 1 makes the last move reach `to`: a 300 pixel swipe in 6 moves goes 50, 100
    // and so on to 300. With no moves the loop, and its division, is skipped.
    const Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
    input.feed(finger ? InputEvent::fingerMotion(kGestureFinger, at) : InputEvent::mouseMotion(at));
    frame();
  }
  input.feed(finger ? InputEvent::fingerUp(kGestureFinger, to) : InputEvent::mouseUp(0, to));
  frame();
}

void playSwipe(Input& input, SwipeDirection direction, const std::function<void()>& frame) {
  Vec2 step(0.0F);
  switch (direction) {
    case SwipeDirection::kLeft:
      step = {-1.0F, 0.0F};
      break;
    case SwipeDirection::kRight:
      step = {1.0F, 0.0F};
      break;
    case SwipeDirection::kUp:
      step = {0.0F, 1.0F};
      break;
    case SwipeDirection::kDown:
      step = {0.0F, -1.0F};
      break;
  }
  const Vec2 centre = input.screen().centre();
  playDrag(input, Pointer::kFinger, centre, centre + step * kSwipeDistance, kSwipeMoves, frame);
}

}  // namespace platform
