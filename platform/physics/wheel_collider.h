#pragma once

#include <memory>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class PhysicsWorld;
class RigidBody;

namespace physics_detail {
struct WheelState;
}

// The suspension spring: force = spring × compression from full extension, less
// damper × the compression speed.
struct SuspensionSpring {
  float spring = 35000.0F;  // N/m
  float damper = 4500.0F;   // N·s/m
};

// Tyre grip along one direction: the tyre carries at most stiffness × the wheel's load
// (a friction coefficient) before it slides.
struct WheelFriction {
  float stiffness = 1.0F;
};

// A wheel on a child object of a rigid body: a suspension ray cast down the object's -y from
// its position (plus centre). All wheels of one body make that body a raycast vehicle that
// rolls along the body's +z; +x is the wheel's right.
class WheelCollider : public Component {
 public:
  WheelCollider();
  ~WheelCollider() override;

  // Wheel radius in metres.
  [[nodiscard]] float radius() const { return radius_; }
  void setRadius(float metres) { radius_ = metres; }
  // The suspension's travel in metres: the wheel hangs at most this far below its mount.
  [[nodiscard]] float suspensionDistance() const { return suspensionDistance_; }
  void setSuspensionDistance(float metres) { suspensionDistance_ = metres; }
  // The suspension mount in the object's local space, metres.
  [[nodiscard]] Vec3 center() const { return center_; }
  void setCenter(Vec3 local) { center_ = local; }
  [[nodiscard]] const SuspensionSpring& suspensionSpring() const { return spring_; }
  void setSuspensionSpring(const SuspensionSpring& spring) { spring_ = spring; }
  [[nodiscard]] const WheelFriction& forwardFriction() const { return forwardFriction_; }
  void setForwardFriction(const WheelFriction& friction) { forwardFriction_ = friction; }
  [[nodiscard]] const WheelFriction& sidewaysFriction() const { return sidewaysFriction_; }
  void setSidewaysFriction(const WheelFriction& friction) { sidewaysFriction_ = friction; }
  // Drive torque in N·m; positive drives towards the body's +z.
  [[nodiscard]] float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float newtonMetres) { motorTorque_ = newtonMetres; }
  // Brake torque in N·m (not negative).
  [[nodiscard]] float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float newtonMetres) { brakeTorque_ = newtonMetres; }
  // Steering angle in degrees about the object's +y; positive turns towards +x.
  [[nodiscard]] float steerAngle() const { return steerAngle_; }
  void setSteerAngle(float degrees) { steerAngle_ = degrees; }

  // The wheel's world pose: its centre where the suspension holds it, turned by steering and
  // spin (about its +x); fully extended and unspun while the wheel is not simulated.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  // True when the wheel touched the ground in the last step.
  [[nodiscard]] bool isGrounded() const;
  // The RigidBody on the nearest object at or above this one, or nullptr.
  [[nodiscard]] RigidBody* attachedRigidBody() const;

  [[nodiscard]] std::string_view typeName() const override { return "WheelCollider"; }
  void hashState(StateHash& hash) const override;
  // Each registers with the engine's PhysicsWorld unless already registered.
  void awake() override { join(); }
  void onEnable() override { join(); }

 private:
  friend class PhysicsWorld;

  // Registers with the engine's PhysicsWorld once, if the engine has one.
  void join();

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<physics_detail::WheelState> state_;
  float radius_ = 0.5F;
  float suspensionDistance_ = 0.3F;
  Vec3 center_{0.0F};
  SuspensionSpring spring_;
  WheelFriction forwardFriction_;
  WheelFriction sidewaysFriction_;
  float motorTorque_ = 0.0F;
  float brakeTorque_ = 0.0F;
  float steerAngle_ = 0.0F;
};

}  // namespace platform
