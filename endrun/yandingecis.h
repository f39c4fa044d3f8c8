#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/component.h"

namespace platform {
class AudioClip;
class AudioSource;
class Button;
class Label;
class SceneObject;
}  // namespace platform

// The results screen: the moment it opens it banks the run (best distance, best score,
// lifetime coins, cups, coin and palm balances), then presents the run in a timed sequence:
// the score animates in, the distance counts up, then the coins, then the palms, over a
// looping counting sound. It also rests or frees the free-coin button.
class Yandingecis : public platform::Component {
 public:
  // The in-game score label, read as the run's score.
  platform::Label* scOku = nullptr;
  // Shows the cup count.
  platform::Label* anamenucp = nullptr;
  // The screen's distance, palm, coin and score labels; each carries an animation player.
  platform::Label* distance = nullptr;
  platform::Label* pm = nullptr;
  platform::Label* bt = nullptr;
  platform::Label* score = nullptr;
  // The score text read from `scOku`.
  std::string gecici;
  // The run's score.
  std::int32_t scores = 0;
  // The run's distance, display kilometres.
  float ds = 0.0F;
  // The free-coin button.
  platform::Button* freeBtn = nullptr;
  // The shared effects audio object and the counting sound played on it.
  platform::SceneObject* mp5 = nullptr;
  std::shared_ptr<const platform::AudioClip> say;
  // The audio source of `mp5`, taken on the first opening.
  platform::AudioSource* mpFive = nullptr;
  // The distance, coin and palm counts are running.
  bool d1 = false;
  bool d2 = false;
  bool d3 = false;
  // The run's coins and palms.
  std::int32_t maxBt = 0;
  std::int32_t maxPm = 0;
  // The displayed coin, palm and distance counters.
  float sayac1 = 0.0F;
  float sayac2 = 0.0F;
  float sayac3 = 0.0F;

  // Opening: takes the run's figures, asks for an advert, banks the run and starts the
  // presentation (each time the screen becomes active).
  void onEnable() override;
  // First opening of this scene load: takes the counting source and rests or frees the
  // free-coin button by the saved rest counter.
  void start() override;
  // Advances the running count by one step per frame (distance 0.1 km, coins and palms 0.5).
  void lateUpdate() override;

  // Shows an interstitial when one is loaded, else the "videoa" video when it is ready.
  void instantAd();
  // Shows the video-advert placement "videoa" when it is ready; its result is not needed.
  void videoReklam();
  // Cups for `bt` lifetime coins: one per whole hundred.
  [[nodiscard]] static std::int32_t cupHesap(std::int32_t bt);

  // The timed presentation, delayed calls measured from the opening.
  // 1.0 s: the score animates in; the distance follows 0.3 s later.
  void veriler();
  // 1.3 s: the distance animates in; its count starts 0.7 s later.
  void disGo();
  // 2.0 s: the counting sound starts and the distance counts up.
  void d11();
  // 0.8 s after the distance count ends: the coins count up.
  void d22();
  // 0.8 s after the coin count ends: the palms count up.
  void d33();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "Yandingecis"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;
};
