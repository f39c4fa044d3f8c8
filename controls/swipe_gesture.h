#pragma once

#include "platform/math.h"

namespace platform {
class Input;
}  // namespace platform

// A one-finger (or primary mouse button) drag read once per physics step and classified as a
// swipe, as both swipe controllers read it.
enum class Swipe { kNone, kLeft, kRight, kUp, kDown };

// Reads this physics step's pointer into the gesture: `tap` is set when a press begins (and
// left alone otherwise; a press of either kind starts its gesture from its own position),
// `startTouch` holds where the gesture began ((0, 0): none), and `swipeDelta` the drag so far, in
// screen pixels. Returns the swipe once the drag is longer than `deadzone` pixels (the gesture
// stays open until then): horizontal when |x| > |y|, otherwise vertical.
Swipe readSwipe(const platform::Input& input, float deadzone, bool& tap, platform::Vec2& startTouch,
                platform::Vec2& swipeDelta);
