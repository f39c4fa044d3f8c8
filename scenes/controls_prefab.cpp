#include "scenes/controls_prefab.h"

#include "controls/mobile_input.h"
#include "core/toplu_scr.h"
#include "platform/engine.h"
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
}

}  // namespace scenes
