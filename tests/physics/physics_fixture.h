#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace physics_test {

// Writes each trigger entry / contact begin its object receives as
// "trigger <receiver><<other>" or "contact <receiver><<other>" (object names).
class HitLog : public platform::Component {
 public:
  explicit HitLog(std::vector<std::string>& hits) : hits_(&hits) {}
  void onTriggerEnter(platform::Collider& other) override { note("trigger", other); }
  void onCollisionEnter(platform::Collider& other) override { note("contact", other); }

 private:
  void note(const std::string& kind, platform::Collider& other) {
    hits_->push_back(kind + " " + object().name() + "<" + other.object().name());
  }
  std::vector<std::string>* hits_;
};

// An engine with a physics world, stepped one fixed step per tick.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : engine(quiet()), world(engine.addSubsystem<platform::PhysicsWorld>()) {}

  static platform::EngineConfig quiet() {
    platform::EngineConfig config;
    config.echoLog = false;
    return config;
  }

  void build(const std::function<void(platform::Engine&)>& builder) {
    engine.openScene("test", builder);
  }

  // Runs whole fixed steps for `seconds` of game time.
  void run(float seconds) {
    const auto steps = static_cast<int>(std::lround(seconds / platform::FrameClock::kFixedStep));
    for (int i = 0; i < steps; ++i) {
      engine.tick(platform::FrameClock::kFixedStep);
    }
  }

  // A static box collider on a new object.
  platform::BoxCollider& box(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                             platform::SceneObject* parent = nullptr) {
    platform::SceneObject& object = engine.createObject(name, parent);
    object.setLocalPosition(position);
    return object.addComponent<platform::BoxCollider>(size);
  }

  // A dynamic body with a box collider on one new object.
  platform::RigidBody& dynamicBox(const std::string& name, platform::Vec3 position,
                                  platform::Vec3 size = platform::Vec3(1.0F)) {
    platform::BoxCollider& collider = box(name, position, size);
    return collider.object().addComponent<platform::RigidBody>();
  }

  // A body on a new object that cannot turn; its colliders go on children.
  platform::SceneObject& levelBody(const std::string& name, platform::Vec3 position) {
    platform::SceneObject& object = engine.createObject(name);
    object.setLocalPosition(position);
    platform::RigidBodyConstraints level;
    level.freezeRotationX = level.freezeRotationY = level.freezeRotationZ = true;
    object.addComponent<platform::RigidBody>().setConstraints(level);
    return object;
  }

  // Logs the hits the object receives into `hits`.
  void log(platform::SceneObject& object) { object.addComponent<HitLog>(hits); }

  platform::Engine engine;
  platform::PhysicsWorld& world;
  std::vector<std::string> hits;
};

}  // namespace physics_test
