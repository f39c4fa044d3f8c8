#pragma once

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

class TopluScr;

namespace scenes {

struct MenuParts;

// Builds the results screen "yandiPanel", hidden until the crash countdown runs out, on top of
// the menus' canvas, and wires its component to the in-game score label and the shared effects
// object `mp5`; its ways out call `run`. The crash panel and the free-coin offer find
// "yandiPanel" and "freeBtn" by name, so they are built after it.
void buildResults(platform::Engine& engine, TopluScr& run, const MenuParts& menus,
                  platform::SceneObject& mp5);

}  // namespace scenes
