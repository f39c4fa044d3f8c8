#pragma once

#include <array>

class TopluScr;

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace scenes {

struct CarParts;

// Makes "direc", the object that carries the swipe controllers, puts the swipe controller on it
// wired to the car's side sections and the effects source mp5, and hands it to the run
// controller. Must run before anything whose creation step depends on the controller's (the
// garage restores the longer opening times after the controller has reset them).
void buildControls(platform::Engine& engine, TopluScr& run, const CarParts& car,
                   const std::array<platform::SceneObject*, 6>& audio);
// Makes "keyControls", which plays the screens with keys and gamepads. Its main buttons are
// found by name, so it runs after the menus, the results screen and the tutorial are built.
void buildKeyControls(platform::Engine& engine, TopluScr& run);

}  // namespace scenes
