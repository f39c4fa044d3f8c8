/*
 * Builds a small loading scene in a real engine and steps it frame by frame, checking which
 * picture and tip it shows and how its bar fills until the game scene takes over. The fixture
 * opens the scene and keeps pointers into it, which hold only until that change of scene; what is
 * needed afterwards is kept outside the scene.
 */
#include <gtest/gtest.h>

#include <set>

#include "loading/scene_loading.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "session/scene_names.h"

namespace {

constexpr float kFrame = 1.0F / 60.0F;

// Notes the bar's value after each frame's updates, before a scene load can replace it.
class BarWatcher : public platform::Component {
 public:
  // Both targets are kept as pointers, so they must outlive this component. The value goes to the
  // fixture, which survives the scene.
  BarWatcher(const platform::Slider& bar, float& seen) : bar_(&bar), seen_(&seen) {}
  void lateUpdate() override { *seen_ = bar_->value(); }

 private:
  const platform::Slider* bar_;
  float* seen_;
};

struct LoadingFixture {
  // The builders capture this, so a fixture must stay where it was made. The scene is opened in
  // the body, not the initializer list: by then the members below engine have their defaults,
  // which would otherwise overwrite what the builder stores.
  explicit LoadingFixture(std::uint64_t seed) : engine(config(seed)) {
    engine.scenes().add(std::string(scene_names::kGame), [this](platform::Engine& e) {
      ++gameBuilds;
      e.createObject("game");
    });
    engine.openScene("loading", [this](platform::Engine& e) {
      auto& images = e.createObject("imagePool");
      auto& texts = e.createObject("textPool");
      for (int i = 0; i < 4; ++i) {
        e.createObject("picture" + std::to_string(i), &images).setActive(false);
        e.createObject("tip" + std::to_string(i), &texts).setActive(false);
      }
      auto& bar = e.createObject("loadSlider").addComponent<platform::Slider>();
      bar.setRange(0, 100);
      slider = &bar;
      bar.object().addComponent<BarWatcher>(bar, lastBar);
      auto& screen = e.createObject("loading").addComponent<SceneLoading>();
      screen.imagePool = &images;
      screen.textPool = &texts;
      screen.loadSlider = &bar;
      loading = &screen;
    });
  }
  static platform::EngineConfig config(std::uint64_t seed) {
    platform::EngineConfig c;
    c.seed = seed;
    c.echoLog = false;
    return c;
  }
  platform::Engine engine;
  platform::Slider* slider = nullptr;
  float lastBar = 0.0F;
  SceneLoading* loading = nullptr;
  int gameBuilds = 0;
};

TEST(SceneLoading, ShowsThePictureAndTipOfTheSameIndex) {
  std::set<int> seen;
  // Each seed gets a fresh engine, and the search stops once all four indices have come up or
  // after seed 199.
  for (std::uint64_t seed = 1; seen.size() < 4 && seed < 200; ++seed) {
    LoadingFixture f(seed);
    const int shown = f.loading->rnd;
    seen.insert(shown);
    for (int i = 0; i < 4; ++i) {
      const auto index = static_cast<std::size_t>(i);
      EXPECT_EQ(f.engine.findObject("imagePool")->child(index)->activeSelf(), i == shown);
      EXPECT_EQ(f.engine.findObject("textPool")->child(index)->activeSelf(), i == shown);
    }
  }
  EXPECT_EQ(seen.size(), 4U) << "every picture can come up";
}

TEST(SceneLoading, BarFillsAt22PerSecondThenFullWhileLoading) {
  LoadingFixture f(1);
  for (int i = 0; i < 60; ++i) {
    f.engine.tick(kFrame);
  }
  EXPECT_NEAR(f.slider->value(), 22.0F, 0.01F);
  // 60 + 119 = 179 frames, and 179 * 22 / 60 = 65.63. The 180th frame completes the 3 s and brings
  // 66, plus 1 for the start of the load.
  for (int i = 0; i < 119; ++i) {
    f.engine.tick(kFrame);
  }
  EXPECT_NEAR(f.slider->value(), 65.63F, 0.05F) << "just before the 3 s wait ends";
  EXPECT_EQ(f.loading->asyncLoad, nullptr);

  f.engine.tick(kFrame);  // Baslat runs: the load begins and the bar gains 1
  ASSERT_NE(f.loading->asyncLoad, nullptr);
  // A shared copy, because the component holding the other one goes away with its scene.
  const std::shared_ptr<platform::SceneLoad> load = f.loading->asyncLoad;
  EXPECT_NEAR(f.slider->value(), 67.0F, 0.05F);
  EXPECT_FALSE(load->done);

  f.engine.tick(kFrame);  // the next frame pushes the bar to full, then the load completes
  // Read from the watcher's copy, as the slider belonged to the scene just replaced.
  EXPECT_EQ(f.lastBar, 100.0F);
  EXPECT_TRUE(load->done);
  EXPECT_EQ(f.gameBuilds, 1);
  EXPECT_EQ(f.engine.sceneName(), scene_names::kGame);
  EXPECT_NE(f.engine.findObject("game"), nullptr);
  EXPECT_EQ(f.engine.findObject("loading"), nullptr);
}

}  // namespace
