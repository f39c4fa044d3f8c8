#pragma once

#include "platform/component.h"
#include "platform/graphics/draw_lists.h"

namespace platform {

// A soft round shadow on the ground below the object: a dark disc of `radius` metres centred
// under the object's world position at the ground height. It fades as the object rises (gone
// at four radii above the ground) and with the fog. Data only: the renderer draws it for
// enabled components on active objects.
class BlobShadow : public Component {
 public:
  BlobShadow() = default;
  BlobShadow(float radius, float opacity) : radius_(radius), opacity_(opacity) {}

  // Metres from the centre to the shadow's soft edge.
  [[nodiscard]] float radius() const { return radius_; }
  void setRadius(float metres) { radius_ = metres; }
  // Darkness at the centre, 0 (none) to 1 (black).
  [[nodiscard]] float opacity() const { return opacity_; }
  void setOpacity(float opacity) { opacity_ = opacity; }
  // World height of the ground the shadow lies on, in metres.
  [[nodiscard]] float groundHeight() const { return groundHeight_; }
  void setGroundHeight(float metres) { groundHeight_ = metres; }

  [[nodiscard]] std::string_view typeName() const override { return "BlobShadow"; }

  // Joins the engine's DrawLists.
  void awake() override { drawn_.join(*this, engine()); }

 private:
  DrawListEntry<BlobShadow> drawn_;
  float radius_ = 0.5F;
  float opacity_ = 0.5F;
  float groundHeight_ = 0.0F;
};

}  // namespace platform
