#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/simple_car_control.h"
#include "platform/physics/rigid_body.h"
#include "session/saved_keys.h"
#include "tests/run/game_fixture.h"

namespace {

// The car, driving, drawn at 60 to 144 frames a second while the physics steps at 50.
class SmoothFrames : public testing_support::GameFixture,
                     public ::testing::WithParamInterface<int> {};

TEST_P(SmoothFrames, TheDrawnCarAdvancesByTheSameAmountEveryFrame) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  run().tapToplay();
  seconds(3.0F);  // on the road at the first speed step
  const float frame = 1.0F / static_cast<float>(GetParam());
  const platform::SceneObject& car = engine().findComponent<SimpleCarControl>()->object();
  const platform::RigidBody& body = *car.getComponent<platform::RigidBody>();
  frames(10, frame);

  float drawn = car.drawMatrix()[3].z;
  float advance = 0.0F;
  for (int i = 0; i < GetParam() / 2; ++i) {
    frames(1, frame);
    const float now = car.drawMatrix()[3].z;
    const float previous = std::exchange(advance, now - drawn);
    drawn = now;
    const float expected = body.velocity().z * frame;
    ASSERT_GT(expected, 0.0F);
    EXPECT_NEAR(advance, expected, expected * 0.03F) << "frame " << i;
    if (i > 0) {
      // The car speeds up gently: from one frame to the next its advance barely changes.
      EXPECT_NEAR(advance, previous, previous * 0.02F) << "frame " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, SmoothFrames, ::testing::Values(60, 90, 120, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

}  // namespace
