#pragma once

#include <memory>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

class btCollisionShape;

namespace platform {

class PhysicsWorld;
class RigidBody;

namespace physics_detail {
struct ColliderState;
}

// A shape on a scene object that takes part in physics. Without a RigidBody at or above its
// object the collider is static and follows its object; under a rigid body it is part of that
// body's shape. A trigger reports overlaps (onTriggerEnter) and pushes nothing.
class Collider : public Component {
 public:
  ~Collider() override;

  // Layers sort colliders into kinds that the world may keep apart (PhysicsWorld::
  // setLayersMeet).
  static constexpr int kLayerCount = 32;

  // A trigger reports entries instead of colliding; may change at run time.
  [[nodiscard]] bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger) { isTrigger_ = trigger; }
  // The collider's layer, 0 (the default) to kLayerCount - 1; may change at run time.
  [[nodiscard]] int layer() const { return layer_; }
  void setLayer(int layer);
  // The shape's centre in the object's local space (metres, scaled with the object).
  [[nodiscard]] Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  // The RigidBody on the nearest object at or above this one, or nullptr (a static collider).
  [[nodiscard]] RigidBody* attachedRigidBody() const;

  // Each registers with the engine's PhysicsWorld unless already registered.
  void awake() override { join(); }
  void onEnable() override { join(); }

 protected:
  Collider();
  // Subclasses call this when their dimensions change.
  void shapeChanged();

 private:
  friend class PhysicsWorld;

  // Registers with the engine's PhysicsWorld once, if the engine has one.
  void join();

  // The Bullet shape for the collider's dimensions under the object's absolute world scale.
  [[nodiscard]] virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
  // The shape's volume in cubic metres under that scale (weights the centre of mass).
  [[nodiscard]] virtual float volume(Vec3 scale) const = 0;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<physics_detail::ColliderState> state_;
  Vec3 center_{0.0F};
  bool isTrigger_ = false;
  int layer_ = 0;
};

// A box of `size` metres (edge lengths) around the centre.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec3 size) : size_(size) {}

  // Edge lengths in metres, before the object's scale.
  [[nodiscard]] Vec3 size() const { return size_; }
  void setSize(Vec3 size);
  [[nodiscard]] std::string_view typeName() const override { return "BoxCollider"; }

 private:
  [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  [[nodiscard]] float volume(Vec3 scale) const override;

  Vec3 size_{1.0F};
};

// A sphere of `radius` metres around the centre; scaled by the largest axis of the scale.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius) : radius_(radius) {}

  // Radius in metres, before the object's scale.
  [[nodiscard]] float radius() const { return radius_; }
  void setRadius(float radius);
  [[nodiscard]] std::string_view typeName() const override { return "SphereCollider"; }

 private:
  [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  [[nodiscard]] float volume(Vec3 scale) const override;

  float radius_ = 0.5F;
};

}  // namespace platform
