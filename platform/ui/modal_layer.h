#pragma once

#include <string_view>

#include "platform/component.h"

namespace platform {

// Keeps the UI under its object above everything the loaded scene has made, for as long as it
// is active: the UI system moves the object's root last among the roots before it routes
// presses and again at the end of each frame, so the layer is drawn over a scene loaded after
// it and takes presses first. Give it a raycast Image that covers the screen to block what lies
// beneath. Roots kept across loads that sit above it (a playing advert) stay above it.
class ModalLayer : public Component {
 public:
  // Makes itself known to the UI system (when the engine has one).
  void awake() override;

  [[nodiscard]] std::string_view typeName() const override { return "ModalLayer"; }
};

}  // namespace platform
