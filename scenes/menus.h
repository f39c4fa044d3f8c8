#pragma once

#include <array>

namespace platform {
class Engine;
class Label;
class SceneObject;
class Slider;
}  // namespace platform

class TopluScr;

namespace scenes {

// The main menu, the first-run guide and the in-game menus, laid out on the reference canvas.
struct MenuParts {
  platform::SceneObject* canvas = nullptr;
  // Main menu.
  platform::SceneObject* anaMenu = nullptr;
  platform::SceneObject* tapPlaybtn = nullptr;
  platform::SceneObject* playBtn = nullptr;
  platform::SceneObject* coinp = nullptr;
  platform::SceneObject* repp = nullptr;
  platform::SceneObject* st = nullptr;
  platform::SceneObject* sett = nullptr;
  platform::SceneObject* cutt = nullptr;
  platform::SceneObject* cupp = nullptr;
  platform::SceneObject* disp = nullptr;
  platform::Label* anamenucpp = nullptr;
  // The menu's balances and bests.
  platform::Label* anamenubt = nullptr;
  platform::Label* anamenupm = nullptr;
  platform::Label* anamenurp = nullptr;
  platform::Label* anamenuds = nullptr;
  platform::Label* anamenubest = nullptr;
  // The guide overlay: its five steps, then the tutorial's hint (child 5).
  platform::SceneObject* geciciPanel = nullptr;
  std::array<platform::SceneObject*, 5> women{};
  platform::SceneObject* touchKay = nullptr;
  // In game.
  platform::SceneObject* oyuniciMenu = nullptr;
  platform::SceneObject* pauseBtn = nullptr;
  platform::SceneObject* oyuniciAyar = nullptr;
  platform::Slider* oyuniciPlay = nullptr;
  platform::Label* score = nullptr;
  platform::Label* oyunicirp = nullptr;
  platform::Label* oyuniciCp = nullptr;
  platform::Label* hiztxt = nullptr;
  platform::Label* mesafetxt = nullptr;
  platform::Label* hizimiz = nullptr;
};

// Builds the menus; their buttons call the run controller `run`.
MenuParts buildMenus(platform::Engine& engine, TopluScr& run);
// Builds the small notice shown while the game's progress cannot be saved, on a canvas of its own
// above everything built before it.
void buildSavingNotice(platform::Engine& engine);

// Outlines every label shown over the road during a run (those under the in-game menu, the
// pause panel's card aside), including those other builders put there.
void outlineRunLabels(const MenuParts& parts);

}  // namespace scenes
