/*
 * Restarts the object's particle burst on enabling, clearing leftover particles first.
 */
#include "contact/pickup_effect.h"

#include "platform/graphics/particle_system.h"
#include "platform/scene_object.h"

void PickupEffect::onEnable() {
  if (auto* burst = object().getComponent<platform::ParticleSystem>()) {
    burst->clear();
    burst->play();
  }
}
