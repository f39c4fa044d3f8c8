/*
 * Runs two complete games side by side in one process and checks that neither changes the other.
 * State such as coin totals, the crash countdown and the single instances is reached through an
 * engine argument, so each value is read once per engine and compared. The games advance in turn,
 * frame by frame, while something happens in only one of them or in different amounts.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/game_setup.h"
#include "contact/carpma.h"
#include "contact/coin.h"
#include "controls/mobile_input.h"
#include "core/simple_car_control.h"
#include "core/toplu_scr.h"
#include "endrun/yandin.h"
#include "garage/panelgecis.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "session/saved_keys.h"
#include "session/scene_names.h"

namespace {

constexpr float kFrame = 1.0F / 60.0F;

// One headless game with a run under way, as a player starts it from the main menu.
class Game {
 public:
  // Preferences go in before the scene opens: the guide is off, and the three counters start at 0
  // so that the totals in the tests come from pickups alone.
  Game() : engine_(config()) {
    app::addServices(engine_, app::Presentation::kHeadless);
    engine_.prefs().setInt(keys::kFirstRunDue, 0);
    engine_.prefs().setInt(keys::kCoins, 0);
    engine_.prefs().setInt(keys::kPalms, 0);
    engine_.prefs().setInt(keys::kRepairKits, 0);
    engine_.openScene(scene_names::kGame);
  }

  void startRun() { engine_.findComponent<TopluScr>()->tapToplay(); }
  void frame() { engine_.tick(kFrame); }
  // A coin of the first lane, touching the car's contact handler.
  void takeCoin() {
    platform::SceneObject& item = engine_.createObject("coin1Pickup");
    item.setTag("coin1");
    item.setPosition({40.0F, 0.5F, 20.0F});
    auto& volume = item.addComponent<platform::SphereCollider>(0.3F);
    volume.setTrigger(true);
    // The handler is called directly, so the item is taken without the car having to reach it.
    engine_.findObject("car")->getComponent<Coin>()->onTriggerEnter(volume);
  }
  platform::Engine& engine() { return engine_; }

 private:
  static platform::EngineConfig config() {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }
  platform::Engine engine_;
};

// Frames of both games in turn.
void frames(Game& one, Game& two, int count) {
  // With the games alternating, a value they shared would be changed by one before the other read
  // it again.
  for (int i = 0; i < count; ++i) {
    one.frame();
    two.frame();
  }
}

TEST(TwoSessions, EachGameClaimsItsOwnSingleInstances) {
  Game one;
  Game two;
  frames(one, two, 2);
  for (Game* game : {&one, &two}) {
    platform::Engine& engine = game->engine();
    EXPECT_EQ(Carpma::instans(engine).get(), engine.findComponent<Carpma>());
    EXPECT_EQ(Panelgecis::pinstance(engine).get(), engine.findComponent<Panelgecis>());
    EXPECT_EQ(MobileInput::Instance(engine).get(), engine.findComponent<MobileInput>());
  }
  EXPECT_NE(Carpma::instans(one.engine()).get(), Carpma::instans(two.engine()).get());
}

TEST(TwoSessions, ACoinInOneGameIsNotCountedInTheOther) {
  Game one;
  Game two;
  frames(one, two, 2);  // on the main menu: the cars stand still and take nothing by themselves
  one.takeCoin();
  one.takeCoin();
  two.takeCoin();
  frames(one, two, 30);
  EXPECT_EQ(Coin::toplananCoin(one.engine()), 2);
  EXPECT_EQ(Coin::toplananCoin(two.engine()), 1);
  EXPECT_EQ(Coin::toplananPalm(one.engine()), 0);
  EXPECT_EQ(Coin::toplananPalm(two.engine()), 0);
}

TEST(TwoSessions, ACrashCountdownInOneGameDoesNotRunInTheOther) {
  Game one;
  Game two;
  one.startRun();
  two.startRun();
  // 120 frames are 2 s, enough for the timed start to finish and both runs to score.
  frames(one, two, 120);
  Carpma::instans(one.engine())->parcalan();
  int frame = 0;
  // Waits at most 300 frames, 5 s, for the countdown to begin.
  for (; !Yandin::a(one.engine()) && frame < 300; ++frame) {
    frames(one, two, 1);
  }
  ASSERT_TRUE(Yandin::a(one.engine())) << "the crash panel's countdown started";
  const float left = Yandin::s(one.engine());
  frames(one, two, 60);
  // 60 frames take about 1 s off the count; the bound of 0.9 leaves room for rounding.
  EXPECT_LT(Yandin::s(one.engine()), left - 0.9F) << "one second of the count went by";
  EXPECT_FALSE(Yandin::a(two.engine()));
  EXPECT_EQ(Yandin::s(two.engine()), 0.0F) << "the other game never counted";
  EXPECT_FALSE(TopluScr::oyunBasladi(one.engine())) << "the crashed run's score stops";
  EXPECT_TRUE(TopluScr::oyunBasladi(two.engine())) << "the other run scores on";
  EXPECT_TRUE(two.engine().findObject("car")->activeSelf()) << "the other car is whole";
  EXPECT_GT(SimpleCarControl::hiz(two.engine()), 0.0F);
}

}  // namespace
