/*
 * Takes the game scene from menu to run and back. awake() picks between the first-run guide and
 * the plain menu, start() prepares the sound and the car, and tapToplay() launches the run through
 * delayed calls named by string. The fixed update then adds score and jump pushes while their
 * flags are set. Leaving a run reloads the scene, and a saved flag tells the next start() whether
 * to wait at the menu or set off at once. Separately, the free-coin offer waits for a video and
 * pays once it is watched.
 */
#include "core/toplu_scr.h"

#include <string>

#include "ads/reklamrp.h"
#include "core/simple_car_control.h"
#include "core/speed_table.h"
#include "platform/ads/advertising.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/system/system_services.h"
#include "platform/ui/widgets.h"
#include "session/number_format.h"
#include "session/saved_count.h"
#include "session/saved_keys.h"
#include "session/scene_names.h"

namespace {

// Twenty-five physics steps add about one point.
constexpr float kScorePerStep = 0.04F;
// Added again on every physics step while a jump window is open, so the total push depends on how
// long the window lasts.
const platform::Vec3 kJumpPush{0.0F, 0.85F, 0.32F};
// The free-coin offer's video placement and payment.
constexpr std::string_view kFreeCoinPlacement = "video";
constexpr int kFreeCoins = 50;

// The run's players sit on the scene's objects; an object without one (or a missing child)
// has no animation to play or stop.
platform::Animator* animatorOf(platform::SceneObject* object) {
  return object != nullptr ? object->getComponent<platform::Animator>() : nullptr;
}

void playOn(platform::SceneObject* object, std::string_view clip) {
  if (auto* player = animatorOf(object)) {
    player->play(clip);
  }
}

void runAnimator(platform::SceneObject* object, bool running) {
  if (auto* player = animatorOf(object)) {
    player->setEnabled(running);
  }
}

}  // namespace

void TopluScr::awake() {
  // Separate sources, so one can be muted without the others: mpOne plays the music, mpTwo the
  // one-shot sounds and mpThree the looping engine sound.
  mpOne = platform::audioSourceOf(mp1);
  mpTwo = platform::audioSourceOf(mp2);
  mpThree = platform::audioSourceOf(mp3);
  oyunBasladi(engine()) = false;
  anaMenu->setActive(true);
  oyuniciMenu->setActive(false);
  engine().setSleepTimeout(-1);

  platform::PreferenceStore& prefs = engine().prefs();
  // Only a stored 0 skips the guide. A missing key is written as 1 below, and a key still at 1
  // shows the guide again.
  if (prefs.hasKey(keys::kFirstRunDue) && prefs.getInt(keys::kFirstRunDue) == 0) {
    geciciPanel->setActive(false);
    runAnimator(kamera, true);
    return;
  }
  if (!prefs.hasKey(keys::kFirstRunDue)) {
    geciciPanel->setActive(true);
    prefs.setInt(keys::kFirstRunDue, 1);
  } else {
    prefs.setInt(keys::kFirstRunDue, 1);
    geciciPanel->setActive(true);
  }
  w1();
}

void TopluScr::start() {
  mpOne->setClip(music1);
  mpOne->setLoop(true);
  mpOne->play();
  if (freeText != nullptr) {
    freeText->setActive(false);
  }
  // No swipes on the main menu; the run's start enables the controller it uses.
  if (swipeControl != nullptr) {
    swipeControl->setEnabled(false);
  }
  if (tutorialControl != nullptr) {
    tutorialControl->setEnabled(false);
  }
  startColour = *platform::parseHtmlColour("#8C0600");
  endColour = *platform::parseHtmlColour("#001FFF");
  ps1 = pt1->getComponent<platform::ParticleSystem>();
  ps2 = pt2->getComponent<platform::ParticleSystem>();
  playOn(kamera, "cameradonanim");
  // No torque until aracIlerle() sets the starting step, since the drive multiplies the motor
  // force by this value.
  SimpleCarControl::hiz(engine()) = 0.0F;
  rb = car->getComponent<platform::RigidBody>();
  // Set by restart(). This check comes last because tapToplay() mutes the music started above and
  // may enable a controller that start() has just disabled.
  if (engine().prefs().getInt(keys::kStartRunAtOnce) == 1) {
    tapToplay();
  }
}

