#include "controls/input_words.h"

#include "controls/game_keys.h"
#include "controls/mobiletouchbas.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace {

platform::InputKind lastKind(const platform::Engine& engine) {
  const auto* input = engine.subsystem<platform::Input>();
  return input != nullptr ? input->lastInputKind() : platform::InputKind::kPointer;
}

void show(platform::Label& label, const std::string& text) {
  if (label.text() != text) {
    label.setText(text);
  }
}

// The swipe the tutorial's current hint waits for.
Swipe awaitedSwipe() {
  if (Mobiletouchbas::kapa) {
    return Swipe::kDown;
  }
  if (Mobiletouchbas::ikisi) {
    return Swipe::kUp;
  }
  if (Mobiletouchbas::solAc) {
    return Swipe::kLeft;
  }
  return Mobiletouchbas::sagAc ? Swipe::kRight : Swipe::kNone;
}

}  // namespace

void InputWords::refresh() {
  switch (lastKind(engine())) {
    case platform::InputKind::kPointer:
      show(*label, pointerWords);
      break;
    case platform::InputKind::kKey:
      show(*label, keyWords);
      break;
    case platform::InputKind::kPad:
      show(*label, padWords);
      break;
  }
}

void TutorialWords::refresh() {
  const std::pair now{awaitedSwipe(), lastKind(engine())};
  if (shown_ != now) {
    shown_ = now;
    show(*label, game_keys::swipeHint(now.first, now.second));
  }
}
