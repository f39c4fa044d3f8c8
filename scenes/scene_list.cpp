#include "scenes/scene_list.h"

#include "platform/engine.h"

namespace scenes {

void registerScenes(platform::SceneCatalog& catalog) {
  catalog.add(std::string(kStartupScene),
              [](platform::Engine& engine) { engine.createObject("camera"); });
}

}  // namespace scenes
