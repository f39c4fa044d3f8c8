/*
 * Translates one SDL event at a time into the engine's own input event, keeping no state between
 * calls. A switch on the event type picks the case, and small helpers convert positions, button
 * numbers, pad names and stick values before the matching InputEvent factory is called. Mouse and
 * finger positions arrive in different units and take separate helpers, but both end in the same
 * pixel space. An empty result means the event is to be dropped, so callers must test for it.
 */
#include "app/window_events.h"

#include <algorithm>
#include <string>

namespace app {
namespace {

using platform::InputEvent;
using platform::Vec2;

// A point in window coordinates (origin top-left, y down) in screen pixels, y up.
Vec2 fromWindow(float x, float y, const WindowGeometry& geometry) {
  // Scaling comes before the flip because the flip uses the pixel height: with a 400x300 window of
  // 800x600 pixels, SDL's (100, 50) becomes (200, 500). The max keeps a zero window size from
  // dividing by zero.
  const Vec2 perPoint = geometry.pixelSize / glm::max(geometry.windowSize, Vec2(1.0F));
  return {x * perPoint.x, geometry.pixelSize.y - y * perPoint.y};
}

// A finger position given as 0..1 of the window in screen pixels, y up.
Vec2 fromTouch(float x, float y, const WindowGeometry& geometry) {
  // Touch positions are already fractions of the window, so windowSize plays no part: at 800x600
  // pixels, (0.25, 0.25) becomes (200, 450).
  return {x * geometry.pixelSize.x, (1.0F - y) * geometry.pixelSize.y};
}

// SDL numbers the middle button 2 and the right one 3, so subtracting one would swap them; the
// mapping is therefore spelled out. Unlisted buttons give nothing, and the caller drops the event.
std::optional<int> buttonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return std::nullopt;
  }
}

// The Input name of a game controller's button; nothing for those the game has no name for.
std::optional<std::string> padButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "PadA";
    case SDL_CONTROLLER_BUTTON_B:
      return "PadB";
    case SDL_CONTROLLER_BUTTON_X:
      return "PadX";
    case SDL_CONTROLLER_BUTTON_Y:
      return "PadY";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "PadBack";
    case SDL_CONTROLLER_BUTTON_START:
      return "PadStart";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "PadLeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "PadRightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "PadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "PadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "PadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "PadRight";
    default:
      return std::nullopt;
  }
}

// A stick axis's value in -1..1.
float axisValue(Sint16 value) {
  // A Sint16 reaches -32768 but the divisor is 32767, so full negative travel would come out just
  // below -1 without the clamp.
  return std::clamp(static_cast<float>(value) / static_cast<float>(SDL_JOYSTICK_AXIS_MAX), -1.0F,
                    1.0F);
}

}  // namespace

std::optional<InputEvent> toInputEvent(const SDL_Event& event, const WindowGeometry& geometry) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const std::optional<int> button = buttonIndex(event.button.button);
      if (event.button.which == SDL_TOUCH_MOUSEID || !button) {
        return std::nullopt;
      }
      const Vec2 at = fromWindow(static_cast<float>(event.button.x),
                                 static_cast<float>(event.button.y), geometry);
      return event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouseDown(*button, at)
                                               : InputEvent::mouseUp(*button, at);
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) {
        return std::nullopt;
      }
      return InputEvent::mouseMotion(fromWindow(static_cast<float>(event.motion.x),
                                                static_cast<float>(event.motion.y), geometry));
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const Vec2 at = fromTouch(event.tfinger.x, event.tfinger.y, geometry);
      const std::int64_t finger = event.tfinger.fingerId;
      if (event.type == SDL_FINGERDOWN) {
        return InputEvent::fingerDown(finger, at);
      }
      return event.type == SDL_FINGERUP ? InputEvent::fingerUp(finger, at)
                                        : InputEvent::fingerMotion(finger, at);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0) {
        return std::nullopt;
      }
      // Copied into a string at once, since SDL only keeps the returned text valid until the next
      // call. The name comes from the keycode, so it follows the keyboard layout and not the key's
      // physical place.
      std::string name = SDL_GetKeyName(event.key.keysym.sym);
      if (name.empty()) {
        return std::nullopt;
      }
      return event.type == SDL_KEYDOWN ? InputEvent::keyDown(std::move(name))
                                       : InputEvent::keyUp(std::move(name));
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      std::optional<std::string> name = padButtonName(event.cbutton.button);
      if (!name) {
        return std::nullopt;
      }
      return event.type == SDL_CONTROLLERBUTTONDOWN
                 ? InputEvent::padButtonDown(event.cbutton.which, std::move(*name))
                 : InputEvent::padButtonUp(event.cbutton.which, std::move(*name));
    }
    case SDL_CONTROLLERAXISMOTION:
      // Just the left stick is passed on; the right stick and the triggers fall to the default and
      // are dropped.
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          return InputEvent::padAxis(event.caxis.which, InputEvent::Axis::kX,
                                     axisValue(event.caxis.value));
        case SDL_CONTROLLER_AXIS_LEFTY:
          // SDL's y grows downward; the game's grows upward.
          return InputEvent::padAxis(event.caxis.which, InputEvent::Axis::kY,
                                     -axisValue(event.caxis.value));
        default:
          return std::nullopt;
      }
    // For a removal SDL gives the instance id, the same id that button and axis events carry, so
    // it matches the pad they named.
    case SDL_CONTROLLERDEVICEREMOVED:
      return InputEvent::padRemoved(event.cdevice.which);
    default:
      return std::nullopt;
  }
}

}  // namespace app
