#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class SceneObject;
}

// The follow camera: each physics step eases towards the target plus a world-axis offset
// and looks at the target.
class CameraTakip : public platform::Component {
 public:
  // The object followed (the car).
  platform::SceneObject* target = nullptr;
  // Fraction of the remaining way covered per second of physics time.
  float smoothSpeed = 11.0F;
  // Where the camera wants to be relative to the target, in world axes.
  platform::Vec3 offset{0.0F};

  void fixedUpdate() override;
  [[nodiscard]] std::string_view typeName() const override { return "CameraTakip"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;
};
