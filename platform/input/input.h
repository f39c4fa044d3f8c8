#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/gamepads.h"
#include "platform/input/input_event.h"
#include "platform/input/screen.h"
#include "platform/math.h"
#include "platform/subsystem.h"

namespace platform {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

// A finger on the screen as the physics steps see it.
struct Touch {
  std::int64_t fingerId = 0;
  TouchPhase phase = TouchPhase::kBegan;
  // Screen pixels, origin bottom-left, y up.
  Vec2 position{0.0F};
};

// What the player last pressed with.
enum class InputKind { kPointer, kKey, kPad };

// A press, move, release or cancel of the primary pointer (mouse button 0, or the first
// finger), for the UI.
struct PointerEvent {
  enum class Kind { kPress, kMove, kRelease, kCancel };
  Kind kind = Kind::kMove;
  Vec2 position{0.0F};
};

// The input state the game reads. Events are fed in (by the window or the automation driver)
// and applied at the start of the next frame, in frameInput().
//
// Pointer state is kept per physics step, so that code in fixedUpdate sees every edge once:
// mouseButtonDown/Up stay set until a physics step has run (so with the time scale at 0 they
// wait for the next step), a touch reads Began in exactly one step and Ended in exactly one
// step. While an edge has not been seen by a step, the pointer's reported position stays where
// the edge happened, so a step always sees a press or release at its own position; later moves
// show from the next step on. A press always moves it to its own position, even past a release
// that no step has seen (a click that paused the game), so the press's gesture starts there. A
// finger that goes down and up within one frame reads Began in one step and Ended in the next.
//
// The first finger down also drives mouse button 0 and the mouse position, as most engines do.
// Keys are per frame: keyDown holds for the frame the key went down; keyDownSinceStep holds,
// as the mouse edges do, until a physics step has run. Gamepad buttons and stick pushes read
// as keys (see Gamepads).
class Input : public Subsystem {
 public:
  // Mouse buttons 0 to kMouseButtons - 1 are tracked; other buttons are ignored.
  static constexpr int kMouseButtons = 5;

  Input();

  // Queues an event, applied at the start of the next frame. Main thread.
  void feed(InputEvent event);

  // The screen the positions refer to.
  [[nodiscard]] Screen& screen() { return screen_; }
  [[nodiscard]] const Screen& screen() const { return screen_; }

  // Fingers on the screen, in the order they went down.
  [[nodiscard]] std::size_t touchCount() const { return touches_.size(); }
  // The touch at `index` (0 = the oldest); index must be below touchCount().
  [[nodiscard]] const Touch& touch(std::size_t index) const { return touches_[index].touch; }

  // True while `button` is held.
  [[nodiscard]] bool mouseButton(int button) const;
  // True if `button` went down since the last physics step.
  [[nodiscard]] bool mouseButtonDown(int button) const;
  // True if `button` went up since the last physics step.
  [[nodiscard]] bool mouseButtonUp(int button) const;
  // The mouse (or first finger) in screen pixels.
  [[nodiscard]] Vec2 mousePosition() const { return mousePosition_; }

  // True while the key named `name` is held.
  [[nodiscard]] bool key(std::string_view name) const;
  // True in the frame the key named `name` went down.
  [[nodiscard]] bool keyDown(std::string_view name) const;
  // True if the key named `name` went down since the last physics step, so that code in
  // fixedUpdate sees every press once, as it sees the mouse edges.
  [[nodiscard]] bool keyDownSinceStep(std::string_view name) const;
  // Forgets that the key went down since the last physics step: a press that has been used
  // elsewhere (to move a focus) is then not also read by the next step.
  void takeStepPress(std::string_view name);

  // The pointer (mouse or finger), a key or a gamepad: whichever last went down. The pointer
  // before anything has.
  [[nodiscard]] InputKind lastInputKind() const { return lastKind_; }

  // The primary pointer's events applied this frame, in order, at their own positions.
  [[nodiscard]] const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

  void frameInput() override;
  void afterPhysicsStep() override;

 private:
  struct TouchState {
    Touch touch;
    // Where the finger is now; shown once the touch's Began has been seen by a step.
    Vec2 latest{0.0F};
    // Lifted before any step saw it begin: reads Ended in the step after its Began.
    bool endPending = false;
  };

  void apply(const InputEvent& event);
  void pressMouse(int button, Vec2 position);
  void releaseMouse(int button, Vec2 position);
  void moveMouse(Vec2 position);
  void pressFinger(std::int64_t finger, Vec2 position);
  void releaseFinger(std::int64_t finger, Vec2 position);
  void moveFinger(std::int64_t finger, Vec2 position);
  void loseFocus();
  void pressKey(std::string_view name);
  void releaseKey(std::string_view name);
  [[nodiscard]] TouchState* liveTouch(std::int64_t finger);
  static bool validButton(int button) { return button >= 0 && button < kMouseButtons; }

  Screen screen_;
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> applying_;
  std::vector<PointerEvent> pointerEvents_;

  std::array<bool, kMouseButtons> held_{};
  std::array<bool, kMouseButtons> wentDown_{};
  std::array<bool, kMouseButtons> wentUp_{};
  Vec2 mousePosition_{0.0F};
  Vec2 mouseLatest_{0.0F};
  // A button edge not yet seen by a physics step holds the reported mouse position.
  bool mouseEdgePending_ = false;

  std::vector<TouchState> touches_;
  std::optional<std::int64_t> mouseFinger_;

  std::set<std::string, std::less<>> keysHeld_;
  std::set<std::string, std::less<>> keysDown_;
  std::set<std::string, std::less<>> keysDownSinceStep_;
  Gamepads gamepads_;
  InputKind lastKind_ = InputKind::kPointer;
};

}  // namespace platform
