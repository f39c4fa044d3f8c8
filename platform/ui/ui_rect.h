#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/input/screen.h"
#include "platform/math.h"

namespace platform {

// UI is laid out on a portrait reference canvas of this many pixels.
inline constexpr float kReferenceWidth = 1080.0F;
inline constexpr float kReferenceHeight = 1920.0F;

// An axis-aligned rectangle in pixels, origin bottom-left, y up.
struct PixelRect {
  Vec2 min{0.0F};
  Vec2 size{0.0F};

  [[nodiscard]] Vec2 max() const { return min + size; }
  [[nodiscard]] Vec2 centre() const { return min + size * 0.5F; }
  // True when `point` lies inside or on the edge.
  [[nodiscard]] bool contains(Vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
           point.y <= min.y + size.y;
  }
};

// How the reference canvas sits on a screen: scaled uniformly by the smaller of the two axis
// ratios, so the whole layout stays visible on any aspect ratio, and centred (the spare
// screen is split evenly on both sides).
struct CanvasFit {
  // Screen pixels per reference pixel (font sizes scale by this too).
  float scale = 1.0F;
  // The screen position of the canvas's bottom-left corner.
  Vec2 origin{0.0F};

  // The fit of the canvas on `screen`.
  static CanvasFit of(const Screen& screen);
  // A reference-canvas point or rectangle in screen pixels.
  [[nodiscard]] Vec2 toScreen(Vec2 reference) const { return origin + reference * scale; }
  [[nodiscard]] PixelRect toScreen(const PixelRect& reference) const {
    return {toScreen(reference.min), reference.size * scale};
  }
};

// The rectangle of a UI element, in reference pixels relative to its parent's rectangle (the
// nearest parent object with a UiRect, or else the whole reference canvas). The element's
// pivot sits at the parent's anchor point plus the offset plus the object's local x and y;
// the object's local scale (x, y) scales the element about its pivot, and its children with
// it.
class UiRect : public Component {
 public:
  UiRect() = default;
  // An element of `size` whose centre sits at `anchor` of the parent plus `offset`.
  explicit UiRect(Vec2 size, Vec2 anchor = {0.5F, 0.5F}, Vec2 offset = {0.0F, 0.0F})
      : anchor_(anchor), size_(size), offset_(offset) {}

  // The point of the parent rectangle the element hangs from, 0..1 on each axis.
  [[nodiscard]] Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 anchor) { anchor_ = anchor; }
  // The point of the element placed on the anchor, 0..1 on each axis.
  [[nodiscard]] Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot) { pivot_ = pivot; }
  // Width and height in reference pixels.
  [[nodiscard]] Vec2 size() const { return size_; }
  void setSize(Vec2 size) { size_ = size; }
  // The pivot's distance from the anchor point in reference pixels.
  [[nodiscard]] Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset) { offset_ = offset; }

  // The element's rectangle on the reference canvas.
  [[nodiscard]] PixelRect referenceRect() const;
  // The element's rectangle in screen pixels.
  [[nodiscard]] PixelRect screenRect(const Screen& screen) const;

  [[nodiscard]] std::string_view typeName() const override { return "UiRect"; }

 private:
  struct Placement {
    PixelRect rect;
    Vec2 scale;  // accumulated from the parents' and the object's local scale
  };
  [[nodiscard]] Placement placement() const;

  Vec2 anchor_{0.5F, 0.5F};
  Vec2 pivot_{0.5F, 0.5F};
  Vec2 size_{100.0F, 100.0F};
  Vec2 offset_{0.0F, 0.0F};
};

}  // namespace platform
