/*
 * Shows a random picture and text while a bar fills, then loads the game scene. start schedules
 * Baslat by name, and Baslat starts the loading routine; update moves the bar throughout.
 */
#include "loading/scene_loading.h"

#include <string>

#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "session/scene_names.h"

namespace {
constexpr int kPictures = 4;
// Over the 3 s wait this adds about 66 to the bar before loading begins.
constexpr float kBarPerSecond = 22.0F;
constexpr float kWaitBeforeLoad = 3.0F;
constexpr float kFull = 100.0F;
}  // namespace

void SceneLoading::awake() {
  // One index serves both pools, so child n of each must belong together.
  rnd = engine().random().range(0, kPictures);
  imagePool->child(static_cast<std::size_t>(rnd))->setActive(true);
  textPool->child(static_cast<std::size_t>(rnd))->setActive(true);
}

void SceneLoading::start() { invoke("Baslat", kWaitBeforeLoad); }

void SceneLoading::update() {
  loadSlider->setValue(loadSlider->value() + engine().time().deltaTime() * kBarPerSecond);
}

void SceneLoading::Baslat() { startRoutine(LoadYourAsyncScene()); }

platform::Routine SceneLoading::LoadYourAsyncScene() {
  asyncLoad = engine().loadSceneAsync(std::string(scene_names::kGame));
  while (!asyncLoad->done) {
    loadSlider->setValue(loadSlider->value() + 1.0F);
    co_await platform::nextFrame();
    // From the first frame after loading starts, the bar is set to full, whatever the real
    // progress.
    loadSlider->setValue(kFull);
  }
}

const platform::OperationTable& SceneLoading::operations() const {
  static const auto table =
      platform::operationsOf<SceneLoading>({{"Baslat", &SceneLoading::Baslat}});
  return table;
}

std::vector<platform::WiredField> SceneLoading::requiredFields() const {
  return {
      {"imagePool", imagePool},
      {"textPool", textPool},
      {"loadSlider", loadSlider},
  };
}
