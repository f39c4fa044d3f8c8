#pragma once

#include <string_view>
#include <vector>

#include "platform/component.h"

namespace platform {
class SceneObject;
}  // namespace platform

// Sits on a ground segment's root and brings back the segment's jump pickups each time the
// segment is shown: the car's contact handler hides a pickup it takes, and nothing else would
// show it again, so after one lap the road would have none left.
class JumpPickupRefill : public platform::Component {
 public:
  // The segment's jump pickups.
  std::vector<platform::SceneObject*> pickups;

  // Shows every pickup of the segment.
  void onEnable() override;

  [[nodiscard]] std::string_view typeName() const override { return "JumpPickupRefill"; }
};
