/*
 * Runs the coin magnet and the jump pickup refill on small scenes built by hand, without the full
 * game. A coin's path is followed from the road to the holder when the collector touches it, then
 * towards the car while it hangs under the holder, or back to a pool once the car is inactive.
 * MagnetTest lays out the scene and leaves out physics by default, so its tests hand colliders to
 * onTriggerEnter directly; MagnetPhysicsTest adds the physics world and lets real contacts do
 * that. The last test stands alone and covers a track segment that is hidden and shown again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "track/jump_pickup_refill.h"
#include "track/miknatis_system.h"
#include "track/poolmiknatis.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

platform::EngineConfig quiet() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

// A car, the magnet collector and holder, three coin pools and a few tagged things, as the
// game scene lays them out but without the car's own handlers.
class MagnetTest : public ::testing::Test {
 protected:
  explicit MagnetTest(bool withPhysics = false) : engine(quiet()) {
    if (withPhysics) {
      engine.addSubsystem<platform::PhysicsWorld>();
    }
  }

  // Must run before a test touches any of the object pointers, which are null until then.
  void open() {
    engine.openScene("magnet", [&](platform::Engine& e) {
      car = &e.createObject("car");
      car->setPosition({0.0F, 0.6F, 50.0F});
      holder = &e.createObject("coinPoolmik");
      pull = &holder->addComponent<Poolmiknatis>();
      pull->car = car;
      // The height is left at 0 here on purpose: a later test expects the component to have raised
      // it to 0.5 after the first frame.
      pull->a = {0.0F, 0.0F, 0.6F};
      for (std::size_t i = 0; i < pools.size(); ++i) {
        pools[i] = &e.createObject("yol" + std::to_string(i + 1) + "coinpool");
        pools[i]->setActive(false);
      }
      pull->pool1 = pools[0];
      pull->pool2 = pools[1];
      pull->pool3 = pools[2];
      collector = &e.createObject("miknatisCollider");
      collector->setPosition({0.3F, 0.6F, 0.0F});
      collect = &collector->addComponent<MiknatisSystem>();
      collect->car = car;
      collect->coinPoolmik = holder;
      road = &e.createObject("coinKonum");
      road->setPosition({0.9F, 0.6F, 52.0F});
    });
  }

  // A thing on the road with a trigger collider and `tag`.
  platform::Collider& thing(const std::string& tag, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject& object = engine.createObject(tag, parent != nullptr ? parent : road);
    object.setTag(tag);
    // Set after parenting and read back by the tests as a world position, so `at` does not shift
    // with the road's own place at (0.9, 0.6, 52).
    object.setPosition(at);
    auto& sphere = object.addComponent<platform::SphereCollider>(0.4F);
    sphere.setTrigger(true);
    return sphere;
  }

  void frames(int count, float seconds = 1.0F / 60.0F) {
    for (int i = 0; i < count; ++i) {
      engine.tick(seconds);
    }
  }

  // The pointers below refer to objects the engine owns; open() fills them and no test frees them.
  platform::Engine engine;
  SceneObject* car = nullptr;
  SceneObject* holder = nullptr;
  Poolmiknatis* pull = nullptr;
  std::array<SceneObject*, 3> pools{};
  SceneObject* collector = nullptr;
  MiknatisSystem* collect = nullptr;
  SceneObject* road = nullptr;
};

TEST_F(MagnetTest, TheCollectorRidesAheadOfTheCarAndTakesOnlyCoins) {
  open();
  frames(1);
  // The collector keeps its own x and y and takes only z from the car, 4 units ahead: 50 + 4 = 54,
  // and after the move 80 + 4 = 84.
  EXPECT_EQ(collector->position(), Vec3(0.3F, 0.6F, 54.0F));
  car->setPosition({0.0F, 0.6F, 80.0F});
  frames(1);
  EXPECT_EQ(collector->position(), Vec3(0.3F, 0.6F, 84.0F));

  const Vec3 at(0.9F, 0.6F, 85.0F);
  // The plain tag "coin" is among the refused ones, so a coin needs its pool's digit in the tag to
  // be taken.
  std::vector<platform::Collider*> others = {&thing("miknatis", at), &thing("engel", at),
                                             &thing("jumping", at), &thing("coin", at)};
  for (platform::Collider* other : others) {
    collect->onTriggerEnter(*other);
    EXPECT_EQ(other->object().parent(), road) << other->object().tag();
  }
  // geciciCoin keeps the last coin taken; still null here, it shows that none of the four refused
  // things got as far as being stored.
  EXPECT_EQ(collect->geciciCoin, nullptr);
  for (const char* tag : {"coin1", "coin2", "coin3"}) {
    platform::Collider& coin = thing(tag, at);
    collect->onTriggerEnter(coin);
    EXPECT_EQ(coin.object().parent(), holder) << tag;
    EXPECT_EQ(coin.object().position(), at) << "taken where it lay";
    EXPECT_EQ(collect->geciciCoin, &coin.object());
  }
}

TEST_F(MagnetTest, HeldCoinsFlyToTheCarAtThirtyUnitsASecondWithoutOvershooting) {
  open();
  frames(1);
  EXPECT_EQ(pull->a, Vec3(0.0F, 0.5F, 0.6F)) << "the height is set when the scene starts";
  // With the car at (0, 0.6, 50) this is (0, 1.1, 50.6), the point that held coins head for.
  const Vec3 target = car->position() + pull->a;
  SceneObject& far = thing("coin1", target + Vec3(0.0F, 0.0F, 10.0F), holder).object();
  SceneObject& near = thing("coin2", target + Vec3(0.3F, 0.4F, 0.0F), holder).object();
  // At 30 units a second, 0.1 s moves a coin 3 units. The far one goes from 10 away to 7. The near
  // one is only 0.5 away (0.3 and 0.4 across), so it must stop exactly on the target.
  frames(1, 0.1F);
  EXPECT_NEAR(far.position().z, target.z + 7.0F, 1e-4F);
  EXPECT_EQ(near.position(), target);
  EXPECT_EQ(far.parent(), holder);
  EXPECT_EQ(near.parent(), holder) << "only the car's contact handler collects them";
}

TEST_F(MagnetTest, WhenTheCarIsGoneHeldCoinsGoBackToThePoolOfTheirTagAtOnce) {
  open();
  frames(1);
  // "Untagged" is expected in the third pool, which therefore also takes whatever is neither coin1
  // nor coin2. The repeated coin2 checks that two coins can return to one pool in the same frame.
  const std::vector<std::pair<std::string, std::size_t>> coins = {
      {"coin1", 0}, {"coin2", 1}, {"coin3", 2}, {"Untagged", 2}, {"coin2", 1}};
  std::vector<SceneObject*> held;
  held.reserve(coins.size());
  for (const auto& coin : coins) {
    held.push_back(&thing(coin.first, {1.0F, 0.6F, 60.0F}, holder).object());
  }
  car->setActive(false);
  frames(1);
  // All five leave in a single frame, so moving children out of the holder while going through
  // them must not skip any.
  EXPECT_EQ(holder->childCount(), 0U);
  for (std::size_t i = 0; i < held.size(); ++i) {
    EXPECT_EQ(held[i]->parent(), pools[coins[i].second]) << i;
    EXPECT_EQ(held[i]->position(), Vec3(0.0F));
  }
  // gecici ends as the last child handled, which ties the result to the order in which the coins
  // were added.
  EXPECT_EQ(pull->gecici, held.back());
}

class MagnetPhysicsTest : public MagnetTest {
 protected:
  MagnetPhysicsTest() : MagnetTest(true) {}
};

TEST_F(MagnetPhysicsTest, AKinematicCollectorSweepsRoadCoinsIntoTheHolderAndTheyReachTheCar) {
  open();
  // The collector is placed by script rather than by forces, hence kinematic. Its body and
  // collider are added only here because open() serves the tests without physics as well.
  collector->addComponent<platform::RigidBody>().setKinematic(true);
  collector->addComponent<platform::SphereCollider>(2.4F).setTrigger(true);
  std::vector<SceneObject*> coins;
  // The collector rides at x 0.3 with radius 2.4 and a coin has radius 0.4, so it reaches 2.8
  // sideways; the farthest coin, at -1.8, is 2.1 away.
  for (const float x : {-1.8F, -0.9F, 0.9F, 1.8F}) {
    coins.push_back(&thing("coin3", {x, 0.6F, 70.0F}).object());
  }
  // The car drives at 20 m/s past the coins.
  for (int step = 0; step < 90; ++step) {
    car->setPosition(car->position() + Vec3(0.0F, 0.0F, 20.0F * platform::FrameClock::kFixedStep));
    engine.tick(platform::FrameClock::kFixedStep);
  }
  for (SceneObject* coin : coins) {
    EXPECT_EQ(coin->parent(), holder) << coin->position().x;
    // Coins fly at 30 units a second and the car drives at 20, so the gap shrinks by 10 a second;
    // the margin allows for the small lag behind a target that keeps moving.
    EXPECT_LT(glm::length(coin->position() - (car->position() + pull->a)), 0.45F);
  }
}

TEST(JumpPickupRefill, ShowingTheSegmentBringsItsTakenJumpPickupsBack) {
  platform::Engine engine(quiet());
  SceneObject* segment = nullptr;
  std::vector<SceneObject*> pickups;
  engine.openScene("refill", [&](platform::Engine& e) {
    segment = &e.createObject("z1");
    auto& refill = segment->addComponent<JumpPickupRefill>();
    for (int i = 0; i < 2; ++i) {
      pickups.push_back(&e.createObject("jumping", segment));
      refill.pickups.push_back(pickups.back());
    }
  });
  pickups[0]->setActive(false);  // taken by the car
  segment->setActive(false);
  // activeSelf reads the pickup's own flag, not whether its parent is shown, so it tells a taken
  // pickup from one that is merely hidden with its segment.
  EXPECT_FALSE(pickups[0]->activeSelf()) << "still gone while the segment is hidden";
  segment->setActive(true);
  EXPECT_TRUE(pickups[0]->activeSelf());
  EXPECT_TRUE(pickups[1]->activeSelf());
}

}  // namespace
