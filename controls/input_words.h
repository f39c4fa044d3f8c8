#pragma once

#include <optional>
#include <string>
#include <utility>

#include "controls/swipe_gesture.h"
#include "platform/component.h"

namespace platform {
class Label;
enum class InputKind;
}  // namespace platform

// A label that tells the player how to do something in the terms of what they last played
// with: the pointer's words until a key or a gamepad button goes down, then those of the
// keyboard or the pad (and back when the pointer is used again).
class InputWords : public platform::Component {
 public:
  platform::Label* label = nullptr;
  std::string pointerWords;
  std::string keyWords;
  std::string padWords;

  void awake() override { refresh(); }
  void update() override { refresh(); }

  [[nodiscard]] std::string_view typeName() const override { return "InputWords"; }

 private:
  void refresh();
};

// The tutorial hint's line of words: the swipe the current hint accepts, named in the terms of
// the player's last kind of input ("Swipe right to ...", "Press Right or D to ...").
class TutorialWords : public platform::Component {
 public:
  platform::Label* label = nullptr;

  void awake() override { refresh(); }
  void update() override { refresh(); }

  [[nodiscard]] std::string_view typeName() const override { return "TutorialWords"; }

 private:
  void refresh();

  // What the label says now: the swipe and the kind of input it names.
  std::optional<std::pair<Swipe, platform::InputKind>> shown_;
};
