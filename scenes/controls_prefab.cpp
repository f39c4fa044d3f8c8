#include "scenes/controls_prefab.h"

#include "controls/key_controls.h"
#include "controls/mobile_input.h"
#include "core/toplu_scr.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "scenes/car_prefab.h"
#include "scenes/sound_bank.h"

namespace scenes {

void buildControls(platform::Engine& engine, TopluScr& run, const CarParts& car,
                   const std::array<platform::SceneObject*, 6>& audio) {
  const SoundBank& sounds = SoundBank::instance();
  platform::SceneObject& direc = engine.createObject("direc");
  auto& swipes = direc.addComponent<MobileInput>();
  swipes.aracsag = car.aracSag;
  swipes.aracsol = car.aracSol;
  swipes.mp5 = audio[4];
  swipes.acM = sounds.clip("acM");
  swipes.kapaM = sounds.clip("kapaM");
  run.direc = &direc;
  run.swipeControl = &swipes;
}

void buildKeyControls(platform::Engine& engine, TopluScr& run) {
  auto& keys = engine.createObject("keyControls").addComponent<KeyControls>();
  keys.run = &run;
  // The guide's steps cover the menu, the pause card the run, and the results end it; tap to
  // play is what is left of the menu.
  for (const char* name :
       {"next1", "next2", "next3", "next4", "finish", "oyunResume", "restart2", "tapPlaybtn"}) {
    keys.mainButtons.push_back(engine.findObject(name)->getComponent<platform::Button>());
  }
}

}  // namespace scenes
