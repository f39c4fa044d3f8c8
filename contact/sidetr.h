#pragma once

#include "platform/component.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

// The wear of the side cutters, on one of their trigger volumes: each obstacle they meet uses a
// charge; after the second the pair is no longer owned and leaves the car 0.2 s later.
class Sidetr : public platform::Component {
 public:
  // The right and left cutters; the left one's active flag tells whether the pair is fitted.
  platform::SceneObject* sideR = nullptr;
  platform::SceneObject* sideL = nullptr;
  // Wear marks: charges left (sc1, sc2) and charges used (sck1, sck2).
  platform::SceneObject* sc1 = nullptr;
  platform::SceneObject* sc2 = nullptr;
  platform::SceneObject* sck1 = nullptr;
  platform::SceneObject* sck2 = nullptr;

  // Counts an obstacle ("engel") met while the pair is fitted.
  void onTriggerEnter(platform::Collider& other) override;
  // Takes the pair off the car and clears its flag (a delayed call after the last charge).
  void yokEt();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "Sidetr"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;
};
