/*
 * Moves a camera rig along its own axis in each physics step and cuts between two views on a key
 * press. The move comes first, so a view chosen in the same step starts exactly at its fixed
 * position.
 */
#include "core/camera_move.h"

#include "platform/engine.h"
#include "platform/input/input.h"

void CameraMove::start() {
  mainCamera->setLocalPosition({0, 0, 0});
  mainCamera->setLocalRotation(platform::eulerDegrees(18, 180, 0));
}

void CameraMove::fixedUpdate() {
  MoveObj();
  const platform::Input* input = engine().subsystem<platform::Input>();
  if (input == nullptr) {
    return;
  }
  if (input->keyDown("A")) {
    ChangeView01();
  }
  if (input->keyDown("S")) {
    ChangeView02();
  }
}

void CameraMove::MoveObj() {
  // A speed of -20 over 0.02 s gives -0.4 units, a step backwards.
  const float distance = engine().time().smoothDeltaTime() * moveSpeed;
  object().setPosition(object().position() + object().rotation() * platform::Vec3(0, 0, distance));
}

// Leaves moveSpeed as it is, so the rig keeps its current drive.
void CameraMove::ChangeView01() {
  object().setPosition({0, 2, 10});
  mainCamera->setLocalPosition({-8, 2, 0});
  mainCamera->setLocalRotation(platform::eulerDegrees(14, 90, 0));
  snapViews();
}

void CameraMove::ChangeView02() {
  object().setPosition({0, 2, 10});
  mainCamera->setLocalPosition({0, 0, 0});
  mainCamera->setLocalRotation(platform::eulerDegrees(19, 180, 0));
  // The camera is turned by 180 degrees, so a negative speed carries the rig the way the camera
  // looks.
  moveSpeed = -20.0F;
  snapViews();
}

void CameraMove::snapViews() {
  // A new view is a cut, not a glide from the old one.
  object().snapDrawPose();
  mainCamera->snapDrawPose();
}

std::vector<platform::WiredField> CameraMove::requiredFields() const {
  return {
      {"mainCamera", mainCamera},
  };
}
