#include "endrun/yandingecis.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "ads/amob_inter.h"
#include "core/simple_car_control.h"
#include "platform/ads/advertising.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "session/number_format.h"
#include "session/saved_count.h"
#include "session/saved_keys.h"

namespace {

// The presentation's pauses, seconds of game time.
constexpr float kScoreDelay = 1.0F;
constexpr float kDistanceDelay = 0.3F;
constexpr float kCountDelay = 0.7F;
constexpr float kBetweenCounts = 0.8F;
// What one frame of counting adds: a tenth of a kilometre, or half a coin or palm.
constexpr float kDistanceStep = 0.1F;
constexpr float kItemStep = 0.5F;
// Results screens the free-coin offer rests for after paying out.
constexpr int kFreeCoinRest = 2;
constexpr std::string_view kVideoPlacement = "videoa";

// `text` as a decimal integer; 0 when it is not one.
std::int32_t parseScore(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end ? value : 0;
}

void play(platform::Label* label, std::string_view clip) {
  if (auto* player = label->object().getComponent<platform::Animator>()) {
    player->play(clip);
  }
}

}  // namespace

std::int32_t Yandingecis::cupHesap(std::int32_t bt) { return bt / 100; }

void Yandingecis::onEnable() {
  // The run's counts (Coin.toplananCoin, Coin.toplananPalm).
  maxBt = gameSession(engine()).coin.toplananCoin;
  maxPm = gameSession(engine()).coin.toplananPalm;
  instantAd();
  sayac3 = 0.0F;
  d1 = false;
  d2 = false;
  d3 = false;
  sayac1 = 0.0F;
  sayac2 = 0.0F;
  ds = static_cast<float>(SimpleCarControl::m(engine()));
  gecici = scOku->text();
  scores = parseScore(gecici);
  score->setText("SCORE : " + gecici);

  // The books close at once, all in this frame, so they reach the store together.
  platform::PreferenceStore& prefs = engine().prefs();
  if (ds > prefs.getFloat(keys::kBestDistance, 0.0F)) {
    prefs.setFloat(keys::kBestDistance, ds);
  }
  if (scores > prefs.getInt(keys::kBestScore, 0)) {
    prefs.setInt(keys::kBestScore, scores);
  }
  prefs.setInt(keys::kCups, cupHesap(saved_count::add(prefs, keys::kLifetimeCoins, maxBt)));
  anamenucp->setText(std::to_string(prefs.getInt(keys::kCups)));
  saved_count::add(prefs, keys::kCoins, maxBt);
  saved_count::add(prefs, keys::kPalms, maxPm);

  invoke("veriler", kScoreDelay);
}

void Yandingecis::start() {
  mpFive = mp5->getComponent<platform::AudioSource>();
  platform::PreferenceStore& prefs = engine().prefs();
  if (prefs.hasKey(keys::kFreeCoinRest) && prefs.getInt(keys::kFreeCoinRest) <= kFreeCoinRest) {
    freeBtn->setInteractable(false);
    saved_count::add(prefs, keys::kFreeCoinRest, 1);
  } else {
    freeBtn->setInteractable(true);
  }
}

void Yandingecis::instantAd() {
  AmobInter* requester = AmobInter::instanAdd(engine()).get();
  if (requester != nullptr && requester->requestControl()) {
    requester->ShowInters();
  } else {
    videoReklam();
  }
}

void Yandingecis::videoReklam() {
  auto* ads = engine().subsystem<platform::Advertising>();
  if (ads != nullptr && ads->videoAds().isReady(kVideoPlacement)) {
    ads->videoAds().show(kVideoPlacement);
  }
}

void Yandingecis::veriler() {
  play(score, "scoreanim");
  invoke("disGo", kDistanceDelay);
}

void Yandingecis::disGo() {
  play(distance, "distancean");
  invoke("d11", kCountDelay);
}

void Yandingecis::d11() {
  mpFive->setClip(say);
  mpFive->setMute(false);
  mpFive->setLoop(true);
  mpFive->play();
  d1 = true;
}

void Yandingecis::d22() {
  mpFive->setMute(false);
  d2 = true;
}

void Yandingecis::d33() {
  mpFive->setMute(false);
  d3 = true;
}

void Yandingecis::lateUpdate() {
  if (d1) {
    if (ds < 0.0F) {
      // A car that rolled back past its start: nothing to count.
      mpFive->setMute(true);
      d1 = false;
    } else if (sayac3 < ds) {
      // The last step stops on the run's distance: 0.1 steps summed in floats fall just
      // short of many distances, and one more full step would show 0.1 km too much.
      sayac3 = std::min(sayac3 + kDistanceStep, ds);
      distance->setText(numbers::general(numbers::roundToTenths(static_cast<double>(sayac3)),
                                         numbers::decimalSeparator(engine())));
    } else {
      play(bt, "disatnceanim");
      d1 = false;
      mpFive->setMute(true);
      invoke("d22", kBetweenCounts);
    }
  }
  if (d2) {
    if (sayac1 < static_cast<float>(maxBt)) {
      sayac1 += kItemStep;
      bt->setText(numbers::truncated(sayac1));
    } else {
      mpFive->setMute(true);
      d2 = false;
      invoke("d33", kBetweenCounts);
      play(pm, "pmanim");
    }
  }
  if (d3) {
    if (sayac2 < static_cast<float>(maxPm)) {
      sayac2 += kItemStep;
      pm->setText(numbers::truncated(sayac2));
    } else {
      d3 = false;
      mpFive->setMute(true);
    }
  }
}

const platform::OperationTable& Yandingecis::operations() const {
  static const auto table = platform::operationsOf<Yandingecis>({
      {"veriler", &Yandingecis::veriler},
      {"disGo", &Yandingecis::disGo},
      {"d11", &Yandingecis::d11},
      {"d22", &Yandingecis::d22},
      {"d33", &Yandingecis::d33},
      {"instantAd", &Yandingecis::instantAd},
      {"videoReklam", &Yandingecis::videoReklam},
  });
  return table;
}

std::vector<platform::WiredField> Yandingecis::requiredFields() const {
  return {
      {"scOku", scOku}, {"anamenucp", anamenucp}, {"distance", distance}, {"pm", pm},
      {"bt", bt},       {"score", score},         {"freeBtn", freeBtn},   {"mp5", mp5},
  };
}
