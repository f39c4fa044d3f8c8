#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// The start-up scene: a picture with its tip and a progress bar while the game loads.
void buildLoadingScene(platform::Engine& engine);

}  // namespace scenes
