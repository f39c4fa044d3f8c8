#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "contact/coin.h"
#include "core/saved_keys.h"
#include "core/simple_car_control.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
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

// Where every pooled object may be: its own segment's pool or places, for obstacles only the
// positions of their kind, for coins also the magnet holder.
class Ledger {
 public:
  Ledger(const ZeminOlustur& c, SceneObject& holder) : holder_(&holder) {
    const std::array<SceneObject*, 3> inner = {c.yol1ic, c.yol2ic, c.yol3ic};
    const std::array<SceneObject*, 3> outer = {c.yol1dis, c.yol2dis, c.yol3dis};
    const std::array<SceneObject*, 3> coinPools = {c.yol1coinpool, c.yol2coinpool, c.yol3coinpool};
    const std::array<SceneObject*, 3> coinPositions = {c.yol1Coinkonum, c.yol2Coinkonum,
                                                       c.yol3Coinkonum};
    for (std::size_t s = 0; s < 3; ++s) {
      for (SceneObject* obstacle : inner[s]->children()) {
        obstacles_[obstacle] = {inner[s], s, true};
      }
      for (SceneObject* obstacle : outer[s]->children()) {
        obstacles_[obstacle] = {outer[s], s, false};
      }
      for (SceneObject* coin : coinPools[s]->children()) {
        coins_[coin] = {coinPools[s], s, false};
      }
      for (SceneObject* position : coinPositions[s]->children()) {
        coinPlaces_[position] = s;
        for (SceneObject* coin : position->children()) {
          coins_[coin] = {coinPools[s], s, false};
        }
      }
      pools_.insert(pools_.end(), {inner[s], outer[s], coinPools[s]});
    }
    for (const ZeminOlustur::NamedSlot& named : ZeminOlustur::slots()) {
      for (std::size_t k = 0; k < 4; ++k) {
        SceneObject* position = (c.*named.slot)[k];
        const bool innerPosition = k == 1 || k == 2;
        slotPlaces_[position] = {named.segment, innerPosition};
        for (SceneObject* obstacle : position->children()) {
          obstacles_[obstacle] = {innerPosition ? inner[named.segment] : outer[named.segment],
                                  named.segment, innerPosition};
        }
      }
    }
    lowest_.assign(pools_.size(), 1U << 30U);
  }

  [[nodiscard]] std::size_t obstacles() const { return obstacles_.size(); }
  [[nodiscard]] std::size_t coins() const { return coins_.size(); }
  [[nodiscard]] const std::vector<std::size_t>& lowestPools() const { return lowest_; }

  // The first misplaced object, or "" when all are where they may be.
  std::string check() {
    for (std::size_t i = 0; i < pools_.size(); ++i) {
      lowest_[i] = std::min(lowest_[i], pools_[i]->childCount());
    }
    for (const auto& [obstacle, home] : obstacles_) {
      SceneObject* at = obstacle->parent();
      if (at == home.pool) {
        continue;
      }
      const auto place = slotPlaces_.find(at);
      if (place == slotPlaces_.end() || place->second.segment != home.segment ||
          place->second.inner != home.inner) {
        return obstacle->name() + " is under " + (at != nullptr ? at->name() : "the root");
      }
      if (at->childCount() != 1) {
        return at->name() + " holds " + std::to_string(at->childCount()) + " obstacles";
      }
    }
    for (const auto& [coin, home] : coins_) {
      SceneObject* at = coin->parent();
      if (at == home.pool || at == holder_) {
        continue;
      }
      const auto place = coinPlaces_.find(at);
      if (place == coinPlaces_.end() || place->second != home.segment) {
        return coin->tag() + " coin under " + (at != nullptr ? at->name() : "the root");
      }
      if (at->childCount() != 1) {
        return "a coin position holds " + std::to_string(at->childCount()) + " coins";
      }
    }
    return "";
  }

 private:
  struct Home {
    SceneObject* pool;
    std::size_t segment;
    bool inner;
  };
  struct SlotPlace {
    std::size_t segment;
    bool inner;
  };
  SceneObject* holder_;
  std::map<SceneObject*, Home> obstacles_;
  std::map<SceneObject*, Home> coins_;
  std::map<SceneObject*, SlotPlace> slotPlaces_;
  std::map<SceneObject*, std::size_t> coinPlaces_;
  std::vector<SceneObject*> pools_;
  std::vector<std::size_t> lowest_;
};

TEST_F(LongRunTest, FiftyLapsOfRandomSwipesKeepEveryObstacleAndCoinInOnePlace) {
  startRun();
  // Driven along at 120 m/s: the car goes through the obstacles (its body neither pushes nor
  // reports static ones while kinematic) but still takes coins, magnets and jumps, and cuts
  // obstacles while cutters are on.
  car->getComponent<platform::RigidBody>()->setKinematic(true);
  car->addComponent<Mover>(2.4F);
  Ledger ledger(*conveyor, object("coinPoolmik"));
  ASSERT_EQ(ledger.obstacles(), 2U * (24 + 28 + 18));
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
    Coin::kiricilar = (frame / 40) % 2 == 1;  // cutters on and off: cut obstacles hide
    // Now and then the car disappears for a moment, as in a crash: the magnet's coins go back.
    car->setActive(frame % 150 >= 3);
    hand.beforeFrame();
    engine().tick(0.1F);
    misplaced = ledger.check();
  }
  Coin::kiricilar = false;
  EXPECT_EQ(misplaced, "");
  EXPECT_GE(conveyor->z1->localPosition().z - startZ, 50.0F * kLap - 1.0F);
  for (const std::string& line : engine().log().lines()) {
    EXPECT_EQ(line.find("empty"), std::string::npos) << line;
  }
  for (const std::size_t lowest : ledger.lowestPools()) {
    EXPECT_GT(lowest, 0U);
  }
  EXPECT_GT(Coin::toplananCoin, 1000) << "coins were taken along the way";
  EXPECT_GT(Coin::toplananPalm, 10) << "obstacles were cut along the way";
}

TEST_F(LongRunTest, APlayerWhoReadsTheSlotsDrivesPastThirtyKilometres) {
  startRun();
  track_test::Autopilot pilot(*conveyor, *car, {&object("aracSol"), &object("aracSag")});
  Hand hand(*engine().subsystem<platform::Input>());
  constexpr float kStep = platform::FrameClock::kFixedStep;
  const double giveUp = engine().time().time() + 600.0;
  while (SimpleCarControl::m < 30.0 && !crashed() && engine().time().time() < giveUp) {
    if (!hand.busy()) {
      hand.start(pilot.decide(engine().time().time()));
    }
    hand.beforeFrame();
    engine().tick(kStep);
  }
  EXPECT_FALSE(crashed()) << "at " << SimpleCarControl::m << " km, z " << car->position().z;
  EXPECT_GE(SimpleCarControl::m, 30.0);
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
