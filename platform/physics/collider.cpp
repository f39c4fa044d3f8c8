/*
 * Holds the scene side of box and sphere shapes and only marks what changed: shapeChanged flags
 * the shape for rebuilding and setCenter voids the pose stamp. The PhysicsWorld acts on both at
 * its next sync.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cstdint>
#include <numbers>

#include "platform/engine.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {

Collider::Collider() : state_(std::make_unique<physics_detail::ColliderState>()) {
  state_->tag.collider = this;
}

Collider::~Collider() {
  if (world_ != nullptr) {
    // The world must drop its pointers and take the shape out of Bullet before state_ frees it.
    world_->remove(*this);
  }
}

RigidBody* Collider::attachedRigidBody() const {
  return object().getComponentInParent<RigidBody>();
}

void Collider::join() {
  // awake and onEnable both come here; the check keeps the collider from being listed twice.
  if (world_ == nullptr) {
    if (auto* world = engine().subsystem<PhysicsWorld>()) {
      world->add(*this);
    }
  }
}

void Collider::shapeChanged() { state_->shapeDirty = true; }

void Collider::setLayer(int layer) { layer_ = std::clamp(layer, 0, kLayerCount - 1); }

void Collider::setCenter(Vec3 center) {
  center_ = center;
  state_->poseStamp = UINT64_MAX;  // placed again on the next step
}

void BoxCollider::setSize(Vec3 size) {
  size_ = size;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
  // Bullet takes half extents: an edge of 2 m at scale 3 gives 3.
  return std::make_unique<btBoxShape>(physics_detail::toBullet(size_ * scale * 0.5F));
}

float BoxCollider::volume(Vec3 scale) const {
  const Vec3 extent = size_ * scale;
  return extent.x * extent.y * extent.z;
}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
  return std::make_unique<btSphereShape>(radius_ * std::max({scale.x, scale.y, scale.z}));
}

float SphereCollider::volume(Vec3 scale) const {
  const float radius = radius_ * std::max({scale.x, scale.y, scale.z});
  return 4.0F / 3.0F * std::numbers::pi_v<float> * radius * radius * radius;
}

}  // namespace platform
