/*
 * Builds the events that Input::feed takes, one factory per event type. Three helpers fill in the
 * fields that a family of events shares, and the factories add what is particular to theirs. A
 * reader has to go by `type` first, because the other fields carry meaning only for some types.
 */
#include "platform/input/input_event.h"

#include <utility>

namespace platform {
namespace {

// Mouse events pass finger 0, and finger events pass button 0, merely as fillers. Motion has no
// button either: Input reads just the position from a mouse move, so its 0 does not mean button 0
// is down.
InputEvent pointerEvent(InputEvent::Type type, int button, std::int64_t finger, Vec2 position) {
  InputEvent event;
  event.type = type;
  event.button = button;
  event.finger = finger;
  event.position = position;
  return event;
}

InputEvent keyEvent(InputEvent::Type type, std::string key) {
  InputEvent event;
  event.type = type;
  event.key = std::move(key);
  return event;
}

InputEvent padEvent(InputEvent::Type type, std::int64_t pad) {
  InputEvent event;
  event.type = type;
  event.pad = pad;
  return event;
}

}  // namespace

InputEvent InputEvent::mouseDown(int button, Vec2 position) {
  return pointerEvent(Type::kMouseDown, button, 0, position);
}

InputEvent InputEvent::mouseUp(int button, Vec2 position) {
  return pointerEvent(Type::kMouseUp, button, 0, position);
}

InputEvent InputEvent::mouseMotion(Vec2 position) {
  return pointerEvent(Type::kMouseMotion, 0, 0, position);
}

InputEvent InputEvent::fingerDown(std::int64_t finger, Vec2 position) {
  return pointerEvent(Type::kFingerDown, 0, finger, position);
}

InputEvent InputEvent::fingerUp(std::int64_t finger, Vec2 position) {
  return pointerEvent(Type::kFingerUp, 0, finger, position);
}

InputEvent InputEvent::fingerMotion(std::int64_t finger, Vec2 position) {
  return pointerEvent(Type::kFingerMotion, 0, finger, position);
}

InputEvent InputEvent::keyDown(std::string key) { return keyEvent(Type::kKeyDown, std::move(key)); }

InputEvent InputEvent::keyUp(std::string key) { return keyEvent(Type::kKeyUp, std::move(key)); }

InputEvent InputEvent::focusLost() {
  InputEvent event;
  event.type = Type::kFocusLost;
  return event;
}

InputEvent InputEvent::padButtonDown(std::int64_t pad, std::string name) {
  InputEvent event = padEvent(Type::kPadButtonDown, pad);
  // The button's name travels in `key`, the field keyboard events use, so Gamepads can pass it on
  // unchanged as a key name.
  event.key = std::move(name);
  return event;
}

InputEvent InputEvent::padButtonUp(std::int64_t pad, std::string name) {
  InputEvent event = padEvent(Type::kPadButtonUp, pad);
  event.key = std::move(name);
  return event;
}

// One event carries one axis, so a diagonal push takes two; Gamepads keeps the other axis's last
// value between them.
InputEvent InputEvent::padAxis(std::int64_t pad, Axis axis, float value) {
  InputEvent event = padEvent(Type::kPadAxis, pad);
  event.axis = axis;
  event.value = value;
  return event;
}

InputEvent InputEvent::padRemoved(std::int64_t pad) { return padEvent(Type::kPadRemoved, pad); }

}  // namespace platform
