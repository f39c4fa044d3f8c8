#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "session/tuning.h"

// Throws the loose parts below its object apart each time the object is shown: each part that
// carries a rigid body flies out from the object's centre, the way it sits, and up.
class BreakApart : public platform::Component {
 public:
  // Metres per second outwards per metre of a part's offset from the centre, and upwards.
  float spread = tuning::kLoosePartSpread;
  float lift = tuning::kLoosePartLift;
  // Radians per second of tumble about the part's offset.
  float tumble = tuning::kLoosePartTumble;

  // Sets every loose part's velocity and spin.
  void onEnable() override;

  [[nodiscard]] std::string_view typeName() const override { return "BreakApart"; }
};
