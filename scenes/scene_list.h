#pragma once

#include <string_view>

#include "platform/scene_catalog.h"

namespace scenes {

// The scene the application opens on.
inline constexpr std::string_view kStartupScene = "Loading";

// Registers every scene of the game by name.
void registerScenes(platform::SceneCatalog& catalog);

}  // namespace scenes
