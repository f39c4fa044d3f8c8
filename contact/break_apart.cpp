/*
 * Launches each non-kinematic child body outwards and up from its local offset, once per enabling,
 * turned into world space by the object's rotation.
 */
#include "contact/break_apart.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

void BreakApart::onEnable() {
  for (platform::SceneObject* part : object().children()) {
    auto* body = part->getComponent<platform::RigidBody>();
    if (body == nullptr || body->isKinematic()) {
      continue;
    }
    const platform::Vec3 offset = part->localPosition();
    body->setVelocity(object().rotation() *
                      platform::Vec3{offset.x * spread, lift, offset.z * spread});
    // The axis is perpendicular to the offset: {2, 0, 0} gives {0, 0, -2 * tumble}.
    body->setAngularVelocity(object().rotation() *
                             platform::Vec3{offset.z * tumble, 0.0F, -offset.x * tumble});
  }
}
