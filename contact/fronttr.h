#pragma once

#include "platform/component.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

// The wear of the front cutters, on one of their trigger volumes: each obstacle they meet uses a
// charge; after the second the pair is no longer owned and leaves the car 0.1 s later.
class Fronttr : public platform::Component {
 public:
  // The right and left cutters; the left one's active flag tells whether the pair is fitted.
  platform::SceneObject* frontR = nullptr;
  platform::SceneObject* frontL = nullptr;
  // Wear marks: charges left (fc1, fc2) and charges used (fck1, fck2).
  platform::SceneObject* fc1 = nullptr;
  platform::SceneObject* fc2 = nullptr;
  platform::SceneObject* fck1 = nullptr;
  platform::SceneObject* fck2 = nullptr;

  // Counts an obstacle ("engel") met while the pair is fitted.
  void onTriggerEnter(platform::Collider& other) override;
  // Takes the pair off the car and clears its flag (a delayed call after the last charge).
  void yokEt();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "Fronttr"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;
};
