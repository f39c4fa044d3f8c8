#include "app/game_setup.h"

#include "scenes/scene_list.h"

namespace app {

platform::EngineConfig engineConfig(const AppOptions& options) {
  platform::EngineConfig config;
  config.seed = options.seed;
  config.prefsFile =
      options.prefs.empty() ? platform::PreferenceStore::defaultPath("sidecut") : options.prefs;
  return config;
}

void startGame(platform::Engine& engine) {
  scenes::registerScenes(engine.scenes());
  engine.openScene(scenes::kStartupScene);
}

}  // namespace app
