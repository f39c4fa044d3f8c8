/*
 * Turns queued events into the state that game code polls. feed only queues; frameInput applies
 * the queue in order, and the press, move and release handlers update held state, edges and
 * pointer events. afterPhysicsStep then drops the step edges and moves each touch on by one phase.
 * The first finger also goes through the mouse handlers, and pads go through the key handlers, so
 * they share the same duplicate checks.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <utility>

namespace platform {

Input::Input() {
  // Room for a busy frame, so that steady frames do not allocate.
  queued_.reserve(64);
  applying_.reserve(64);
  pointerEvents_.reserve(64);
  touches_.reserve(10);
}

void Input::feed(InputEvent event) { queued_.push_back(std::move(event)); }

bool Input::mouseButton(int button) const {
  // The range check comes first, so an untracked button reads false and never indexes the array.
  return validButton(button) && held_[static_cast<std::size_t>(button)];
}

bool Input::mouseButtonDown(int button) const {
  return validButton(button) && wentDown_[static_cast<std::size_t>(button)];
}

bool Input::mouseButtonUp(int button) const {
  return validButton(button) && wentUp_[static_cast<std::size_t>(button)];
}

bool Input::key(std::string_view name) const { return keysHeld_.contains(name); }

bool Input::keyDown(std::string_view name) const { return keysDown_.contains(name); }

bool Input::keyDownSinceStep(std::string_view name) const {
  return keysDownSinceStep_.contains(name);
}

// Only the step's record is dropped; key() and keyDown() still report the press.
void Input::takeStepPress(std::string_view name) {
  if (auto found = keysDownSinceStep_.find(name); found != keysDownSinceStep_.end()) {
    keysDownSinceStep_.erase(found);
  }
}

// Only per-frame records are cleared here. The step edges stay, since a frame may pass without a
// physics step.
void Input::frameInput() {
  keysDown_.clear();
  pointerEvents_.clear();
  // Swapped out first: nothing fed while applying can land in this frame.
  applying_.swap(queued_);
  for (const InputEvent& event : applying_) {
    apply(event);
  }
  // Clearing keeps the capacity, so the two buffers swap roles each frame without allocating
  // again.
  applying_.clear();
}

void Input::afterPhysicsStep() {
  wentDown_.fill(false);
  wentUp_.fill(false);
  keysDownSinceStep_.clear();
  mouseEdgePending_ = false;
  mousePosition_ = mouseLatest_;

  // Finished touches go before the others advance, so one that turns Ended below stays for the
  // next step to read. A tap within one frame reads Began in step 1, Ended in step 2, and is
  // erased after that.
  std::erase_if(touches_, [](const TouchState& state) {
    return state.touch.phase == TouchPhase::kEnded || state.touch.phase == TouchPhase::kCanceled;
  });
  for (TouchState& state : touches_) {
    Touch& touch = state.touch;
    if (state.endPending) {
      state.endPending = false;
      touch.phase = TouchPhase::kEnded;
    } else if (touch.phase == TouchPhase::kBegan && state.latest != touch.position) {
      touch.phase = TouchPhase::kMoved;
    } else {
      touch.phase = TouchPhase::kStationary;
    }
    touch.position = state.latest;
  }
}

void Input::apply(const InputEvent& event) {
  using Type = InputEvent::Type;
  switch (event.type) {
    case Type::kMouseDown:
      pressMouse(event.button, event.position);
      break;
    case Type::kMouseUp:
      releaseMouse(event.button, event.position);
      break;
    case Type::kMouseMotion:
      moveMouse(event.position);
      break;
    case Type::kFingerDown:
      pressFinger(event.finger, event.position);
      break;
    case Type::kFingerUp:
      releaseFinger(event.finger, event.position);
      break;
    case Type::kFingerMotion:
      moveFinger(event.finger, event.position);
      break;
    case Type::kKeyDown:
      // A repeat of a held key must not take the last kind back from a pointer or pad used since.
      if (!keysHeld_.contains(event.key)) {
        lastKind_ = InputKind::kKey;
      }
      pressKey(event.key);
      break;
    case Type::kKeyUp:
      releaseKey(event.key);
      break;
    case Type::kFocusLost:
      loseFocus();
      break;
    case Type::kPadButtonDown:
    case Type::kPadButtonUp:
    case Type::kPadAxis:
    case Type::kPadRemoved:
      gamepads_.apply(event, [this](std::string_view key, bool down) {
        if (down) {
          lastKind_ = InputKind::kPad;
          pressKey(key);
        } else {
          releaseKey(key);
        }
      });
      break;
  }
}

void Input::pressKey(std::string_view name) {
  // A held key's repeats are not new presses.
  if (keysHeld_.contains(name)) {
    return;
  }
  keysHeld_.emplace(name);
  keysDown_.emplace(name);
  keysDownSinceStep_.emplace(name);
}

// The down records are left alone, so a key tapped within one frame still reads as pressed.
void Input::releaseKey(std::string_view name) {
  if (auto found = keysHeld_.find(name); found != keysHeld_.end()) {
    keysHeld_.erase(found);
  }
}

void Input::moveMouse(Vec2 position) {
  mouseLatest_ = position;
  // After a press at (100, 50) and a move to (140, 50) with no step between, mousePosition() stays
  // at (100, 50) until the step has run. The pointer event below carries (140, 50) at once.
  if (!mouseEdgePending_) {
    mousePosition_ = position;
  }
  if (held_[0]) {
    pointerEvents_.push_back({PointerEvent::Kind::kMove, position});
  }
}

void Input::pressMouse(int button, Vec2 position) {
  const auto index = static_cast<std::size_t>(button);
  if (!validButton(button) || held_[index]) {
    return;
  }
  // A new press starts where it happens, even over a release that no step has seen yet.
  mouseLatest_ = position;
  mousePosition_ = position;
  mouseEdgePending_ = true;
  held_[index] = true;
  wentDown_[index] = true;
  lastKind_ = InputKind::kPointer;
  if (button == 0) {
    pointerEvents_.push_back({PointerEvent::Kind::kPress, position});
  }
}

void Input::releaseMouse(int button, Vec2 position) {
  const auto index = static_cast<std::size_t>(button);
  // A release without a press (one that began outside the window) is not an edge.
  if (!validButton(button) || !held_[index]) {
    return;
  }
  mouseLatest_ = position;
  // A press at (10, 10) released at (30, 10) before any step keeps reporting (10, 10);
  // afterPhysicsStep then shows (30, 10).
  if (!mouseEdgePending_) {
    mousePosition_ = position;
  }
  mouseEdgePending_ = true;
  held_[index] = false;
  wentUp_[index] = true;
  if (button == 0) {
    pointerEvents_.push_back({PointerEvent::Kind::kRelease, position});
  }
}

Input::TouchState* Input::liveTouch(std::int64_t finger) {
  for (TouchState& state : touches_) {
    const TouchPhase phase = state.touch.phase;
    // A lifted finger's touch stays listed until a step has read its end. Skipping it here lets a
    // new press with the same id start a touch of its own.
    if (state.touch.fingerId == finger && !state.endPending && phase != TouchPhase::kEnded &&
        phase != TouchPhase::kCanceled) {
      return &state;
    }
  }
  return nullptr;
}

void Input::pressFinger(std::int64_t finger, Vec2 position) {
  if (liveTouch(finger) != nullptr) {
    return;
  }
  touches_.push_back({Touch{finger, TouchPhase::kBegan, position}, position, false});
  lastKind_ = InputKind::kPointer;
  // Later fingers do not move the mouse. When the driving finger lifts, fingers already down do
  // not take over; the next one pressed does.
  if (!mouseFinger_) {
    mouseFinger_ = finger;
    pressMouse(0, position);
  }
}

void Input::releaseFinger(std::int64_t finger, Vec2 position) {
  TouchState* state = liveTouch(finger);
  if (state == nullptr) {
    return;
  }
  state->latest = position;
  if (state->touch.phase == TouchPhase::kBegan) {
    state->endPending = true;  // no step has seen it begin yet
  } else {
    state->touch.phase = TouchPhase::kEnded;
    state->touch.position = position;
  }
  if (mouseFinger_ == finger) {
    mouseFinger_.reset();
    releaseMouse(0, position);
  }
}

void Input::moveFinger(std::int64_t finger, Vec2 position) {
  TouchState* state = liveTouch(finger);
  if (state == nullptr) {
    return;
  }
  state->latest = position;
  // A touch still in Began keeps its starting position; the newer one waits in `latest` for
  // afterPhysicsStep.
  if (state->touch.phase != TouchPhase::kBegan) {
    state->touch.phase = TouchPhase::kMoved;
    state->touch.position = position;
  }
  if (mouseFinger_ == finger) {
    moveMouse(position);
  }
}

// Cancelled touches stay listed for the next step to read, and afterPhysicsStep then erases them.
void Input::loseFocus() {
  for (TouchState& state : touches_) {
    state.endPending = false;
    state.touch.phase = TouchPhase::kCanceled;
    state.touch.position = state.latest;
  }
  mouseFinger_.reset();
  // This must come before the loop below clears held_[0], or the UI would get no cancel for its
  // open press.
  if (held_[0]) {
    pointerEvents_.push_back({PointerEvent::Kind::kCancel, mouseLatest_});
  }
  for (std::size_t i = 0; i < held_.size(); ++i) {
    // Held buttons get an up edge, and up edges already waiting for a step are kept.
    wentUp_[i] = wentUp_[i] || held_[i];
    held_[i] = false;
  }
  keysHeld_.clear();
  // The pads must forget along with keysHeld_: a button still recorded as held, whose release
  // never arrived, would have its next press dropped as a duplicate.
  gamepads_.clear();
}

}  // namespace platform
