/*
 * Builds the start-up screen: a title and a progress bar over a dark background, with four
 * pictures and four tips that all start hidden. Each picture goes under one holder and each tip
 * under another, and a SceneLoading component receives both holders and the bar, so this code only
 * lays things out and shows no tip itself. Pictures are registered with the engine before any
 * panel refers to one by name.
 */
#include "scenes/loading_scene.h"

#include <array>
#include <string>

#include "loading/scene_loading.h"
#include "platform/engine.h"
#include "platform/graphics/camera.h"
#include "scenes/ads_prefab.h"
#include "scenes/palette.h"
#include "scenes/pictures.h"
#include "scenes/ui_kit.h"
#include "session/tuning.h"

namespace scenes {
namespace {

// The position of a tip also picks its picture: entry 2, the magnet tip, is paired with the image
// "loading2". A fifth tip therefore needs a larger array size and an image named "loading4".
constexpr std::array<const char*, 4> kTips = {
    "Swipe left or right to slide that side section out.",
    "Swipe up to open both sections, down to pull them back in.",
    "A magnet pulls the coins ahead of you for ten seconds.",
    "Cutters slice obstacles into palms. Find them in the shop.",
};

}  // namespace

void buildLoadingScene(platform::Engine& engine) {
  addPictures(engine);
  auto& camera = engine.createObject("camera").addComponent<platform::Camera>();
  camera.setClearColour(palette::kInk);

  platform::SceneObject& canvas = ui_kit::group(engine, "canvas", nullptr, {tuning::kCanvas});
  ui_kit::panel(engine, "background", &canvas, {tuning::kCanvas}, palette::kInk);

  platform::SceneObject& images =
      ui_kit::group(engine, "imagePool", &canvas, {{900.0F, 900.0F}, {0.5F, 0.5F}, {0, 180}});
  platform::SceneObject& texts =
      ui_kit::group(engine, "textPool", &canvas, {{960.0F, 200.0F}, {0.5F, 0.5F}, {0, -420}});
  // Picture and tip are added in the same pass, so child i of one holder belongs with child i of
  // the other.
  for (std::size_t i = 0; i < kTips.size(); ++i) {
    auto& picture = ui_kit::panel(engine, "picture" + std::to_string(i), &images,
                                  {{900.0F, 900.0F}}, platform::Colour::white());
    picture.setImageName("loading" + std::to_string(i));
    picture.object().setActive(false);
    ui_kit::label(engine, "tip" + std::to_string(i), &texts, {{960.0F, 200.0F}}, kTips[i], 46.0F,
                  palette::kInkLight)
        .object()
        .setActive(false);
  }

  ui_kit::label(engine, "title", &canvas, {{1000.0F, 160.0F}, {0.5F, 1.0F}, {0, -170}}, "SIDECUT",
                120.0F, palette::kAccent, platform::TextAlignment::kCentre, true);
  auto& bar = ui_kit::slider(engine, "loadSlider", &canvas,
                             {{820.0F, 44.0F}, {0.5F, 0.0F}, {0, 200}}, 0.0F, 100.0F, 0.0F);
  // The bar runs from 0 to 100 and only reports progress; a player can't drag it.
  bar.setInteractable(false);
  ui_kit::label(engine, "loadingText", &canvas, {{820.0F, 80.0F}, {0.5F, 0.0F}, {0, 270}},
                "Loading", 44.0F, palette::kInkLight);

  auto& loading = engine.createObject("sceneLoading").addComponent<SceneLoading>();
  loading.imagePool = &images;
  loading.textPool = &texts;
  loading.loadSlider = &bar;

  buildAdManager(engine);
}

}  // namespace scenes
