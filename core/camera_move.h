#pragma once

#include "platform/component.h"

namespace platform {
class SceneObject;
}

// A camera rig with two fixed viewpoints (keys A and S) and a drive along its own forward axis.
class CameraMove : public platform::Component {
 public:
  // The rig's speed along its own forward axis, world units per second.
  float moveSpeed = 0.0F;
  // The camera, a child of the rig.
  platform::SceneObject* mainCamera = nullptr;

  void start() override;
  void fixedUpdate() override;

  void MoveObj();
  // The side view.
  void ChangeView01();
  // The view from behind, driving backwards along the rig's axis.
  void ChangeView02();

  [[nodiscard]] std::string_view typeName() const override { return "CameraMove"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  void snapViews();
};
