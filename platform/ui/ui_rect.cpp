#include "platform/ui/ui_rect.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace platform {

CanvasFit CanvasFit::of(const Screen& screen) {
  const Vec2 pixels(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  const float scale = std::min(pixels.x / kReferenceWidth, pixels.y / kReferenceHeight);
  const Vec2 canvas = Vec2(kReferenceWidth, kReferenceHeight) * scale;
  return {scale, (pixels - canvas) * 0.5F};
}

UiRect::Placement UiRect::placement() const {
  Placement parent{{{0.0F, 0.0F}, {kReferenceWidth, kReferenceHeight}}, Vec2(1.0F)};
  if (const SceneObject* above = object().parent()) {
    if (const UiRect* parentRect = above->getComponentInParent<UiRect>()) {
      parent = parentRect->placement();
    }
  }
  // The object's own local position and scale move and scale the element (and with it its
  // children), so animation clips can slide and grow UI as they do 3D objects.
  const Vec2 ownScale = Vec2(object().localScale());
  const Vec2 scale = parent.scale * ownScale;
  const Vec2 shift = offset_ + Vec2(object().localPosition());
  const Vec2 pivotAt = parent.rect.min + parent.rect.size * anchor_ + shift * parent.scale;
  const Vec2 size = size_ * scale;
  return {{pivotAt - size * pivot_, size}, scale};
}

PixelRect UiRect::referenceRect() const { return placement().rect; }

PixelRect UiRect::screenRect(const Screen& screen) const {
  return CanvasFit::of(screen).toScreen(referenceRect());
}

}  // namespace platform
