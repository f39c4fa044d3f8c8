#pragma once

#include <string_view>

#include "platform/scene_catalog.h"
#include "session/scene_names.h"

namespace scenes {

// The scene the application opens on.
inline constexpr std::string_view kStartupScene = scene_names::kLoading;

// Registers every scene of the game by name.
void registerScenes(platform::SceneCatalog& catalog);

}  // namespace scenes
