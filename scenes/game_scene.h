#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// "SampleScene": the road, the car, the camera, the menus and the run controller, wired.
void buildGameScene(platform::Engine& engine);

}  // namespace scenes
