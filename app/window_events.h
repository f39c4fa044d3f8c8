#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input/input_event.h"
#include "platform/math.h"

namespace app {

// The window's size in SDL's window coordinates and in drawable pixels (larger on a
// high-density display).
struct WindowGeometry {
  platform::Vec2 windowSize{1.0F};
  platform::Vec2 pixelSize{1.0F};
};

// The Input event that an SDL mouse, finger or key event stands for, in screen pixels with
// the origin at the bottom-left (y = height - SDL's y); nothing for other events, key
// repeats, keys without a name, and the mouse events SDL makes up from touches (the Input
// service already moves the mouse with the first finger). Mouse buttons: left 0, right 1,
// middle 2, extra 3 and 4.
std::optional<platform::InputEvent> toInputEvent(const SDL_Event& event,
                                                 const WindowGeometry& geometry);

}  // namespace app
