/*
 * Keeps a component's velocities and forces in step with its Bullet body. While state_->inWorld is
 * true, velocities are read from Bullet; before that they come from the members, which the setters
 * update in either case. Continuous forces collect in state_->pendingForce, whereas impulses go
 * straight through setVelocity. A non-null world_ marks the body as registered, so join adds it
 * once and the destructor removes it.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/physics_world.h"
#include "platform/state_hash.h"

namespace platform {

using physics_detail::toBullet;
using physics_detail::toVec3;

RigidBody::RigidBody() : state_(std::make_unique<physics_detail::BodyState>()) {
  state_->tag.body = this;
}

RigidBody::~RigidBody() {
  if (world_ != nullptr) {
    world_->remove(*this);
  }
}

void RigidBody::join() {
  if (world_ == nullptr) {
    if (auto* world = engine().subsystem<PhysicsWorld>()) {
      world->add(*this);
    }
  }
}

// The floor keeps addForce from dividing by zero on an impulse.
void RigidBody::setMass(float kilograms) { mass_ = std::max(kilograms, 1e-7F); }

Vec3 RigidBody::centerOfMass() const {
  return centerOfMassOverride_.value_or(state_->centerOfMass);
}

Vec3 RigidBody::velocity() const {
  return state_->inWorld ? toVec3(state_->body->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vec3 metresPerSecond) {
  velocity_ = metresPerSecond;
  // A kinematic body in the world just stores the value, and velocity() goes on reporting
  // Bullet's.
  if (state_->inWorld && !isKinematic_) {
    state_->body->setLinearVelocity(toBullet(metresPerSecond));
  }
}

Vec3 RigidBody::angularVelocity() const {
  return state_->inWorld ? toVec3(state_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 radiansPerSecond) {
  angularVelocity_ = radiansPerSecond;
  if (state_->inWorld && !isKinematic_) {
    state_->body->setAngularVelocity(toBullet(radiansPerSecond));
  }
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  if (isKinematic_) {
    return;
  }
  switch (mode) {
    case ForceMode::kForce:
      state_->pendingForce += force;
      break;
    case ForceMode::kAcceleration:
      // Mass turns m/s² into newtons so both modes share one sum: 2 m/s² on 3 kg adds 6 N.
      state_->pendingForce += force * mass_;
      break;
    case ForceMode::kImpulse:
      // Building on velocity() lets repeated impulses add up: 6 N·s on 3 kg adds 2 m/s.
      setVelocity(velocity() + force / mass_);
      break;
    case ForceMode::kVelocityChange:
      setVelocity(velocity() + force);
      break;
  }
}

void RigidBody::hashState(StateHash& hash) const {
  hash.addBool(isKinematic_);
  hash.addVec3(velocity());
  hash.addVec3(angularVelocity());
}

}  // namespace platform
