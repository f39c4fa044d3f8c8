#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/input/input_event.h"
#include "platform/math.h"

namespace platform {

// What the plugged-in gamepads hold, as key presses: each button is the key of its own name,
// and the left stick pushed out of its dead zone is one of the keys "PadStickLeft",
// "PadStickRight", "PadStickUp" and "PadStickDown" (its main direction when it left the dead
// zone), held until the stick comes back near the centre. So one push makes one press however
// the stick wobbles on the way, and a resting stick that drifts a little makes none.
class Gamepads {
 public:
  // How far from the centre (0..1) a stick must go to press its key ...
  static constexpr float kPushAt = 0.5F;
  // ... and come back to release it.
  static constexpr float kReleaseAt = 0.3F;

  // Receives a key going down (true) or up (false).
  using KeySink = std::function<void(std::string_view key, bool down)>;

  // Applies a pad event (button, axis or removal), passing on the key changes it makes; an
  // unplugged pad releases whatever it held.
  void apply(const InputEvent& event, const KeySink& sink);
  // Forgets what every pad holds (Input has released all keys).
  void clear() { pads_.clear(); }

 private:
  struct Pad {
    std::set<std::string, std::less<>> held;
    Vec2 stick{0.0F};
    // The stick's key while it is pushed, else empty.
    std::string stickKey;
  };

  void moveStick(Pad& pad, const KeySink& sink);

  std::map<std::int64_t, Pad> pads_;
};

}  // namespace platform
