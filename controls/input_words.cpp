/*
 * Keeps a label's text in step with the kind of input used last, by asking the input subsystem on
 * awake and again on every update.
 */
#include "controls/input_words.h"

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace {

platform::InputKind lastKind(const platform::Engine& engine) {
  const auto* input = engine.subsystem<platform::Input>();
  return input != nullptr ? input->lastInputKind() : platform::InputKind::kPointer;
}

// Refresh runs each frame, so the text is set only when it differs from what the label already
// shows.
void show(platform::Label& label, const std::string& text) {
  if (label.text() != text) {
    label.setText(text);
  }
}

}  // namespace

// Uses the label without a null check, so it must be wired before awake.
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

std::vector<platform::WiredField> InputWords::requiredFields() const {
  return {
      {"label", label},
  };
}
