#pragma once

#include <cstdint>
#include <string>

#include "platform/math.h"

namespace platform {

// One input event, as the window (from SDL's events) or the automation driver reports it.
// Positions are screen pixels, origin bottom-left, y up. Mouse buttons: 0 primary (left),
// 1 secondary (right), 2 middle, 3 and 4 extra. Key names follow SDL's key names
// ("Escape", "F12", "Space", "A", "Left").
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
  };

  Type type = Type::kMouseMotion;
  int button = 0;
  std::int64_t finger = 0;
  Vec2 position{0.0F};
  std::string key;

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
};

}  // namespace platform
