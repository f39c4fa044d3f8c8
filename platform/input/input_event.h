#pragma once

#include <cstdint>
#include <string>

#include "platform/math.h"

namespace platform {

// One input event, as the window (from SDL's events) or the automation driver reports it.
// Positions are screen pixels, origin bottom-left, y up. Mouse buttons: 0 primary (left),
// 1 secondary (right), 2 middle, 3 and 4 extra. Key names follow SDL's key names
// ("Escape", "F12", "Space", "A", "Left"). A gamepad's buttons are named "PadA", "PadB",
// "PadX", "PadY", "PadBack", "PadStart", "PadUp", "PadDown", "PadLeft", "PadRight" (the
// d-pad), "PadLeftShoulder", "PadRightShoulder"; Input reads them as keys of those names.
struct InputEvent {
  enum class Type {
    kMouseDown,
    kMouseUp,
    kMouseMotion,
    kFingerDown,
    kFingerUp,
    kFingerMotion,
    kKeyDown,
    kKeyUp,
    // The window lost focus: touches are cancelled, buttons and keys released.
    kFocusLost,
    // A gamepad's button (named in `key`) went down / up.
    kPadButtonDown,
    kPadButtonUp,
    // A gamepad's left stick moved along `axis` to `value`.
    kPadAxis,
    // A gamepad was unplugged: what it held is released.
    kPadRemoved,
  };

  // The left stick's axes; values run from -1 to 1, right and up positive.
  enum class Axis { kX, kY };

  Type type = Type::kMouseMotion;
  int button = 0;
  std::int64_t finger = 0;
  Vec2 position{0.0F};
  std::string key;
  // Which gamepad (the window's id for it), and the stick's axis and value.
  std::int64_t pad = 0;
  Axis axis = Axis::kX;
  float value = 0.0F;

  // A mouse button pressed / released at `position`, or the mouse moved to it.
  static InputEvent mouseDown(int button, Vec2 position);
  static InputEvent mouseUp(int button, Vec2 position);
  static InputEvent mouseMotion(Vec2 position);
  // A finger touched / left / moved on the screen at `position`.
  static InputEvent fingerDown(std::int64_t finger, Vec2 position);
  static InputEvent fingerUp(std::int64_t finger, Vec2 position);
  static InputEvent fingerMotion(std::int64_t finger, Vec2 position);
  // A key went down / up.
  static InputEvent keyDown(std::string key);
  static InputEvent keyUp(std::string key);
  // The window lost focus.
  static InputEvent focusLost();
  // Gamepad `pad`'s button `name` went down / up.
  static InputEvent padButtonDown(std::int64_t pad, std::string name);
  static InputEvent padButtonUp(std::int64_t pad, std::string name);
  // Gamepad `pad`'s left stick moved to `value` (-1..1, right and up positive) along `axis`.
  static InputEvent padAxis(std::int64_t pad, Axis axis, float value);
  // Gamepad `pad` was unplugged.
  static InputEvent padRemoved(std::int64_t pad);
};

}  // namespace platform
