#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// Draws the game's pictures (the loading screen's four, the guide's face) into the engine's
// texture library, once per process; later calls find them there.
void addPictures(platform::Engine& engine);

}  // namespace scenes
