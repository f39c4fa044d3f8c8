#pragma once

#include <ostream>

#include "app/app_options.h"
#include "platform/engine.h"

namespace app {

// How the game meets the world: a window with a sound device, or a script with neither.
enum class Presentation { kHeadless, kWindow };

// The engine settings the options ask for (seed, store location).
platform::EngineConfig engineConfig(const AppOptions& options);
// False when the engine's store refused its file (another copy of the game holds it, it is not a
// regular file, or a newer version wrote it); the one line that says so goes to `err`, and the
// game should end with exit code 1 without starting.
bool storeUsable(const platform::Engine& engine, std::ostream& err);
// Says the seed in use once the game is sure to start: the line a player can quote to replay an
// odd session with --seed.
void announceSeed(const AppOptions& options, std::ostream& err);
// Adds the engine's services in frame order and registers the game's scenes; the advert
// network answers as `ads` says.
void addServices(platform::Engine& engine, Presentation presentation,
                 platform::AdFill ads = platform::AdFill::kFill);
// Adds the services and opens the startup scene.
void startGame(platform::Engine& engine, Presentation presentation,
               platform::AdFill ads = platform::AdFill::kFill);

}  // namespace app
