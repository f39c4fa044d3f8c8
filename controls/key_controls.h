#pragma once

#include <vector>

#include "platform/component.h"

namespace platform {
class Button;
}  // namespace platform

class TopluScr;

// Plays the screens without a pointer. Space, Enter or a gamepad's A press the focused button,
// or else the screen's main button (the first reachable of `mainButtons`); Escape, P or Start
// pause a run and resume a paused one; Tab, and the d-pad while no swipe counts, move the
// focus among the buttons a press could reach. The swipe keys themselves go to the swipe
// controllers through Input; those pressed while no swipe counts (the menus, a paused run, a
// crash) are dropped here, so that they do not swipe later.
class KeyControls : public platform::Component {
 public:
  // The run controller: its pause and resume, and `direc` with the swipe controllers.
  TopluScr* run = nullptr;
  // The buttons a press key clicks when no focus shows, the most urgent first.
  std::vector<platform::Button*> mainButtons;

  void update() override;

  [[nodiscard]] std::string_view typeName() const override { return "KeyControls"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  // True while a swipe controller is enabled and game time runs.
  [[nodiscard]] bool swipesCount() const;
};
