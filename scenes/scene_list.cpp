/*
 * Ties the loading and game scene names to their build functions; the catalog receives the
 * functions, not built scenes.
 */
#include "scenes/scene_list.h"

#include <string>

#include "scenes/game_scene.h"
#include "scenes/loading_scene.h"

namespace scenes {

void registerScenes(platform::SceneCatalog& catalog) {
  catalog.add(std::string(scene_names::kLoading), buildLoadingScene);
  catalog.add(std::string(scene_names::kGame), buildGameScene);
}

}  // namespace scenes
