#pragma once

#include <memory>

#include "platform/colour.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "session/game_session.h"

namespace platform {
class AudioClip;
class AudioSource;
class Button;
class Label;
class ParticleSystem;
class RigidBody;
class SceneObject;
class Slider;
enum class ShowResult;
}  // namespace platform

// The run controller: the main menu and its first-run guide, the timed start of a run, the
// music and engine sound, the score, the jump boost, pause and resume, and the ways out of a
// run (a fresh run or the main menu, both by reloading the game scene).
class Reklamrp;

class TopluScr : public platform::Component {
 public:
  platform::ParticleSystem* ps1 = nullptr;
  platform::ParticleSystem* ps2 = nullptr;
  platform::SceneObject* mp1 = nullptr;
  platform::SceneObject* mp2 = nullptr;
  platform::SceneObject* mp3 = nullptr;
  std::shared_ptr<const platform::AudioClip> music1;
  std::shared_ptr<const platform::AudioClip> music2;
  std::shared_ptr<const platform::AudioClip> mars;
  std::shared_ptr<const platform::AudioClip> motor;
  platform::AudioSource* mpOne = nullptr;
  platform::AudioSource* mpTwo = nullptr;
  platform::AudioSource* mpThree = nullptr;
  platform::RigidBody* rb = nullptr;
  platform::SceneObject* kamera = nullptr;
  platform::SceneObject* car = nullptr;
  platform::SceneObject* pt1 = nullptr;
  platform::SceneObject* pt2 = nullptr;
  platform::SceneObject* tapPlaybtn = nullptr;
  platform::SceneObject* geciciEngel = nullptr;
  platform::SceneObject* geciciPanel = nullptr;
  // The boost particles' colours (the fields `start` and `end`; a member cannot share the name
  // of the start step).
  platform::Colour startColour;
  platform::Colour endColour;
  platform::SceneObject* direc = nullptr;
  // The swipe controllers on `direc` that the run enables: the swipe controller (MobileInput)
  // and the first run's tutorial controller (Mobiletouchbas).
  platform::Component* swipeControl = nullptr;
  platform::Component* tutorialControl = nullptr;
  platform::SceneObject* women1 = nullptr;
  platform::SceneObject* women2 = nullptr;
  platform::SceneObject* women3 = nullptr;
  platform::SceneObject* women4 = nullptr;
  platform::SceneObject* women5 = nullptr;
  platform::SceneObject* playBtn = nullptr;
  platform::SceneObject* coinp = nullptr;
  platform::SceneObject* repp = nullptr;
  platform::SceneObject* st = nullptr;
  platform::SceneObject* sett = nullptr;
  platform::SceneObject* cutt = nullptr;
  platform::SceneObject* cupp = nullptr;
  platform::SceneObject* disp = nullptr;
  platform::SceneObject* anaMenu = nullptr;
  platform::SceneObject* oyuniciMenu = nullptr;
  platform::SceneObject* oyuniciAyar = nullptr;
  platform::SceneObject* pauseBtn = nullptr;
  // True while the score counts.
  static bool& oyunBasladi(platform::Engine& engine) {
    return gameSession(engine).topluScr.oyunBasladi;
  }
  platform::Label* score = nullptr;
  platform::Label* anamenucpp = nullptr;
  platform::Label* oyunicirp = nullptr;
  platform::Label* oyuniciCp = nullptr;
  platform::Slider* oyuniciPlay = nullptr;
  // The two windows of the jump push.
  bool durum = false;
  bool durum2 = false;
  // The score accumulator.
  float scr = 0.0F;
  // The free-coin offer: the payment display (its animation player holds "freeBt"; optional in
  // scenes without the offer), the offer's button and the coin clip of the payment.
  platform::SceneObject* freeText = nullptr;
  platform::Button* freeBtn = nullptr;
  std::shared_ptr<const platform::AudioClip> altinKazan;
  // The store's repair-kit video offer, whose waiting press a run's start cancels (optional in
  // scenes without the store).
  Reklamrp* storeOffer = nullptr;

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void onApplicationFocus(bool hasFocus) override;
  void onApplicationQuit() override;

  void tapToplay();
  void w1();
  void next1();
  void next2();
  void next3();
  void next4();
  void finish();
  void oyunPause();
  void oyunResume();
  void mainMneu();
  void restart();
  void carJumping();

  // Delayed calls of the start sequence and the jump boost.
  void scrSay();
  void aracIlerle();
  void motorSound();
  void cameraTakip();
  void colorBack();
  void masBack();
  void yavaslat();
  void yavaslatBack();

  // The free-coin offer's button: waits for the video and shows it; nothing while an earlier
  // press still waits for its video.
  void freeCoin();
  // Waits frame by frame until the video placement is ready, then shows it.
  platform::Routine ShowRewardedAd();
  // Pays 50 coins for a video watched to its end, and rests the offer.
  void HandleShowResult(platform::ShowResult result);
  // True when the device reports any network reachability.
  [[nodiscard]] bool NetVarmi() const;

  // True while a run is on screen and not paused (the pause button shows).
  [[nodiscard]] bool runOnScreen() const;

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "TopluScr"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  // A free-coin press is waiting for its video or watching it: a second press would show a
  // second video unasked and pay twice for one rest.
  bool freeCoinPending_ = false;
};