// Seconds after the tap: at 1.0 the car gets its first torque, at 1.2 the score starts, at 1.4 the
// engine sound, and at 2.6 (1.0 + 1.6) the camera's animator stops.
void TopluScr::tapToplay() {
  mpOne->setMute(true);
  mpTwo->playOneShot(mars);
  // A video asked for in the store must not open over the run.
  if (storeOffer != nullptr) {
    storeOffer->cancelOffer();
  }

  platform::PreferenceStore& prefs = engine().prefs();
  prefs.setInt(keys::kVideoContinueUsed, 0);
  // Used up here, so a later load of the scene stops at the menu unless restart() sets it again.
  prefs.setInt(keys::kStartRunAtOnce, 0);
  // The longer opening times were applied when the scene was created: one run each.
  if (prefs.getInt(keys::kLongRightOpening) == 1) {
    prefs.setInt(keys::kLongRightOpening, 0);
  }
  if (prefs.getInt(keys::kLongLeftOpening) == 1) {
    prefs.setInt(keys::kLongLeftOpening, 0);
  }

  invoke("scrSay", 1.2F);
  anaMenu->setActive(false);
  oyuniciMenu->setActive(true);
  playOn(oyuniciMenu->child(0), "ustKayanim");

  // At most one of the two controllers is switched on: the tutorial's while the first-run key is
  // 1, otherwise the swipe one.
  if (prefs.getInt(keys::kFirstRunDue) == 1) {
    if (tutorialControl != nullptr) {
      tutorialControl->setEnabled(true);
    }
    geciciEngel->setActive(true);
  } else if (swipeControl != nullptr) {
    swipeControl->setEnabled(true);
  }

  anamenucpp->setText(std::to_string(prefs.getInt(keys::kCups)));
  oyunicirp->setText(std::to_string(prefs.getInt(keys::kRepairKits)));
  oyuniciCp->setText(std::to_string(prefs.getInt(keys::kCups)));

  tapPlaybtn->setActive(false);
  pt1->setActive(true);
  pt2->setActive(true);
  // The guide is over once the car sets off: none of its cards (nor their buttons) stays over
  // the run, which shares their overlay with the tutorial's hints.
  for (platform::SceneObject* step : {women1, women2, women3, women4, women5}) {
    step->setActive(false);
  }
  geciciPanel->child(5)->setActive(true);

  invoke("aracIlerle", 1.0F);
  invoke("motorSound", 1.4F);
}

void TopluScr::aracIlerle() {
  mpOne->setClip(music2);
  mpOne->setMute(false);
  mpOne->play();
  // This is what sets the car moving: 11 times the default motor force of 50 gives each rear wheel
  // a torque of 550.
  SimpleCarControl::hiz(engine()) = speed_table::kStartingStep;
  invoke("cameraTakip", 1.6F);
}

void TopluScr::scrSay() { oyunBasladi(engine()) = true; }

void TopluScr::motorSound() {
  mpThree->setClip(motor);
  mpThree->setLoop(true);
  mpThree->play();
}

void TopluScr::cameraTakip() { runAnimator(kamera, false); }

void TopluScr::fixedUpdate() {
  if (oyunBasladi(engine())) {
    scr += kScorePerStep;
    score->setText(numbers::truncated(scr));
  }
  if (durum || durum2) {
    rb->addForce(kJumpPush, platform::ForceMode::kVelocityChange);
  }
}

void TopluScr::onApplicationFocus(bool hasFocus) {
  // A game sent to the background comes back paused, as players expect on a phone.
  if (!hasFocus && runOnScreen()) {
    oyunPause();
  }
}

bool TopluScr::runOnScreen() const {
  return oyuniciMenu->activeInHierarchy() && pauseBtn->activeInHierarchy();
}

// Seconds after the call: the first push lasts until 0.2, the second runs from 2.8 (0.2 + 2.6) to
// 2.95, and at 4.0 the particle colours and the session's jumping flag go back. masBack(),
// yavaslat() and yavaslatBack() form a chain, so changing one delay shifts those after it.
void TopluScr::carJumping() {
  ps1->setStartColour(startColour, endColour);
  ps2->setStartColour(startColour, endColour);
  invoke("colorBack", 4.0F);
  durum = true;
  invoke("masBack", 0.2F);
}

