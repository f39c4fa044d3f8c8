/*
 * Reports where a wheel is and whether it touches the ground, from the Bullet vehicle of the body
 * it belongs to. Both queries go through simulatedWheel, and a null result makes them fall back to
 * a hanging, unspun, ungrounded wheel. Registration follows world_: join adds the wheel while it
 * is null, and the destructor removes it when it is not.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/engine.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/state_hash.h"

namespace platform {

WheelCollider::WheelCollider() : state_(std::make_unique<physics_detail::WheelState>()) {}

WheelCollider::~WheelCollider() {
  if (world_ != nullptr) {
    world_->remove(*this);
  }
}

void WheelCollider::join() {
  if (world_ == nullptr) {
    if (auto* world = engine().subsystem<PhysicsWorld>()) {
      world->add(*this);
    }
  }
}

RigidBody* WheelCollider::attachedRigidBody() const {
  return object().getComponentInParent<RigidBody>();
}

namespace {

// The Bullet wheel behind `state` while its vehicle is being simulated, else nullptr.
const btWheelInfo* simulatedWheel(const physics_detail::WheelState& state,
                                  const physics_detail::BodyState* body) {
  // The order matters: drives is tested before vehicle is dereferenced, and the index is checked
  // against the wheel count before getWheelInfo uses it.
  if (body == nullptr || !body->drives || body->wheelsDirty || state.index < 0 ||
      state.index >= body->vehicle->getNumWheels()) {
    return nullptr;
  }
  return &body->vehicle->getWheelInfo(state.index);
}

}  // namespace

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  const physics_detail::Pose pose = physics_detail::worldPose(object());
  const physics_detail::BodyState* body =
      state_->body != nullptr ? state_->body->state_.get() : nullptr;
  const btWheelInfo* info = simulatedWheel(*state_, body);
  const float extension =
      info != nullptr ? info->m_raycastInfo.m_suspensionLength : suspensionDistance_;
  const float spin = info != nullptr ? info->m_rotation : 0.0F;
  // The centre is scaled before it is rotated: (0, 1, 0) at scale 2 puts the mount 2 m along the
  // object's own up axis.
  const Vec3 mount = pose.position + pose.rotation * (center_ * pose.scale);
  position = mount + pose.rotation * Vec3(0.0F, -extension, 0.0F);
  // Quaternions apply right to left: spin about the axle, then steering, then the object's
  // rotation. Swapping the first two would make the axle wobble as the wheel rolls. Spin is
  // already in radians, steering is in degrees.
  rotation = pose.rotation * glm::angleAxis(glm::radians(steerAngle_), Vec3(0.0F, 1.0F, 0.0F)) *
             glm::angleAxis(spin, Vec3(1.0F, 0.0F, 0.0F));
}

bool WheelCollider::isGrounded() const {
  const physics_detail::BodyState* body =
      state_->body != nullptr ? state_->body->state_.get() : nullptr;
  const btWheelInfo* info = simulatedWheel(*state_, body);
  return info != nullptr && info->m_raycastInfo.m_isInContact;
}

void WheelCollider::hashState(StateHash& hash) const {
  hash.addFloat(motorTorque_);
  hash.addFloat(brakeTorque_);
  hash.addFloat(steerAngle_);
}

}  // namespace platform
