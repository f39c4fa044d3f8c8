/*
 * Polls the keys once per frame and turns them into pause, focus moves and button clicks. Pause is
 * handled first, so the later steps see the state it leaves behind. Swipe presses are left alone
 * while a swipe controller can use them and dropped otherwise.
 */
#include "controls/key_controls.h"

#include "controls/game_keys.h"
#include "controls/mobile_input.h"
#include "controls/mobiletouchbas.h"
#include "core/toplu_scr.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

void KeyControls::update() {
  auto* input = engine().subsystem<platform::Input>();
  auto* ui = engine().subsystem<platform::UiSystem>();
  if (input == nullptr || ui == nullptr) {
    return;
  }
  using game_keys::pressedThisFrame;

  if (pressedThisFrame(*input, game_keys::kPause)) {
    // One branch at most runs, so a single press cannot both pause and resume.
    if (run->runOnScreen()) {
      run->oyunPause();
    } else if (run->oyuniciAyar->activeInHierarchy()) {
      run->oyunResume();
    }
  }

  if (input->keyDown(game_keys::kFocusKey)) {
    ui->moveFocus(1);
  }
  // The d-pad keys are swipe keys too: PadDown moves the focus here, but is left for the swipe
  // controller during play.
  if (!swipesCount()) {
    if (pressedThisFrame(*input, game_keys::kFocusNext)) {
      ui->moveFocus(1);
    }
    if (pressedThisFrame(*input, game_keys::kFocusPrevious)) {
      ui->moveFocus(-1);
    }
    game_keys::dropSwipePresses(*input);
  }

  if (pressedThisFrame(*input, game_keys::kPress)) {
    // A focused button takes the press alone; the main buttons are not tried after it.
    if (ui->focusedButton() != nullptr) {
      ui->clickFocused();
      return;
    }
    for (platform::Button* button : mainButtons) {
      if (ui->clickIfReachable(*button)) {
        return;
      }
    }
  }
}

bool KeyControls::swipesCount() const {
  if (engine().time().timeScale() <= 0.0F) {
    return false;
  }
  // A controller that is absent from the object counts as disabled.
  const auto* swipes = run->direc->getComponent<MobileInput>();
  const auto* tutorial = run->direc->getComponent<Mobiletouchbas>();
  return (swipes != nullptr && swipes->enabled()) || (tutorial != nullptr && tutorial->enabled());
}

std::vector<platform::WiredField> KeyControls::requiredFields() const {
  return {
      {"run", run},
  };
}
