#pragma once

#include "platform/component.h"

// A one-shot burst that starts again, from nothing, each time its object is shown: the pickup
// effects are pre-built copies that are moved to a pickup and switched off and on.
class PickupEffect : public platform::Component {
 public:
  // Clears the object's particle system and plays it from the start.
  void onEnable() override;

  [[nodiscard]] std::string_view typeName() const override { return "PickupEffect"; }
};
