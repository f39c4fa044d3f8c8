#pragma once

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace scenes {

// The camera `kamera`: the menu's slow orbit of the car ("cameradonanim", its animation
// player starts disabled), the follow camera, the scene's light and fog.
platform::SceneObject& buildCamera(platform::Engine& engine, platform::SceneObject& car);

}  // namespace scenes
