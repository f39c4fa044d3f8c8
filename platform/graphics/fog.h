#pragma once

#include <optional>

#include "platform/colour.h"
#include "platform/component.h"
#include "platform/graphics/draw_lists.h"

namespace platform {

// Distance fog: surfaces fade into the fog colour between the start and end distances from
// the camera, so that far geometry (a road's newly placed segments) appears out of the haze
// instead of popping in. Data only: the renderer uses the first enabled Fog on an active
// object. Without one it fades the last 40% of the camera's far clip into the clear colour.
class Fog : public Component {
 public:
  // The colour far surfaces fade to; none uses the camera's clear colour (a seamless horizon).
  [[nodiscard]] const std::optional<Colour>& colour() const { return colour_; }
  void setColour(std::optional<Colour> colour) { colour_ = colour; }
  // Metres from the camera where the fog begins and where it hides everything.
  [[nodiscard]] float startDistance() const { return startDistance_; }
  void setStartDistance(float metres) { startDistance_ = metres; }
  [[nodiscard]] float endDistance() const { return endDistance_; }
  void setEndDistance(float metres) { endDistance_ = metres; }

  [[nodiscard]] std::string_view typeName() const override { return "Fog"; }

  // Joins the engine's DrawLists.
  void awake() override { drawn_.join(*this, engine()); }

 private:
  DrawListEntry<Fog> drawn_;
  std::optional<Colour> colour_;
  float startDistance_ = 40.0F;
  float endDistance_ = 120.0F;
};

}  // namespace platform
