#pragma once

#include "app/app_options.h"
#include "platform/engine.h"

namespace app {

// The engine settings the options ask for (seed, store location).
platform::EngineConfig engineConfig(const AppOptions& options);
// Registers the game's scenes and services and opens the startup scene.
void startGame(platform::Engine& engine);

}  // namespace app
