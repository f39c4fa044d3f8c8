#pragma once

#include <string>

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
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  void refresh();
};
