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

PixelRect UiRect::referenceRect() const {
  PixelRect parent{{0.0F, 0.0F}, {kReferenceWidth, kReferenceHeight}};
  if (const SceneObject* above = object().parent()) {
    if (const UiRect* parentRect = above->getComponentInParent<UiRect>()) {
      parent = parentRect->referenceRect();
    }
  }
  const Vec2 pivotAt = parent.min + parent.size * anchor_ + offset_;
  return {pivotAt - size_ * pivot_, size_};
}

PixelRect UiRect::screenRect(const Screen& screen) const {
  return CanvasFit::of(screen).toScreen(referenceRect());
}

}  // namespace platform
