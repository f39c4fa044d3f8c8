#include <gtest/gtest.h>

#include <random>
#include <string>

#include "contact/coin.h"
#include "core/simple_car_control.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "session/saved_keys.h"
#include "test_support/game_invariants.h"
#include "tests/run/game_fixture.h"
#include "tests/track/autopilot.h"
#include "tests/track/hand.h"
#include "track/zemin_olustur.h"

namespace {

using platform::SceneObject;
using track_test::Hand;
using track_test::Swipe;

constexpr float kLap = ZeminOlustur::kZ1Length + ZeminOlustur::kZ2Length + ZeminOlustur::kZ3Length;

// Moves a kinematic car along the road by a fixed distance each physics step.
class Mover : public platform::Component {
 public:
  explicit Mover(float metresPerStep) : step_(metresPerStep) {}
  void fixedUpdate() override {
    object().setPosition(object().position() + platform::Vec3(0.0F, 0.0F, step_));
  }

 private:
  float step_;
};

class LongRunTest : public testing_support::GameFixture {
 protected:
  void startRun() {
    prefs().setInt(keys::kFirstRunDue, 0);
    openGame();
    conveyor = engine().findComponent<ZeminOlustur>();
    car = &object("car");
    run().tapToplay();
    seconds(1.1F);
  }

  [[nodiscard]] bool crashed() const { return !car->activeSelf(); }

  ZeminOlustur* conveyor = nullptr;
  SceneObject* car = nullptr;
};

TEST_F(LongRunTest, FiftyLapsOfRandomSwipesKeepEveryObstacleAndCoinInOnePlace) {
  startRun();
  // Driven along at 120 m/s: the car goes through the obstacles (its body neither pushes nor
  // reports static ones while kinematic) but still takes coins, magnets and jumps, and cuts
  // obstacles while cutters are on.
  car->getComponent<platform::RigidBody>()->setKinematic(true);
  car->addComponent<Mover>(2.4F);
  // Every obstacle and coin stays under its own pool or alone on a place of its segment and
  // kind, and no pool runs dry.
  testing_support::GameInvariants rules(engine());
  ASSERT_EQ(rules.check(), "");
  ASSERT_EQ(rules.obstacleCount(), 2U * (24 + 28 + 18));
  Hand hand(*engine().subsystem<platform::Input>());
  std::mt19937 choices(11);
  const float startZ = conveyor->z1->localPosition().z;
  int frame = 0;
  std::string misplaced;
  while (conveyor->z1->localPosition().z - startZ < 50.0F * kLap && misplaced.empty()) {
    ++frame;
    if (!hand.busy() && choices() % 3 == 0) {
      hand.start(static_cast<Swipe>(1 + choices() % 4));
    }
    Coin::kiricilar(engine()) = (frame / 40) % 2 == 1;  // cutters on and off: cut obstacles hide
    // Now and then the car disappears for a moment, as in a crash: the magnet's coins go back.
    car->setActive(frame % 150 >= 3);
    hand.beforeFrame();
    engine().tick(0.1F);
    misplaced = rules.check();
  }
  Coin::kiricilar(engine()) = false;
  EXPECT_EQ(misplaced, "");
  EXPECT_GE(conveyor->z1->localPosition().z - startZ, 50.0F * kLap - 1.0F);
  for (const std::string& line : engine().log().lines()) {
    EXPECT_EQ(line.find("empty"), std::string::npos) << line;
  }
  EXPECT_GT(Coin::toplananCoin(engine()), 1000) << "coins were taken along the way";
  EXPECT_GT(Coin::toplananPalm(engine()), 10) << "obstacles were cut along the way";
}

TEST_F(LongRunTest, APlayerWhoReadsTheSlotsDrivesPastThirtyKilometres) {
  startRun();
  track_test::Autopilot pilot(*conveyor, *car, {&object("aracSol"), &object("aracSag")});
  Hand hand(*engine().subsystem<platform::Input>());
  constexpr float kStep = platform::FrameClock::kFixedStep;
  const double giveUp = engine().time().time() + 600.0;
  while (SimpleCarControl::m(engine()) < 30.0 && !crashed() && engine().time().time() < giveUp) {
    if (!hand.busy()) {
      hand.start(pilot.decide(engine().time().time()));
    }
    hand.beforeFrame();
    engine().tick(kStep);
  }
  EXPECT_FALSE(crashed()) << "at " << SimpleCarControl::m(engine()) << " km, z "
                          << car->position().z;
  EXPECT_GE(SimpleCarControl::m(engine()), 30.0);
}

TEST_F(LongRunTest, WithoutSwipesTheCarCrashesWithinTheFirstSegments) {
  startRun();
  for (int frame = 0; frame < 60 * 120 && !crashed(); ++frame) {
    engine().tick(kFrame);
  }
  EXPECT_TRUE(crashed());
  EXPECT_LT(car->position().z, kLap);
}

}  // namespace
