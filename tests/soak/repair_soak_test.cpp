#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_driver.h"
#include "app/game_setup.h"
#include "app/input_commands.h"
#include "contact/coin.h"
#include "core/simple_car_control.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/scene_object.h"
#include "tests/track/hand.h"

namespace {

using platform::SceneObject;
using track_test::Hand;
using track_test::Swipe;

// What one session of the repair player met.
struct Outcome {
  std::string fault;  // the first broken rule, or ""
  int repairs = 0;
  double minutes = 0.0;  // game time since the tap
};

// A player who never lets a run end: the store holds plenty of repair kits, and each time the
// crash panel offers the repair it clicks it `clickDelay` seconds later. Between crashes it
// keeps its hands still or swipes at random. The game is the real one, headless, started as
// the executable starts it and played through the automation driver's own commands. After each
// frame it checks that the car is on the road and that the car, while it should drive, never
// stands (or stays broken) longer than 2 s without a crash panel.
class RepairPlayer {
 public:
  static constexpr double kFrameMs = 1000.0 / 60.0;
  static constexpr double kStandstillLimit = 2.0;
  // A repaired car drives on 4.6 s after the click; a little slack for whole frames.
  static constexpr double kBackOnTheRoad = 5.0;
  // The car's centre never goes below the road's surface.
  static constexpr float kLowest = 0.0F;

  RepairPlayer(std::uint64_t seed, double clickDelay, bool swipes)
      : engine_(config(seed)),
        driver_(engine_, kFrameMs, out_),
        choices_(static_cast<std::mt19937::result_type>(seed)),
        delay_(clickDelay),
        swipes_(swipes) {
    app::startGame(engine_, app::Presentation::kHeadless);
    app::addInputCommands(driver_);
  }

  Outcome play(double minutes) {
    command("setpref baslangic int 0");
    command("click DeclineConsent");
    // A store that has seen a launch: the wallet is there, so nothing resets it.
    command("setpref bt int 0");
    command("setpref pm int 0");
    command("setpref rp int 999");
    command("seconds 3.2");
    command("click tapPlaybtn");
    car_ = &driver_.objectNamed("car");
    panel_ = &driver_.objectNamed("yandinPanel");
    repair_ = &driver_.objectNamed("rpbtn");
    results_ = &driver_.objectNamed("yandiPanel");
    const double start = now();
    Hand hand(*engine_.subsystem<platform::Input>());
    while (outcome_.fault.empty() && now() - start < minutes * 60.0) {
      if (swipes_ && car_->activeSelf() && !hand.busy() && choices_() % 20 == 0) {
        hand.start(static_cast<Swipe>(1 + choices_() % 4));
      }
      hand.beforeFrame();
      driver_.advanceFrames(1);
      watch();
    }
    outcome_.minutes = (now() - start) / 60.0;
    return outcome_;
  }

 private:
  static platform::EngineConfig config(std::uint64_t seed) {
    platform::EngineConfig c;
    c.seed = seed;
    c.echoLog = false;
    return c;
  }

  [[nodiscard]] double now() const { return engine_.time().time(); }

  void command(const std::string& line) {
    std::istringstream script(line + "\n");
    std::ostringstream err;
    if (driver_.run(script, err) != 0) {
      fail(err.str());
    }
  }

  void fail(const std::string& what) {
    if (outcome_.fault.empty()) {
      std::ostringstream where;
      where << what << " (at " << now() << " s, car at z " << car_->position().z << " y "
            << car_->position().y << ", after " << outcome_.repairs << " repairs)";
      outcome_.fault = where.str();
    }
  }

  void watch() {
    const double t = now();
    if (results_->activeInHierarchy()) {
      fail("the countdown ran out");
      return;
    }
    const bool shown = car_->activeSelf();
    if (shown) {
      const platform::Vec3 at = car_->position();
      if (at.y < kLowest) {
        fail("the car left the road");
      }
      // Before the car sets off, and when it comes back repaired, it starts from rest.
      if (SimpleCarControl::hiz(engine_) == 0.0F || !wasShown_ || at.z > furthest_ + 0.05F) {
        furthest_ = at.z;
        movedAt_ = t;
      }
    }
    wasShown_ = shown;
    if (panel_->activeInHierarchy()) {
      offer(t);
      return;
    }
    if (clickedAt_ >= 0.0) {
      if (shown) {
        clickedAt_ = -1.0;
      } else if (t - clickedAt_ > kBackOnTheRoad) {
        fail("the repaired car did not drive on");
      }
      return;
    }
    if (t - movedAt_ > kStandstillLimit) {
      fail(shown ? "the car stood still for 2 s without a crash panel"
                 : "the car stopped and no crash panel opened within 2 s");
    }
  }

  // Clicks the repair `delay_` after the panel offers it.
  void offer(double t) {
    if (!repair_->activeInHierarchy()) {
      offeredAt_ = -1.0;
      return;
    }
    if (offeredAt_ < 0.0) {
      offeredAt_ = t;
    }
    if (t - offeredAt_ >= delay_) {
      command("click rpbtn");
      ++outcome_.repairs;
      offeredAt_ = -1.0;
      clickedAt_ = now();
    }
  }

  platform::Engine engine_;
  std::ostringstream out_;
  app::AutomationDriver driver_;
  std::mt19937 choices_;
  double delay_;
  bool swipes_;
  SceneObject* car_ = nullptr;
  SceneObject* panel_ = nullptr;
  SceneObject* repair_ = nullptr;
  SceneObject* results_ = nullptr;
  Outcome outcome_;
  bool wasShown_ = false;
  float furthest_ = 0.0F;
  double movedAt_ = 0.0;
  double offeredAt_ = -1.0;
  double clickedAt_ = -1.0;
};

// The click delays: at once, mid-countdown, and just before it runs out.
constexpr double kDelays[] = {0.0, 1.7, 4.6};

// One case per seed (ctest runs them in parallel): each plays every delay, with hands still
// and with random swipes, for the whole session length.
class RepairSoak : public ::testing::TestWithParam<int> {};

TEST_P(RepairSoak, RepairingAtEveryCrashKeepsTheCarOnTheRoadAndEveryStopEndsInACrashPanel) {
  for (const bool swipes : {false, true}) {
    for (const double delay : kDelays) {
      const auto began = std::chrono::steady_clock::now();
      RepairPlayer player(static_cast<std::uint64_t>(GetParam()), delay, swipes);
      const Outcome outcome = player.play(SIDECUT_REPAIR_SOAK_MINUTES);
      const double wall =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      std::printf("seed %d, %s, click after %.1f s: %d repairs in %.1f min (%.1f s)%s%s\n",
                  GetParam(), swipes ? "swiping" : "still", delay, outcome.repairs, outcome.minutes,
                  wall, outcome.fault.empty() ? "" : ": ", outcome.fault.c_str());
      EXPECT_EQ(outcome.fault, "") << (swipes ? "swiping" : "still") << ", delay " << delay;
      EXPECT_GE(outcome.minutes, SIDECUT_REPAIR_SOAK_MINUTES - 0.01);
      EXPECT_GT(outcome.repairs, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RepairSoak, ::testing::Range(1, 1 + SIDECUT_REPAIR_SOAK_SEEDS));

}  // namespace
