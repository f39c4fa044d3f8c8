/*
 * Switches each listed pickup back on whenever the component is enabled.
 */
#include "track/jump_pickup_refill.h"

#include "platform/scene_object.h"

void JumpPickupRefill::onEnable() {
  for (platform::SceneObject* pickup : pickups) {
    pickup->setActive(true);
  }
}
