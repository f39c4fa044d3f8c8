#include "scenes/game_scene.h"

#include <string>

#include "core/simple_car_control.h"
#include "core/toplu_scr.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "scenes/ads_prefab.h"
#include "scenes/camera_rig.h"
#include "scenes/car_prefab.h"
#include "scenes/controls_prefab.h"
#include "scenes/crash_prefab.h"
#include "scenes/garage_prefab.h"
#include "scenes/menus.h"
#include "scenes/results_prefab.h"
#include "scenes/road_prefab.h"
#include "scenes/settings_prefab.h"
#include "scenes/sound_bank.h"
#include "scenes/track_prefab.h"
#include "scenes/tutorial_prefab.h"

namespace scenes {
namespace {

// The six shared audio objects: mp1 music, mp3 engine, the others effects.
std::array<platform::SceneObject*, 6> buildAudioObjects(platform::Engine& engine) {
  std::array<platform::SceneObject*, 6> objects{};
  platform::SceneObject& holder = engine.createObject("audio");
  for (std::size_t i = 0; i < objects.size(); ++i) {
    platform::SceneObject& object = engine.createObject("mp" + std::to_string(i + 1), &holder);
    object.addComponent<platform::AudioSource>();
    objects[i] = &object;
  }
  // Music sits under the effects so pickups and the crash read clearly over it.
  objects[0]->getComponent<platform::AudioSource>()->setVolume(0.7F);
  // The engine at the settings' full level (the engine slider sits 0.75 below the overall).
  objects[2]->getComponent<platform::AudioSource>()->setVolume(0.25F);
  return objects;
}

void wireCarControl(SimpleCarControl& drive, const CarParts& car, const MenuParts& menus) {
  drive.hiztxt = menus.hiztxt;
  drive.mesafetxt = menus.mesafetxt;
  drive.hizimiz = menus.hizimiz;
  drive.ontekerSol = car.wheels[0];
  drive.ontekerSag = car.wheels[1];
  drive.arkatekerSol = car.wheels[2];
  drive.arkatekerSag = car.wheels[3];
  drive.ontekerSolob = car.wheelModels[0];
  drive.ontekerSagob = car.wheelModels[1];
  drive.arkatekerSolob = car.wheelModels[2];
  drive.arkatekerSagob = car.wheelModels[3];
}

void wireRunController(TopluScr& run, const CarParts& car, const MenuParts& menus,
                       platform::SceneObject& kamera,
                       const std::array<platform::SceneObject*, 6>& audio,
                       platform::SceneObject& practiceObstacle) {
  const SoundBank& sounds = SoundBank::instance();
  run.mp1 = audio[0];
  run.mp2 = audio[1];
  run.mp3 = audio[2];
  run.music1 = sounds.clip("music1");
  run.music2 = sounds.clip("music2");
  run.mars = sounds.clip("mars");
  run.motor = sounds.clip("motor");
  run.kamera = &kamera;
  run.car = car.car;
  run.pt1 = car.pt1;
  run.pt2 = car.pt2;
  run.tapPlaybtn = menus.tapPlaybtn;
  run.geciciEngel = &practiceObstacle;
  run.geciciPanel = menus.geciciPanel;
  run.women1 = menus.women[0];
  run.women2 = menus.women[1];
  run.women3 = menus.women[2];
  run.women4 = menus.women[3];
  run.women5 = menus.women[4];
  run.playBtn = menus.playBtn;
  run.coinp = menus.coinp;
  run.repp = menus.repp;
  run.st = menus.st;
  run.sett = menus.sett;
  run.cutt = menus.cutt;
  run.cupp = menus.cupp;
  run.disp = menus.disp;
  run.anaMenu = menus.anaMenu;
  run.oyuniciMenu = menus.oyuniciMenu;
  run.oyuniciAyar = menus.oyuniciAyar;
  run.pauseBtn = menus.pauseBtn;
  run.score = menus.score;
  run.anamenucpp = menus.anamenucpp;
  run.oyunicirp = menus.oyunicirp;
  run.oyuniciCp = menus.oyuniciCp;
  run.oyuniciPlay = menus.oyuniciPlay;
}

}  // namespace

void buildGameScene(platform::Engine& engine) {
  auto& run = engine.createObject("handlerGame").addComponent<TopluScr>();
  const RoadParts road = buildRoad(engine);
  const CarParts car = buildCar(engine);
  buildTrack(engine, road, car);
  platform::SceneObject& kamera = buildCamera(engine, *car.car);
  const MenuParts menus = buildMenus(engine, run);
  const std::array<platform::SceneObject*, 6> audio = buildAudioObjects(engine);
  buildResults(engine, run, menus, *audio[4]);

  // The tutorial run's practice obstacle, shown only on that run.
  platform::SceneObject& practice = engine.createObject("geciciEngel", road.segments[0]);
  practice.setActive(false);

  wireCarControl(car.car->addComponent<SimpleCarControl>(), car, menus);
  wireRunController(run, car, menus, kamera, audio, practice);
  buildControls(engine, run, car, audio);
  run.tutorialControl = &buildTutorial(engine, car, menus, *run.direc, practice);
  // Creation steps run in the order the components are made. The swipe controller on `direc`
  // resets both side-opening times at its creation and the garage then sets them from the
  // saved upgrades, so the garage is built after it: an upgrade bought before quitting still
  // reaches the next run.
  buildGarage(engine, menus, car, kamera);
  buildAdverts(engine, run);
  // The contact and crash wiring finds the other builders' objects by name.
  buildContact(engine, car, menus, audio);
  buildKeyControls(engine, run);
  outlineRunLabels(menus);
  // Last: the settings fill the garage's panel and give every button built so far its click.
  buildSoundSettings(engine, menus, *engine.findObject("settingRows"), audio);
  // Above everything else, so the notice shows on every screen.
  buildSavingNotice(engine);
}

}  // namespace scenes
