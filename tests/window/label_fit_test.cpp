#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "core/toplu_scr.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"
#include "render/font_files.h"
#include "render/glyph_atlas.h"
#include "session/saved_keys.h"
#include "session/scene_names.h"

namespace {

using platform::SceneObject;

// The run's labels with the longest texts a long, fast run gives them.
const std::vector<std::pair<const char*, const char*>> kLongest = {
    {"score", "99999"},        {"hiztxt", "888 Km/h"},  {"hizimiz", "26v"},
    {"mesafetxt", "999.9 Km"}, {"oyunicirp", "999"},    {"oyuniciCp", "999"},
    {"toplanancTxt", "99999"}, {"toplananpTxt", "999"},
};

// The row of an alignment: 0 top, 1 middle, 2 bottom.
int alignmentRow(platform::TextAlignment alignment) { return static_cast<int>(alignment) / 3; }

struct ScreenSize {
  const char* name;
  int width;
  int height;
};

// Every label of a run, at the longest texts it shows, on a phone-sized window, a full-sized
// portrait screen and a landscape 4:3 window: each lies inside the screen, and its text and
// outline fit its rectangle's width on one line at the pixel size the renderer draws it.
TEST(RunLabels, FitTheirPlaceOnEveryScreenShape) {
  render::GlyphAtlas atlas(render::findDejaVuSans());
  if (!atlas.hasFace(render::FontFace::kRegular) || !atlas.hasFace(render::FontFace::kBold)) {
    GTEST_SKIP() << "DejaVu Sans is not installed (apt-get install fonts-dejavu-core)";
  }
  platform::EngineConfig config;
  config.echoLog = false;
  platform::Engine engine(config);
  app::addServices(engine, app::Presentation::kHeadless);
  engine.prefs().setInt(keys::kFirstRunDue, 0);
  engine.openScene(scene_names::kGame);
  engine.findComponent<TopluScr>()->tapToplay();
  for (int frame = 0; frame < 180; ++frame) {
    engine.tick(1.0F / 60.0F);
  }
  for (const auto& [name, text] : kLongest) {
    SceneObject* object = engine.findObject(name);
    ASSERT_NE(object, nullptr) << name;
    object->getComponent<platform::Label>()->setText(text);
  }

  // The labels on screen during the run.
  std::vector<const platform::Label*> labels;
  const std::function<void(const SceneObject&)> collect = [&](const SceneObject& node) {
    if (!node.activeInHierarchy()) {
      return;
    }
    if (const auto* label = node.getComponent<platform::Label>()) {
      labels.push_back(label);
    }
    for (const SceneObject* child : node.children()) {
      collect(*child);
    }
  };
  collect(*engine.findObject("oyuniciMenu"));
  ASSERT_GE(labels.size(), kLongest.size());

  platform::Screen& screen = engine.subsystem<platform::Input>()->screen();
  for (const ScreenSize& size :
       {ScreenSize{"540 x 960", 540, 960}, ScreenSize{"1080 x 1920", 1080, 1920},
        ScreenSize{"4:3", 1024, 768}}) {
    screen.setSize(size.width, size.height);
    const float scale = platform::CanvasFit::of(screen).scale;
    for (const platform::Label* label : labels) {
      const std::string where = std::string(size.name) + ": " + label->object().name();
      const platform::PixelRect rect =
          label->object().getComponent<platform::UiRect>()->screenRect(screen);
      EXPECT_GE(rect.min.x, 0.0F) << where;
      EXPECT_GE(rect.min.y, 0.0F) << where;
      EXPECT_LE(rect.max().x, static_cast<float>(size.width)) << where;
      EXPECT_LE(rect.max().y, static_cast<float>(size.height)) << where;

      const render::FontFace face =
          label->bold() ? render::FontFace::kBold : render::FontFace::kRegular;
      const int pixels = std::max(1, static_cast<int>(std::lround(label->fontSize() * scale)));
      const float rim = label->outlineWidth() > 0.0F
                            ? std::max(1.0F, std::round(label->outlineWidth() * scale))
                            : 0.0F;
      const auto width = static_cast<float>(atlas.textWidth(face, pixels, label->text()));
      const auto height = static_cast<float>(atlas.lineMetrics(face, pixels).height);
      EXPECT_LE(width + 2.0F * rim, rect.size.x) << where << " \"" << label->text() << "\"";
      // The run's labels sit on one line in the middle of their rectangles' height; the line,
      // rim and all, stays on the screen.
      EXPECT_EQ(alignmentRow(label->alignment()), 1) << where;
      const float half = height * 0.5F + rim;
      EXPECT_GE(rect.centre().y - half, 0.0F) << where;
      EXPECT_LE(rect.centre().y + half, static_cast<float>(size.height)) << where;
    }
  }
}

// The labels over the road carry an outline, so that they read over its white lines.
TEST(RunLabels, ThoseOverTheRoadAreOutlined) {
  platform::EngineConfig config;
  config.echoLog = false;
  platform::Engine engine(config);
  app::addServices(engine, app::Presentation::kHeadless);
  engine.openScene(scene_names::kGame);
  for (const auto& [name, text] : kLongest) {
    const auto* label = engine.findObject(name)->getComponent<platform::Label>();
    EXPECT_GT(label->outlineWidth(), 0.0F) << name;
    EXPECT_LT(label->outlineColour().r + label->outlineColour().g + label->outlineColour().b, 0.9F)
        << name << ": a dark rim around light digits";
  }
}

}  // namespace