void TopluScr::masBack() {
  durum = false;
  invoke("yavaslat", 2.6F);
}

void TopluScr::yavaslat() {
  durum2 = true;
  invoke("yavaslatBack", 0.15F);
}

void TopluScr::yavaslatBack() { durum2 = false; }

void TopluScr::colorBack() {
  ps1->setStartColour(platform::Colour::white(), platform::Colour::black());
  ps2->setStartColour(platform::Colour::white(), platform::Colour::black());
  gameSession(engine()).coin.jumping = false;  // Coin.jumping
}

void TopluScr::oyunPause() {
  if (const auto* audio = engine().subsystem<platform::AudioSystem>()) {
    oyuniciPlay->setValue(audio->listenerVolume());
  }
  mpOne->setMute(true);
  mpThree->setMute(true);
  pauseBtn->setActive(false);
  oyuniciAyar->setActive(true);
  // Stays at 0 until oyunResume(), mainMneu() or restart() puts it back to 1; a new way out of the
  // pause must do the same.
  engine().time().setTimeScale(0.0F);
}

void TopluScr::oyunResume() {
  mpOne->setMute(false);
  mpThree->setMute(false);
  pauseBtn->setActive(true);
  oyuniciAyar->setActive(false);
  engine().time().setTimeScale(1.0F);
}

void TopluScr::mainMneu() {
  // With 0 the reloaded scene waits at the menu. restart() writes 1 instead, and start() then goes
  // straight to tapToplay().
  engine().prefs().setInt(keys::kStartRunAtOnce, 0);
  engine().loadScene(std::string(scene_names::kGame));
  engine().time().setTimeScale(1.0F);
}

void TopluScr::restart() {
  engine().loadScene(std::string(scene_names::kGame));
  engine().prefs().setInt(keys::kStartRunAtOnce, 1);
  engine().time().setTimeScale(1.0F);
}

// A restart flag left at 1 would make the next launch skip the menu.
void TopluScr::onApplicationQuit() { engine().prefs().setInt(keys::kStartRunAtOnce, 0); }

// The guide runs in the order w1(), next1() to next4(), finish(). Each card hides some menu items
// and the following step brings them back, so a skipped step would leave items hidden: next1()
// hides playBtn and next2() shows it again.
void TopluScr::w1() {
  coinp->setActive(false);
  repp->setActive(false);
  women1->setActive(true);
}

void TopluScr::next1() {
  coinp->setActive(true);
  repp->setActive(true);
  playBtn->setActive(false);
  women1->setActive(false);
  women2->setActive(true);
}

void TopluScr::next2() {
  st->setActive(false);
  playBtn->setActive(true);
  women2->setActive(false);
  women3->setActive(true);
}

void TopluScr::next3() {
  st->setActive(true);
  sett->setActive(false);
  women3->setActive(false);
  women4->setActive(true);
}

void TopluScr::next4() {
  sett->setActive(true);
  women4->setActive(false);
  women5->setActive(true);
  cupp->setActive(false);
  disp->setActive(false);
}

// The first-run key is left at 1, so a run started after the guide still gets the tutorial
// controller.
void TopluScr::finish() {
  cutt->setActive(true);
  women5->setActive(false);
  geciciPanel->setActive(false);
  playBtn->setActive(true);
  cupp->setActive(true);
  disp->setActive(true);
}

void TopluScr::freeCoin() {
  if (freeCoinPending_) {
    return;
  }
  freeCoinPending_ = true;
  startRoutine(ShowRewardedAd());
}

