/*
 * Turns pad events into key changes. Each pad id has its own record of held buttons, stick
 * position and stick key; apply compares an event with that record and calls the sink only when a
 * key changes.
 */
#include "platform/input/gamepads.h"

#include <cmath>

namespace platform {

void Gamepads::apply(const InputEvent& event, const KeySink& sink) {
  using Type = InputEvent::Type;
  switch (event.type) {
    case Type::kPadButtonDown:
      if (pads_[event.pad].held.insert(event.key).second) {
        sink(event.key, true);
      }
      break;
    case Type::kPadButtonUp:
      if (auto pad = pads_.find(event.pad);
          pad != pads_.end() && pad->second.held.erase(event.key) > 0) {
        sink(event.key, false);
      }
      break;
    case Type::kPadAxis: {
      Pad& pad = pads_[event.pad];
      (event.axis == InputEvent::Axis::kX ? pad.stick.x : pad.stick.y) = event.value;
      moveStick(pad, sink);
      break;
    }
    case Type::kPadRemoved:
      if (auto pad = pads_.find(event.pad); pad != pads_.end()) {
        for (const std::string& key : pad->second.held) {
          sink(key, false);
        }
        if (!pad->second.stickKey.empty()) {
          sink(pad->second.stickKey, false);
        }
        pads_.erase(pad);
      }
      break;
    default:
      break;
  }
}

void Gamepads::moveStick(Pad& pad, const KeySink& sink) {
  const float reach = glm::length(pad.stick);
  // While a stick key is held only the distance counts: a stick going from (-0.9, 0) to (-0.4,
  // 0.8) keeps PadStickLeft, and must fall below 0.3 before another direction can press.
  if (!pad.stickKey.empty()) {
    if (reach < kReleaseAt) {
      sink(pad.stickKey, false);
      pad.stickKey.clear();
    }
    return;
  }
  if (reach <= kPushAt) {
    return;
  }
  // An exact diagonal counts as vertical: (0.5, 0.5) gives PadStickUp.
  if (std::abs(pad.stick.x) > std::abs(pad.stick.y)) {
    pad.stickKey = pad.stick.x < 0.0F ? "PadStickLeft" : "PadStickRight";
  } else {
    pad.stickKey = pad.stick.y < 0.0F ? "PadStickDown" : "PadStickUp";
  }
  sink(pad.stickKey, true);
}

}  // namespace platform
