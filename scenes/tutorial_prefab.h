#pragma once

namespace platform {
class Component;
class Engine;
class SceneObject;
}  // namespace platform

namespace scenes {

struct CarParts;
struct MenuParts;

// The first-run tutorial: the tutorial controller on `direc` beside the swipe controller, the
// tutorial road under the practice object `geciciEngel` (its four hint markers "gecici1" to
// "gecici4" and the practice obstacles, shown only on a tutorial run, so that no other run
// meets a marker) and the four looping gesture clips of the hint `touchKay`. Returns the
// tutorial controller, which the run controller enables on the first run.
platform::Component& buildTutorial(platform::Engine& engine, const CarParts& car,
                                   const MenuParts& menus, platform::SceneObject& direc,
                                   platform::SceneObject& geciciEngel);

}  // namespace scenes
