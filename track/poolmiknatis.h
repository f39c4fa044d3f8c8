#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class SceneObject;
}  // namespace platform

// The magnet holder: flies the coins it holds (its children) to the car, where the car's
// contact handler collects them; when the car is gone (broken apart) it sends them back to
// their pools by tag.
class Poolmiknatis : public platform::Component {
 public:
  // How fast held coins fly to the car, metres per second.
  static constexpr float kPullSpeed = 30.0F;

  // The car; its active flag decides between pulling and returning.
  platform::SceneObject* car = nullptr;
  // Last coin returned to a pool.
  platform::SceneObject* gecici = nullptr;
  // Pools for coins tagged "coin1", "coin2" and any other tag.
  platform::SceneObject* pool1 = nullptr;
  platform::SceneObject* pool2 = nullptr;
  platform::SceneObject* pool3 = nullptr;
  // Offset from the car's position to the point the coins fly to (metres); y is 0.5 from the
  // scene's start.
  platform::Vec3 a{0.0F};

  // Sets the offset's height to 0.5.
  void start() override;
  // Pulls the held coins towards the car, or returns them all when the car is not active.
  void update() override;

  [[nodiscard]] std::string_view typeName() const override { return "Poolmiknatis"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;
};
