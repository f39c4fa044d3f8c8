// A frame of the game allocates nothing on the heap once its screen has settled: the main menu,
// a run at the top speed step and the results screen each play many frames through
// Engine::tick with the allocation counter unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/simple_car_control.h"
#include "platform/frame_clock.h"
#include "platform/physics/collider.h"
#include "session/saved_keys.h"
#include "test_support/alloc_counter.h"
#include "tests/run/game_fixture.h"
#include "track/zemin_olustur.h"

namespace {

using testing_support::GameFixture;

constexpr int kCountedFrames = 600;
constexpr float kStep = platform::FrameClock::kFixedStep;

class FrameAllocations : public GameFixture {
 protected:
  // The game scene on its main menu, the first-run guide already seen.
  void openMenu() {
    prefs().setInt(keys::kFirstRunDue, 0);
    openGame();
  }

  // Heap allocations made by `count` frames of `seconds` each.
  std::uint64_t allocationsOver(int count, float seconds = kFrame) {
    const std::uint64_t before = test_support::allocationCount();
    frames(count, seconds);
    return test_support::allocationCount() - before;
  }
};

TEST_F(FrameAllocations, TheMainMenuAllocatesNothingAFrame) {
  openMenu();
  frames(600);  // the menu's animations have looped
  EXPECT_EQ(allocationsOver(kCountedFrames), 0U);
}

// The speed ramp reads the top step because the car's start is set 91 display kilometres back,
// and the car's colliders let obstacles pass (as after a repair) so it never crashes. The warm-up
// lasts until every pooled pickup and obstacle has been live once: Bullet's objects for a
// collider are made the first time it takes part.
TEST_F(FrameAllocations, ARunAtTheTopSpeedStepAllocatesNothingAFrame) {
  openMenu();
  run().tapToplay();
  frames(75, kStep);
  platform::SceneObject& car = object("car");
  car.getComponent<SimpleCarControl>()->bas = car.position().z - 9100.0F;
  for (const char* name : {"car", "aracSag", "aracSol"}) {
    object(name).getComponent<platform::Collider>()->setTrigger(true);
  }
  frames(3000, kStep);
  ASSERT_FLOAT_EQ(SimpleCarControl::hiz(engine()), 26.0F) << "the top speed step";
  const float startZ = car.position().z;
  EXPECT_EQ(allocationsOver(kCountedFrames * 6, kStep), 0U);
  EXPECT_TRUE(car.activeSelf()) << "still driving";
  constexpr float kLap =
      ZeminOlustur::kZ1Length + ZeminOlustur::kZ2Length + ZeminOlustur::kZ3Length;
  EXPECT_GT(car.position().z - startZ, kLap) << "every segment was built again while counting";
}

// A run with no steering drives into the first obstacle; after the countdown the results stay.
TEST_F(FrameAllocations, TheResultsScreenAllocatesNothingAFrame) {
  openMenu();
  frames(192);
  run().tapToplay();
  seconds(40.0F);  // crash, countdown, results
  ASSERT_FALSE(object("car").activeSelf()) << "the car crashed";
  ASSERT_TRUE(active("yandiPanel")) << "the results screen shows";
  EXPECT_EQ(allocationsOver(kCountedFrames), 0U);
}

}  // namespace
