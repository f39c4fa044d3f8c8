#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class PhysicsWorld;

namespace physics_detail {
struct BodyState;
}

// How addForce reads its vector.
enum class ForceMode {
  kForce,           // newtons, spread over the next step
  kAcceleration,    // m/s², spread over the next step, whatever the mass
  kImpulse,         // newton-seconds, applied at once
  kVelocityChange,  // m/s, added to the velocity at once, whatever the mass
};

// Axes along which a body may not move or about which it may not turn.
struct RigidBodyConstraints {
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
};

// Makes its object a simulated body: the colliders at and below the object form its shape.
// A dynamic body moves under gravity and contacts and writes its pose to the object after each
// step; a kinematic one follows its object (moved by the game) and pushes dynamic bodies.
class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  // Mass in kilograms (kept above zero).
  [[nodiscard]] float mass() const { return mass_; }
  void setMass(float kilograms);
  // Whether the world's gravity pulls the body.
  [[nodiscard]] bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use) { useGravity_ = use; }
  // A kinematic body is moved only by its object; may change at run time.
  [[nodiscard]] bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic) { isKinematic_ = kinematic; }
  // Linear and angular drag per second (the velocity loses drag × step seconds each step).
  [[nodiscard]] float drag() const { return drag_; }
  void setDrag(float perSecond) { drag_ = perSecond; }
  [[nodiscard]] float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float perSecond) { angularDrag_ = perSecond; }
  // Axes the body may not move along or turn about.
  [[nodiscard]] const RigidBodyConstraints& constraints() const { return constraints_; }
  void setConstraints(const RigidBodyConstraints& constraints) { constraints_ = constraints; }
  // The centre of mass in the object's local frame (metres): set, or else the volume-weighted
  // centre of the body's solid colliders.
  [[nodiscard]] Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 local) { centerOfMassOverride_ = local; }

  // Velocity of the centre of mass in m/s (world axes).
  [[nodiscard]] Vec3 velocity() const;
  void setVelocity(Vec3 metresPerSecond);
  // Angular velocity in rad/s (world axes).
  [[nodiscard]] Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 radiansPerSecond);
  // Pushes the body through its centre of mass; see ForceMode for the units. No effect on a
  // kinematic body.
  void addForce(Vec3 force, ForceMode mode = ForceMode::kForce);

  [[nodiscard]] std::string_view typeName() const override { return "RigidBody"; }
  void hashState(StateHash& hash) const override;
  // Each registers with the engine's PhysicsWorld unless already registered.
  void awake() override { join(); }
  void onEnable() override { join(); }

 private:
  friend class PhysicsWorld;

  // Registers with the engine's PhysicsWorld once, if the engine has one.
  void join();
  friend class WheelCollider;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<physics_detail::BodyState> state_;
  float mass_ = 1.0F;
  float drag_ = 0.0F;
  float angularDrag_ = 0.05F;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidBodyConstraints constraints_;
  std::optional<Vec3> centerOfMassOverride_;
  // Kept while the body is outside the Bullet world (inactive, or before its first step).
  Vec3 velocity_{0.0F};
  Vec3 angularVelocity_{0.0F};
};

}  // namespace platform
