/*
 * Drives a crash and its continue as a chain of delayed calls. parcalan swaps the car for the
 * broken sections and schedules kaza, which opens the panel; a repair kit (rpBtn) or a watched
 * video (odulAl) then schedules topla. That one sets durum, so update carries the parts home, and
 * schedules devamEt, which brings the car back, and colliderAc, which ends the pass-through. The
 * car, the sections and their parts are reached through the session, filled in awake, so awake has
 * to run before anything else here.
 */
#include "contact/carpma.h"

#include <string>
#include <utility>

#include "ads/admob_manager.h"
#include "controls/mobile_input.h"
#include "core/toplu_scr.h"
#include "endrun/yandin.h"
#include "garage/panelgecis.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/graphics/material.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/widgets.h"
#include "session/saved_count.h"
#include "session/saved_keys.h"

namespace {

constexpr float kPanelDelay = 1.3F;
constexpr float kReassemblyDelay = 1.1F;
constexpr float kReassemblySeconds = 3.5F;
// Counted from topla, as kReassemblySeconds is, so the repaired car has about 7.0 - 3.5 = 3.5 s of
// driving before its listed colliders turn solid.
constexpr float kPassThroughEnd = 7.0F;
// How fast a loose part goes home: metres and degrees per second.
constexpr float kPartSpeed = 0.9F;
// Over a 3.5 s reassembly a part covers at most about 3.15 m and 227 degrees. Lowering a speed or
// the duration can leave parts short of their places when devamEt swaps the car back in.
constexpr float kPartTurnSpeed = 65.0F;

// An object without the component is left alone, but the object itself must not be null.
template <class T>
void setEnabledOn(platform::SceneObject* object, bool enabled) {
  if (auto* component = object->getComponent<T>()) {
    component->setEnabled(enabled);
  }
}

// Accepts a null part because awake fills the unused slots of the part arrays with null.
void setKinematic(platform::SceneObject* part, bool kinematic) {
  if (part != nullptr) {
    if (auto* body = part->getComponent<platform::RigidBody>()) {
      body->setKinematic(kinematic);
    }
  }
}

}  // namespace

void Carpma::rewardedVideoClosed(platform::Engine& engine, bool rewarded) {
  // Looked up when the video closes, not when it was requested; with no crash component present
  // the result is dropped.
  if (Carpma* crash = instans(engine).get()) {
    if (rewarded) {
      crash->odulAl();
    } else {
      crash->kapatildi();
    }
  }
}

void Carpma::awake() {
  if (!instans(engine()).exists()) {
    instans(engine()) = this;
  }
  gameSession(engine()).admobManager.videoClosed = &Carpma::rewardedVideoClosed;
  mpThree = platform::audioSourceOf(mp3);
  mpOne = platform::audioSourceOf(mp1);
  mpFive = platform::audioSourceOf(mp5);
  car(engine()) = carA;
  sag(engine()) = sagA;
  sol(engine()) = solA;
  // The wired lists may be shorter than kParts. Spare slots are set to null, which also overwrites
  // pointers kept in the session from an earlier scene.
  for (std::size_t i = 0; i < kParts; ++i) {
    sagP(engine())[i] = i < sagPA.size() ? sagPA[i] : nullptr;
    solP(engine())[i] = i < solPA.size() ? solPA[i] : nullptr;
  }
}

void Carpma::start() {
  // Requested at the start because rekBtn shows a video only if one is ready at the moment of the
  // press.
  if (AdmobManager* ads = AdmobManager::instance(engine()).get()) {
    ads->RequestRewardBasedVideo();
  }
  rpeir->setActive(true);
  yetrp->setActive(false);
  a = carsagA->localPosition();
  b = carsolA->localPosition();
  rideHeight_ = car(engine())->position().y;
  upright_ = car(engine())->rotation();
  // An empty slot gets a default rotation that is never applied, since update skips null parts.
  for (std::size_t i = 0; i < kParts; ++i) {
    rotate1(engine())[i] =
        sagP(engine())[i] != nullptr ? sagP(engine())[i]->rotation() : platform::Quat{};
    rotate2(engine())[i] =
        solP(engine())[i] != nullptr ? solP(engine())[i]->rotation() : platform::Quat{};
  }
}

