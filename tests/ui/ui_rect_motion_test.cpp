/*
 * Checks that a UiRect's reference rectangle follows its object's local position and scale, and
 * that a child takes on its parent's scale. No tick runs between a change and the call to
 * referenceRect(), so the result has to come from the transforms as they stand.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/ui_rect.h"

namespace {

TEST(UiRectMotion, LocalPositionMovesAndLocalScaleGrowsTheElementAndItsChildren) {
  platform::EngineConfig config;
  config.echoLog = false;
  platform::Engine engine(config);
  auto& panel = engine.createObject("panel");
  panel.addComponent<platform::UiRect>(platform::Vec2(200, 100));  // centred on the canvas
  auto& child = engine.createObject("child", &panel);
  auto& childRect =
      child.addComponent<platform::UiRect>(platform::Vec2(20, 10), platform::Vec2(1, 1));

  panel.setLocalPosition({0, 300, 0});
  const platform::PixelRect moved = panel.getComponent<platform::UiRect>()->referenceRect();
  EXPECT_FLOAT_EQ(moved.centre().x, 540.0F);
  EXPECT_FLOAT_EQ(moved.centre().y, 1260.0F);

  panel.setLocalScale({2, 2, 1});
  const platform::PixelRect grown = panel.getComponent<platform::UiRect>()->referenceRect();
  EXPECT_FLOAT_EQ(grown.size.x, 400.0F);
  EXPECT_FLOAT_EQ(grown.centre().y, 1260.0F) << "scales about its pivot";
  const platform::PixelRect inner = childRect.referenceRect();
  EXPECT_FLOAT_EQ(inner.size.x, 40.0F) << "children scale with their parent";
  // The child is anchored at (1, 1), the parent's top right, so its centre lands at x = 540 + 400
  // / 2 = 740.
  EXPECT_FLOAT_EQ(inner.centre().x, grown.max().x);
}

}  // namespace
