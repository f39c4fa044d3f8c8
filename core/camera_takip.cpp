/*
 * Follows a target by closing part of the gap to its offset position each physics step, then turns
 * to face it.
 */
#include "core/camera_takip.h"

#include <algorithm>

#include "platform/engine.h"

void CameraTakip::fixedUpdate() {
  const platform::Vec3 goal = target->position();
  const platform::Vec3 desired = goal + offset;
  // Speed 5 over 0.02 s closes a tenth; the clamp prevents overshooting.
  const float factor = std::clamp(smoothSpeed * engine().time().deltaTime(), 0.0F, 1.0F);
  object().setPosition(glm::mix(object().position(), desired, factor));
  object().lookAt(goal);
}

std::vector<platform::WiredField> CameraTakip::requiredFields() const {
  return {
      {"target", target},
  };
}