void Carpma::update() {
  if (!durum) {
    return;
  }
  const float t = engine().time().deltaTime();
  // Steps scale with the frame time: a 0.02 s frame moves a part by up to 0.018 m and turns it by
  // up to 1.3 degrees. The target position is read from the place object every frame, while the
  // target rotation is the one recorded in start.
  const auto home = [t](platform::SceneObject* part, const platform::SceneObject* place,
                        platform::Quat rotation) {
    if (part == nullptr || place == nullptr) {
      return;
    }
    part->setPosition(platform::moveTowards(part->position(), place->position(), kPartSpeed * t));
    part->setRotation(platform::rotateTowards(part->rotation(), rotation, kPartTurnSpeed * t));
  };
  for (std::size_t i = 0; i < kParts; ++i) {
    home(sagP(engine())[i], i < sagClon.size() ? sagClon[i] : nullptr, rotate1(engine())[i]);
    home(solP(engine())[i], i < solClon.size() ? solClon[i] : nullptr, rotate2(engine())[i]);
  }
}

// Coin::onCollisionEnter moves the broken sections to the car before calling this; the swap sets
// no positions itself.
void Carpma::parcalan() {
  miknatis->setActive(false);
  parcala(engine());
  invoke("kaza", kPanelDelay);
}

void Carpma::parcala(platform::Engine& engine) {
  car(engine)->setActive(false);
  sag(engine)->setActive(true);
  sol(engine)->setActive(true);
}

void Carpma::kaza() {
  // Once the video continue has been used, rp2btn stands alone in place of the rpbtn and rekbtn
  // pair.
  const bool videoUsed = engine().prefs().getInt(keys::kVideoContinueUsed) != 0;
  rpbtn->setActive(!videoUsed);
  rp2btn->setActive(videoUsed);
  rekbtn->setActive(!videoUsed);
  yandinPanel->setActive(true);
  oyuniciMenu->setActive(false);
}

void Carpma::rpBtn() {
  // Without a kit only the two kit displays swap; the panels stay open and nothing is scheduled,
  // so the video can still be chosen.
  if (engine().prefs().getInt(keys::kRepairKits) <= 0) {
    rpeir->setActive(false);
    yetrp->setActive(true);
    return;
  }
  Yandin::a(engine()) = false;
  loadPanel->setActive(false);
  yandinPanel->setActive(false);
  yandinPanelget->setActive(false);
  // The kit is not taken here but in topla, 1.1 s later.
  invoke("topla", kReassemblyDelay);
}

void Carpma::rekBtn() {
  AdmobManager* ads = AdmobManager::instance(engine()).get();
  if (ads != nullptr && ads->CheckRewardedVideoStatus()) {
    // The advert manager answers with odulAl or kapatildi when the video closes.
    Yandin::a(engine()) = false;
    // Stays up while the video plays; odulAl and kapatildi both take it down.
    loadPanel->setActive(true);
    ads->ShowRewardedAd();
    return;
  }
  loadPanel->setActive(false);
  Yandin::a(engine()) = true;
}

void Carpma::odulAl() {
  // The video pays the kit that topla spends, so the balance changes in neither: it is never
  // saved holding a kit that a game killed before the reassembly would leave the player.
  videoKit_ = true;
  loadPanel->setActive(false);
  yandinPanel->setActive(false);
  yandinPanelget->setActive(false);
  rpeir->setActive(true);
  yetrp->setActive(false);
  invoke("topla", kReassemblyDelay);
  // kaza reads this on a later crash and then offers no second video.
  engine().prefs().setInt(keys::kVideoContinueUsed, 1);
}

// The used flag and the crash panel are left as they are, so the player can still pick a continue.
void Carpma::kapatildi() {
  Yandin::a(engine()) = true;
  loadPanel->setActive(false);
}

void Carpma::topla() {
  mpFive->playOneShot(repairM);
  platform::PreferenceStore& prefs = engine().prefs();
  // Reads and clears the flag in one step, so a video pays for a single reassembly. With 2 kits
  // saved, a kit continue leaves 1 and a video continue leaves 2.
  if (!std::exchange(videoKit_, false)) {
    saved_count::add(prefs, keys::kRepairKits, -1);
  }
  rpText->setText(std::to_string(prefs.getInt(keys::kRepairKits)));
  aracSilindir->setColour(platform::Colour::black());
  setEnabledOn<platform::Animator>(carsagA, true);
  setEnabledOn<platform::Animator>(carsolA, true);
  // Set before the car returns, so that it can drive through the obstacle it hit.
  setPassThrough(true);
  invoke("colliderAc", kPassThroughEnd);
  // Physics has to let go of the parts before update moves them, or gravity and contacts would
  // pull against the motion.
  for (std::size_t i = 0; i < kParts; ++i) {
    setKinematic(sagP(engine())[i], true);
    setKinematic(solP(engine())[i], true);
  }
  durum = true;
  invoke("devamEt", kReassemblySeconds);
}

