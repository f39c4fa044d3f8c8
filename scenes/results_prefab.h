#pragma once

namespace platform {
class Button;
class Engine;
class SceneObject;
}  // namespace platform

class TopluScr;

namespace scenes {

struct MenuParts;

// The results screen shown when the crash countdown runs out.
struct ResultsParts {
  // The screen's root, carrying the results component; hidden until the countdown ends.
  platform::SceneObject* yandiPanel = nullptr;
  // The free-coin button; the results screen only rests or frees it.
  platform::Button* freeBtn = nullptr;
};

// Builds the results screen, hidden, on top of the menus' canvas and wires its component to
// the in-game score label and the shared effects object `mp5`; its ways out call `run`.
ResultsParts buildResults(platform::Engine& engine, TopluScr& run, const MenuParts& menus,
                          platform::SceneObject& mp5);

}  // namespace scenes
