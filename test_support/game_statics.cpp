#include "test_support/game_statics.h"

#include <tuple>

#include "ads/admob_manager.h"
#include "ads/amob_inter.h"
#include "contact/carpma.h"
#include "contact/coin.h"
#include "controls/mobile_input.h"
#include "controls/mobiletouchbas.h"
#include "core/simple_car_control.h"
#include "core/toplu_scr.h"
#include "endrun/yandin.h"
#include "garage/panelgecis.h"

namespace test_support {
namespace {

// A static of the game and the value it had when kept.
template <class T>
class Kept {
 public:
  explicit Kept(T& where) : where_(&where), value_(where) {}
  void restore() const { *where_ = value_; }

 private:
  T* where_;
  T value_;
};

// Every mutable static of the game.
auto keepGameStatics() {
  return std::make_tuple(
      Kept(SimpleCarControl::hiz), Kept(SimpleCarControl::RO_speed), Kept(SimpleCarControl::m),
      Kept(TopluScr::oyunBasladi), Kept(Mobiletouchbas::Instance), Kept(Mobiletouchbas::solAc),
      Kept(Mobiletouchbas::sagAc), Kept(Mobiletouchbas::ikisi), Kept(Mobiletouchbas::kapa),
      Kept(MobileInput::Instance), Kept(MobileInput::rightTime), Kept(MobileInput::leftTime),
      Kept(Carpma::car), Kept(Carpma::sag), Kept(Carpma::sol), Kept(Carpma::sagP),
      Kept(Carpma::solP), Kept(Carpma::rotate1), Kept(Carpma::rotate2), Kept(Carpma::instans),
      Kept(Coin::gosteri), Kept(Coin::kiricilar), Kept(Coin::sidekir), Kept(Coin::jumping),
      Kept(Coin::toplananCoin), Kept(Coin::toplananPalm), Kept(Yandin::a), Kept(Yandin::s),
      Kept(Panelgecis::pinstance), Kept(AdmobManager::instance), Kept(AmobInter::instanAdd));
}

const auto& launchValues() {
  static const auto kLaunch = keepGameStatics();
  return kLaunch;
}

// The statics are constant-initialised, so this runs after they hold their launch values and
// before main().
[[maybe_unused]] const bool kTakenAtStart = (launchValues(), true);

}  // namespace

void restoreGameStatics() {
  std::apply([](const auto&... kept) { (kept.restore(), ...); }, launchValues());
}

}  // namespace test_support
