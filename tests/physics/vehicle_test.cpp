#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "tests/physics/physics_fixture.h"

namespace {

using platform::BoxCollider;
using platform::Engine;
using platform::Quat;
using platform::RigidBody;
using platform::SceneObject;
using platform::Vec3;
using platform::WheelCollider;

constexpr float kWheelRadius = 0.35F;
constexpr float kLane = 1.5F;  // the chassis starts off the ground's centre line

// Holds the chassis's forward speed with the rear wheels' torque.
class Cruise : public platform::Component {
 public:
  Cruise(RigidBody& body, std::array<WheelCollider*, 2> rear, float speed)
      : body_(&body), rear_(rear), speed_(speed) {}
  void fixedUpdate() override {
    const float error = speed_ - body_->velocity().z;
    for (WheelCollider* wheel : rear_) {
      wheel->setMotorTorque(std::clamp(error * 2000.0F, -1500.0F, 1500.0F));
    }
  }

 private:
  RigidBody* body_;
  std::array<WheelCollider*, 2> rear_;
  float speed_;
};

// A 1200 kg chassis with four wheels on a long flat ground; its box sits a little off centre, as
// a real body would, so that it is not perfectly symmetric.
class Vehicle : public physics_test::PhysicsTest {
 protected:
  void SetUp() override {
    build([&](Engine& e) {
      box("ground", Vec3(0.0F, -0.5F, 600.0F), Vec3(20.0F, 1.0F, 1300.0F));
      chassis = &e.createObject("chassis");
      chassis->setLocalPosition(Vec3(kLane, 0.9F, 0.0F));
      chassis->addComponent<BoxCollider>(Vec3(1.8F, 0.5F, 4.0F)).setCenter(Vec3(0.03F, 0.0F, 0.1F));
      body = &chassis->addComponent<RigidBody>();
      body->setMass(1200.0F);
      const std::array<Vec3, 4> mounts{Vec3(-0.8F, -0.3F, 1.3F), Vec3(0.8F, -0.3F, 1.3F),
                                       Vec3(-0.8F, -0.3F, -1.3F), Vec3(0.8F, -0.3F, -1.3F)};
      for (std::size_t i = 0; i < mounts.size(); ++i) {
        SceneObject& object = e.createObject("wheel" + std::to_string(i), chassis);
        object.setLocalPosition(mounts[i]);
        wheels[i] = &object.addComponent<WheelCollider>();
        wheels[i]->setRadius(kWheelRadius);
      }
    });
    run(1.0F);  // settle on the springs
  }

  void drive(float torque) {
    wheels[2]->setMotorTorque(torque);
    wheels[3]->setMotorTorque(torque);
  }

  // The wheel's spin angle about its own +x, read from its world pose.
  [[nodiscard]] float spin(const WheelCollider& wheel) const {
    Vec3 position;
    Quat rotation;
    wheel.getWorldPose(position, rotation);
    const Quat relative = glm::inverse(chassis->rotation()) * rotation;
    return 2.0F * std::atan2(relative.x, relative.w);
  }

  SceneObject* chassis = nullptr;
  RigidBody* body = nullptr;
  std::array<WheelCollider*, 4> wheels{};
};

TEST_F(Vehicle, SettlesOnItsSprings) {
  for (const WheelCollider* wheel : wheels) {
    EXPECT_TRUE(wheel->isGrounded());
    Vec3 position;
    Quat rotation;
    wheel->getWorldPose(position, rotation);
    EXPECT_NEAR(position.y, kWheelRadius, 0.01F);
  }
  // About 2943 N a wheel on 35000 N/m: 8.4 cm into the 30 cm travel, so the mounts (0.3 m
  // below the chassis origin) sit 0.216 m above the wheel centres.
  EXPECT_NEAR(chassis->position().y, kWheelRadius + 0.216F + 0.3F, 0.02F);
  EXPECT_LT(glm::length(body->velocity()), 0.01F);
}

TEST_F(Vehicle, RearTorqueDrivesForwardAndTheWheelsFollowAndSpin) {
  const float startZ = chassis->position().z;
  drive(400.0F);
  run(3.0F);
  const Vec3 at = chassis->position();
  EXPECT_GT(at.z - startZ, 5.0F);  // about 1.9 m/s² for 3 s
  EXPECT_NEAR(at.x, kLane, 0.01F);
  EXPECT_GT(body->velocity().z, 4.0F);

  for (const WheelCollider* wheel : wheels) {
    Vec3 position;
    Quat rotation;
    wheel->getWorldPose(position, rotation);
    const Vec3 mount = wheel->object().position();
    EXPECT_NEAR(position.x, mount.x, 1e-3F);
    EXPECT_NEAR(position.z, mount.z, 0.02F);
    EXPECT_NEAR(position.y, kWheelRadius, 0.02F);
  }
  // One step turns each wheel by the distance rolled over its radius.
  const float before = spin(*wheels[0]);
  const float speed = body->velocity().z;
  run(0.02F);
  const float turned = std::remainder(spin(*wheels[0]) - before, glm::two_pi<float>());
  EXPECT_NEAR(turned, speed * 0.02F / kWheelRadius, 0.05F);
}

class Cruising : public Vehicle, public ::testing::WithParamInterface<float> {};

TEST_P(Cruising, DrivesStraightAndStable) {
  const float speed = GetParam();
  chassis->addComponent<Cruise>(*body, std::array{wheels[2], wheels[3]}, speed);
  body->setVelocity(Vec3(0.0F, 0.0F, speed));
  run(20.0F);
  const Vec3 at = chassis->position();
  EXPECT_GT(at.z, speed * 19.0F);
  EXPECT_NEAR(at.x, kLane, 0.05F);
  EXPECT_NEAR(at.y, kWheelRadius + 0.216F + 0.3F, 0.05F);
  EXPECT_NEAR(body->velocity().z, speed, 0.3F);
  EXPECT_NEAR(body->velocity().x, 0.0F, 0.01F);
  const Vec3 forward = chassis->forward();
  const Vec3 up = chassis->up();
  EXPECT_LT(std::abs(forward.x), 0.002F);  // heading within about 0.1°
  EXPECT_GT(up.y, 0.9995F);                // pitch and roll within about 2°
  for (const WheelCollider* wheel : wheels) {
    EXPECT_TRUE(wheel->isGrounded());
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, Cruising, ::testing::Values(11.0F, 18.0F, 26.0F),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param)) + "mps";
                         });

}  // namespace
