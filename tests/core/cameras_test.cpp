/*
 * Ticks small hand-built scenes and compares where two camera components end up with worked
 * values: one eases after a car, the other rides on a rig and changes view and drive speed by key.
 * The scene builder callback fills the raw pointers the tests use, and the engine stays alive
 * beside them in the fixture. Key presses enter through the input subsystem before a tick, and the
 * results are read after it.
 */
#include <gtest/gtest.h>

#include "core/camera_move.h"
#include "core/camera_takip.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "test_support/vector_checks.h"

namespace {

using platform::Vec3;
using testing_support::expectNear;

platform::EngineConfig quiet() {
  platform::EngineConfig c;
  c.echoLog = false;
  return c;
}

// The pointers stay null until build() has opened the scene, so a test calls it first. The goal is
// the car's position plus the offset: (0,0,50) + (0,3,-6) = (0,3,44).
struct FollowTest : ::testing::Test {
  void build(float smoothSpeed) {
    engine.openScene("t", [&](platform::Engine& e) {
      car = &e.createObject("car");
      car->setPosition({0, 0, 50});
      auto& camera = e.createObject("kamera");
      camera.setPosition({0, 4, 0});
      follow = &camera.addComponent<CameraTakip>();
      follow->target = car;
      follow->smoothSpeed = smoothSpeed;
      follow->offset = {0, 3, -6};
    });
  }
  platform::Engine engine{quiet()};
  platform::SceneObject* car = nullptr;
  CameraTakip* follow = nullptr;
};

TEST_F(FollowTest, EasesByTheClampedFractionAndLooksAtTheCar) {
  build(11.0F);
  engine.tick(0.02F);
  // 11 x 0.02 = 22 % of the way from (0,4,0) to (0,3,44).
  expectNear(follow->object().position(), {0, 4 - 0.22F, 44 * 0.22F});
  // Measured from the position after the tick, so the camera has to aim from where it has eased
  // to, not from where it started.
  const Vec3 toCar = glm::normalize(car->position() - follow->object().position());
  expectNear(follow->object().forward(), toCar);
}

TEST_F(FollowTest, ZeroSmoothSpeedStaysButStillTurns) {
  build(0.0F);
  engine.tick(0.02F);
  expectNear(follow->object().position(), {0, 4, 0});
  // The fraction is 0 x 0.02 = 0, so the aim runs from the unmoved (0,4,0) to the car at (0,0,50),
  // which is (0,-4,50) before normalizing.
  expectNear(follow->object().forward(), glm::normalize(Vec3(0, -4, 50)));
}

TEST(FollowClamp, AStepLongerThanTheEaseLandsExactlyOnTheGoal) {
  // 60 x 0.02 = 1.2: the factor clamps to 1.
  platform::Engine engine(quiet());
  CameraTakip* follow = nullptr;
  engine.openScene("t", [&](platform::Engine& e) {
    auto& car = e.createObject("car");
    car.setPosition({1, 0, 30});
    follow = &e.createObject("kamera").addComponent<CameraTakip>();
    follow->target = &car;
    follow->smoothSpeed = 60.0F;
    follow->offset = {0, 2, -5};
  });
  engine.tick(0.02F);
  // The goal is (1,0,30) + (0,2,-5). An unclamped 1.2 would carry the camera a fifth of the way
  // past it.
  expectNear(follow->object().position(), {1, 2, 25});
}

struct RigTest : ::testing::Test {
  RigTest() {
    input = &engine.addSubsystem<platform::Input>();
    engine.openScene("t", [&](platform::Engine& e) {
      auto& rig = e.createObject("rig");
      // The camera is a child of the rig, so its local pose shows the chosen view while the rig's
      // own position shows the drive.
      camera = &e.createObject("mainCamera", &rig);
      move = &rig.addComponent<CameraMove>();
      move->mainCamera = camera;
    });
  }
  void press(const char* key, float frameSeconds) {
    input->feed(platform::InputEvent::keyDown(key));
    engine.tick(frameSeconds);
    input->feed(platform::InputEvent::keyUp(key));
  }
  platform::Engine engine{quiet()};
  platform::Input* input = nullptr;
  platform::SceneObject* camera = nullptr;
  CameraMove* move = nullptr;
};

TEST_F(RigTest, StartsInTheDefaultViewAndStandsStill) {
  expectNear(platform::toEulerDegrees(camera->localRotation()), {18, 180, 0}, 1e-3F);
  for (int i = 0; i < 10; ++i) {
    engine.tick(0.02F);
  }
  expectNear(move->object().position(), {0, 0, 0});
}

TEST_F(RigTest, ViewsSwitchByKeyAndTheDriveKeepsItsSpeed) {
  press("S", 0.02F);
  EXPECT_EQ(move->moveSpeed, -20.0F);
  expectNear(platform::toEulerDegrees(camera->localRotation()), {19, 180, 0}, 1e-3F);
  press("A", 0.02F);
  EXPECT_EQ(move->moveSpeed, -20.0F) << "the side view keeps the drive";
  expectNear(camera->localPosition(), {-8, 2, 0});
  // Taken after both presses, so the next tick alone has to lower z.
  const float z = move->object().position().z;
  engine.tick(0.02F);
  EXPECT_LT(move->object().position().z, z) << "drives along its own axis, which is -z at yaw 0";
}

TEST_F(RigTest, BothKeysInOneFrameApplyViewOneThenViewTwo) {
  input->feed(platform::InputEvent::keyDown("A"));
  input->feed(platform::InputEvent::keyDown("S"));
  engine.tick(0.02F);
  // The A view alone would leave the camera at (-8,2,0), so this position shows that the S view
  // was applied last.
  expectNear(camera->localPosition(), {0, 0, 0});
  EXPECT_EQ(move->moveSpeed, -20.0F);
}

TEST_F(RigTest, APressInAFrameWithoutPhysicsStepsIsNotActedOn) {
  press("S", 0.005F);  // too short for a physics step
  EXPECT_EQ(move->moveSpeed, 0.0F);
  // This tick is long enough for a physics step, so a press carried over from the short frame
  // would show up as -20.
  engine.tick(0.02F);
  EXPECT_EQ(move->moveSpeed, 0.0F) << "the press belonged to the earlier frame";
}

}  // namespace