platform::Routine TopluScr::ShowRewardedAd() {
  for (;;) {
    // Looked up again each frame; a missing advertising system counts as not ready, so the routine
    // keeps waiting instead of giving up.
    auto* ads = engine().subsystem<platform::Advertising>();
    if (ads != nullptr && ads->videoAds().isReady(kFreeCoinPlacement)) {
      // The scene may be gone by the time the video ends.
      const platform::Ref<TopluScr> self(this);
      ads->videoAds().show(kFreeCoinPlacement, {[self](platform::ShowResult result) {
                             if (TopluScr* run = self.get()) {
                               // Cleared for every result, so a video that was not watched to its
                               // end can be asked for again.
                               run->freeCoinPending_ = false;
                               run->HandleShowResult(result);
                             }
                           }});
      co_return;
    }
    co_await platform::nextFrame();
  }
}

void TopluScr::HandleShowResult(platform::ShowResult result) {
  if (result != platform::ShowResult::kFinished) {
    return;
  }
  mpTwo->playOneShot(altinKazan);
  platform::PreferenceStore& prefs = engine().prefs();
  saved_count::add(prefs, keys::kCoins, kFreeCoins);
  freeText->setActive(true);
  playOn(freeText, "freeBt");
  prefs.setInt(keys::kFreeCoinRest, 0);
  freeBtn->setInteractable(false);
}

bool TopluScr::NetVarmi() const {
  const auto* system = engine().subsystem<platform::SystemServices>();
  // Without system services the answer is false, the same as no network.
  return system != nullptr && system->network().reachable();
}

const platform::OperationTable& TopluScr::operations() const {
  // Built once, on the first call. Every name this class passes to invoke() has an entry here; the
  // names are plain strings, so the compiler will not catch one that no longer matches.
  static const auto table = platform::operationsOf<TopluScr>({
      {"tapToplay", &TopluScr::tapToplay},   {"w1", &TopluScr::w1},
      {"next1", &TopluScr::next1},           {"next2", &TopluScr::next2},
      {"next3", &TopluScr::next3},           {"next4", &TopluScr::next4},
      {"finish", &TopluScr::finish},         {"oyunPause", &TopluScr::oyunPause},
      {"oyunResume", &TopluScr::oyunResume}, {"mainMneu", &TopluScr::mainMneu},
      {"restart", &TopluScr::restart},       {"carJumping", &TopluScr::carJumping},
      {"scrSay", &TopluScr::scrSay},         {"aracIlerle", &TopluScr::aracIlerle},
      {"motorSound", &TopluScr::motorSound}, {"cameraTakip", &TopluScr::cameraTakip},
      {"colorBack", &TopluScr::colorBack},   {"masBack", &TopluScr::masBack},
      {"yavaslat", &TopluScr::yavaslat},     {"yavaslatBack", &TopluScr::yavaslatBack},
      {"freeCoin", &TopluScr::freeCoin},
  });
  return table;
}

std::vector<platform::WiredField> TopluScr::requiredFields() const {
  return {
      {"ps1", ps1},
      {"ps2", ps2},
      {"mp1", mp1},
      {"mp2", mp2},
      {"mp3", mp3},
      {"mpOne", mpOne},
      {"mpTwo", mpTwo},
      {"mpThree", mpThree},
      {"rb", rb},
      {"kamera", kamera},
      {"car", car},
      {"pt1", pt1},
      {"pt2", pt2},
      {"tapPlaybtn", tapPlaybtn},
      {"geciciEngel", geciciEngel},
      {"geciciPanel", geciciPanel},
      {"direc", direc},
      {"swipeControl", swipeControl},
      {"tutorialControl", tutorialControl},
      {"women1", women1},
      {"women2", women2},
      {"women3", women3},
      {"women4", women4},
      {"women5", women5},
      {"playBtn", playBtn},
      {"coinp", coinp},
      {"repp", repp},
      {"st", st},
      {"sett", sett},
      {"cutt", cutt},
      {"cupp", cupp},
      {"disp", disp},
      {"anaMenu", anaMenu},
      {"oyuniciMenu", oyuniciMenu},
      {"oyuniciAyar", oyuniciAyar},
      {"pauseBtn", pauseBtn},
      {"score", score},
      {"anamenucpp", anamenucpp},
      {"oyunicirp", oyunicirp},
      {"oyuniciCp", oyuniciCp},
      {"oyuniciPlay", oyuniciPlay},
      {"freeText", freeText},
      {"freeBtn", freeBtn},
      {"storeOffer", storeOffer},
  };
}
