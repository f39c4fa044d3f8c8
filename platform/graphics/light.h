#pragma once

#include "platform/colour.h"
#include "platform/component.h"
#include "platform/graphics/draw_lists.h"
#include "platform/math.h"
#include "platform/scene_object.h"

namespace platform {

// A directional light (like the sun) shining along its object's forward (+z), plus the scene's
// ambient light. Data only: the renderer uses the first enabled one on an active object.
class Light : public Component {
 public:
  // The light's colour.
  [[nodiscard]] const Colour& colour() const { return colour_; }
  void setColour(const Colour& colour) { colour_ = colour; }
  // Brightness multiplier of the colour; 1 is full.
  [[nodiscard]] float intensity() const { return intensity_; }
  void setIntensity(float intensity) { intensity_ = intensity; }
  // Light reaching every surface from all around.
  [[nodiscard]] const Colour& ambient() const { return ambient_; }
  void setAmbient(const Colour& ambient) { ambient_ = ambient; }
  // The world direction the light travels in (unit length).
  [[nodiscard]] Vec3 direction() const { return object().forward(); }

  [[nodiscard]] std::string_view typeName() const override { return "Light"; }

  // Joins the engine's DrawLists.
  void awake() override { drawn_.join(*this, engine()); }

 private:
  DrawListEntry<Light> drawn_;
  Colour colour_ = Colour::white();
  float intensity_ = 1.0F;
  Colour ambient_{0.4F, 0.4F, 0.45F, 1.0F};
};

}  // namespace platform
