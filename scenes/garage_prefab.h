#pragma once

#include <array>

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

class Fronttr;
class Panelgecis;
class Sidetr;

namespace scenes {

struct CarPaint;
struct CarParts;
struct MenuParts;

// The car's two cutter pairs (right and left of each), the same objects the equipment shop
// shows and sells, with a wear counter on each cutter's trigger volume.
struct CutterParts {
  platform::SceneObject* frontR = nullptr;
  platform::SceneObject* frontL = nullptr;
  platform::SceneObject* sideR = nullptr;
  platform::SceneObject* sideL = nullptr;
  // Right, then left.
  std::array<Fronttr*, 2> frontWear{};
  std::array<Sidetr*, 2> sideWear{};
};

// Builds the front cutters ahead of the car's inner lanes and the side cutters on the side
// sections `aracSag` / `aracSol`, painted with the car's "Front" and "Side" materials.
CutterParts buildCutters(platform::Engine& engine, platform::SceneObject& car,
                         platform::SceneObject& aracSag, platform::SceneObject& aracSol,
                         const CarPaint& paint);

// What other parts of the scene put into the garage's panels.
struct GarageParts {
  Panelgecis* panelgecis = nullptr;
  // The store panel's room for its offers.
  platform::SceneObject* storeOffers = nullptr;
  // The settings panel's room for its rows.
  platform::SceneObject* settingRows = nullptr;
};

// Builds the main menu's store, settings and shop panels with the buttons that open them, the
// paint shop (screens, part list, colour buttons, preview cameras) and the equipment shop, and
// wires Panelgecis and the cutters' wear marks. Panelgecis restores the saved opening times
// when the scene is created, so build it after the swipe controller that resets them.
GarageParts buildGarage(platform::Engine& engine, const MenuParts& menus, const CarParts& car,
                        platform::SceneObject& kamera);

}  // namespace scenes
