#pragma once

#include <cstdint>
#include <functional>

#include "platform/math.h"

namespace platform {

class Input;

// Gestures played into Input the way a hand would give them, one frame per step: what the
// automation driver's drag, touch and swipe commands and the fuzzer's hands share.

// What presses: kGestureFinger, or mouse button 0.
enum class Pointer : std::uint8_t { kFinger, kMouse };
enum class SwipeDirection : std::uint8_t { kLeft, kRight, kUp, kDown };

// The finger a played gesture touches with.
inline constexpr std::int64_t kGestureFinger = 1;
// A swipe: a finger drag this many pixels from the screen centre, over this many moves.
inline constexpr float kSwipeDistance = 300.0F;
inline constexpr long long kSwipeMoves = 6;

// Presses at `from`, moves to `to` in `moves` equal moves and releases there; `frame` runs one
// frame after the press, after each move and after the release.
void playDrag(Input& input, Pointer pointer, Vec2 from, Vec2 to, long long moves,
              const std::function<void()>& frame);
// A swipe from the screen centre towards `direction` (up is +y).
void playSwipe(Input& input, SwipeDirection direction, const std::function<void()>& frame);

}  // namespace platform
