#pragma once

#include "platform/component.h"
#include "session/game_session.h"

namespace platform {
class Label;
class RigidBody;
class SceneObject;
class WheelCollider;
}  // namespace platform

// The car's drive: turns the shared speed step into torque on the rear wheels, keeps the
// wheel models on their wheels, shows speed and distance, and ramps the speed step up with
// the distance driven.
class SimpleCarControl : public platform::Component {
 public:
  // Speed step: 0 before a run, 11 at its start, 12 to 26 by distance.
  static float& hiz(platform::Engine& engine) { return gameSession(engine).simpleCarControl.hiz; }
  // The car's velocity magnitude, world units per second.
  static float& RO_speed(platform::Engine& engine) {
    return gameSession(engine).simpleCarControl.RO_speed;
  }
  // Distance driven in display kilometres, rounded to one decimal.
  static double& m(platform::Engine& engine) { return gameSession(engine).simpleCarControl.m; }

  platform::Label* hiztxt = nullptr;
  platform::Label* mesafetxt = nullptr;
  platform::Label* hizimiz = nullptr;
  platform::WheelCollider* ontekerSol = nullptr;
  platform::WheelCollider* arkatekerSag = nullptr;
  platform::WheelCollider* arkatekerSol = nullptr;
  platform::WheelCollider* ontekerSag = nullptr;
  platform::SceneObject* ontekerSolob = nullptr;
  platform::SceneObject* ontekerSagob = nullptr;
  platform::SceneObject* arkatekerSolob = nullptr;
  platform::SceneObject* arkatekerSagob = nullptr;
  // Torque per unit of speed step, N·m.
  float motorForce = 50.0F;
  // The car's world z when the scene started.
  float bas = 0.0F;
  // Distance driven in display kilometres (100 world units make 1.0).
  float mesafe = 0.0F;
  platform::RigidBody* rbT = nullptr;

  void start() override;
  void fixedUpdate() override;

  void Accelerate();
  void UpdateWheelPoses();
  static void UpdateWheelPose(const platform::WheelCollider& collider,
                              platform::SceneObject& model);
  void guncelle();

  [[nodiscard]] std::string_view typeName() const override { return "SimpleCarControl"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;
};