void Carpma::devamEt() {
  // Counterpart of Coin::onCollisionEnter, which disables the swipe input and mutes the sound at
  // the crash.
  setEnabledOn<MobileInput>(direc, true);
  mpOne->setMute(false);
  mpThree->setMute(false);
  durum = false;
  oyuniciMenu->setActive(true);
  if (platform::SceneObject* bar = oyuniciMenu->child(0)) {
    if (auto* slide = bar->getComponent<platform::Animator>()) {
      slide->play("ustKayanim");
    }
  }
  TopluScr::oyunBasladi(engine()) = true;
  carsagA->setLocalPosition(a);
  carsolA->setLocalPosition(b);
  // Whatever the car was doing when it broke (rising from a jump, say), it drives on from the
  // road, upright and at rest.
  const platform::Vec3 at = car(engine())->position();
  // Only the height is reset; x and z stay where the crash happened. All of this is done before
  // the car is shown, so it never appears in its crash pose.
  car(engine())->setPosition({at.x, rideHeight_, at.z});
  car(engine())->setRotation(upright_);
  if (auto* body = car(engine())->getComponent<platform::RigidBody>()) {
    body->setVelocity(platform::Vec3(0.0F));
    body->setAngularVelocity(platform::Vec3(0.0F));
  }
  car(engine())->setActive(true);
  setEnabledOn<platform::Animator>(carsagA, true);
  setEnabledOn<platform::Animator>(carsolA, true);
  sag(engine())->setActive(false);
  sol(engine())->setActive(false);
  // BreakApart passes over kinematic bodies, so parts left kinematic would not fly apart in
  // another crash. The sections are hidden first, so the released parts are not seen falling.
  for (std::size_t i = 0; i < kParts; ++i) {
    setKinematic(sagP(engine())[i], false);
    setKinematic(solP(engine())[i], false);
  }
}

// The colliders turn solid even when there is no menu to restore the paint.
void Carpma::colliderAc() {
  if (Panelgecis* menu = Panelgecis::pinstance(engine()).get()) {
    menu->colorDogrula();
  }
  setPassThrough(false);
}

// Trigger contacts arrive at onTriggerEnter instead of onCollisionEnter, so an obstacle met during
// the pass-through does not start a crash. Entries must not be null; those without a collider are
// skipped.
void Carpma::setPassThrough(bool passThrough) {
  for (platform::SceneObject* part : carparcaCollider) {
    if (auto* collider = part->getComponent<platform::Collider>()) {
      collider->setTrigger(passThrough);
    }
  }
}

// The strings here are the names that the invoke calls use, so a renamed method needs both changed
// together.
const platform::OperationTable& Carpma::operations() const {
  static const auto table = platform::operationsOf<Carpma>({
      {"parcalan", &Carpma::parcalan},
      {"kaza", &Carpma::kaza},
      {"rpBtn", &Carpma::rpBtn},
      {"rekBtn", &Carpma::rekBtn},
      {"odulAl", &Carpma::odulAl},
      {"kapatildi", &Carpma::kapatildi},
      {"topla", &Carpma::topla},
      {"devamEt", &Carpma::devamEt},
      {"colliderAc", &Carpma::colliderAc},
  });
  return table;
}

// The part and place lists are left out because awake and update cope with short ones. mpFive,
// mpOne and mpThree are filled in awake from their objects.
std::vector<platform::WiredField> Carpma::requiredFields() const {
  return {
      {"miknatis", miknatis},
      {"yandinPanel", yandinPanel},
      {"yandinPanelget", yandinPanelget},
      {"loadPanel", loadPanel},
      {"oyuniciMenu", oyuniciMenu},
      {"rpeir", rpeir},
      {"yetrp", yetrp},
      {"carsolA", carsolA},
      {"carsagA", carsagA},
      {"sagA", sagA},
      {"solA", solA},
      {"carA", carA},
      {"rpText", rpText},
      {"mp5", mp5},
      {"mp1", mp1},
      {"mp3", mp3},
      {"mpFive", mpFive},
      {"mpOne", mpOne},
      {"mpThree", mpThree},
      {"direc", direc},
      {"rpbtn", rpbtn},
      {"rekbtn", rekbtn},
      {"rp2btn", rp2btn},
  };
}
