// Physics steps per second on a scene of the game's size, and heap allocations per step in
// steady state.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "test_support/alloc_counter.h"

namespace {

using platform::BoxCollider;
using platform::Engine;
using platform::RigidBody;
using platform::SceneObject;
using platform::Vec3;
using platform::WheelCollider;

constexpr float kRoadLength = 1000.0F;
constexpr float kSpeed = 20.0F;

// Counts the trigger entries its object receives into a shared total.
class EntryCounter : public platform::Component {
 public:
  explicit EntryCounter(long long& total) : total_(&total) {}
  void onTriggerEnter(platform::Collider& /*other*/) override { ++*total_; }

 private:
  long long* total_;
};

struct Car {
  RigidBody* body = nullptr;
  std::array<WheelCollider*, 4> wheels{};
  long long entries = 0;  // trigger entries the pickups received
};

// Ten road segments and 140 boxes beside the road (150 static boxes), 40 trigger boxes on the
// road, and a 1200 kg car with four wheels driving over them.
void buildScene(Engine& engine, Car& car) {
  engine.openScene("road", [&](Engine& e) {
    for (int i = 0; i < 10; ++i) {
      auto& segment = e.createObject("segment");
      segment.setLocalPosition(Vec3(0.0F, -0.5F, 50.0F + 100.0F * static_cast<float>(i)));
      segment.addComponent<BoxCollider>(Vec3(10.0F, 1.0F, 100.0F));
    }
    for (int i = 0; i < 140; ++i) {
      auto& post = e.createObject("post");
      post.setLocalPosition(
          Vec3(i % 2 == 0 ? -6.0F : 6.0F, 1.0F, kRoadLength * static_cast<float>(i) / 140.0F));
      post.addComponent<BoxCollider>(Vec3(1.0F, 2.0F, 1.0F));
    }
    for (int i = 0; i < 40; ++i) {
      auto& pickup = e.createObject("pickup");
      pickup.setLocalPosition(Vec3(0.0F, 1.0F, 20.0F + 24.0F * static_cast<float>(i)));
      pickup.addComponent<BoxCollider>(Vec3(1.0F)).setTrigger(true);
      pickup.addComponent<EntryCounter>(car.entries);
    }
    SceneObject& chassis = e.createObject("chassis");
    chassis.setLocalPosition(Vec3(0.0F, 0.9F, 5.0F));
    chassis.addComponent<BoxCollider>(Vec3(1.8F, 0.5F, 4.0F));
    car.body = &chassis.addComponent<RigidBody>();
    car.body->setMass(1200.0F);
    const std::array<Vec3, 4> mounts{Vec3(-0.8F, -0.3F, 1.3F), Vec3(0.8F, -0.3F, 1.3F),
                                     Vec3(-0.8F, -0.3F, -1.3F), Vec3(0.8F, -0.3F, -1.3F)};
    for (std::size_t i = 0; i < mounts.size(); ++i) {
      SceneObject& wheel = e.createObject("wheel", &chassis);
      wheel.setLocalPosition(mounts[i]);
      car.wheels[i] = &wheel.addComponent<WheelCollider>();
      car.wheels[i]->setRadius(0.35F);
    }
  });
}

// Holds the cruising speed on the rear wheels and brings the car back to the road's start.
void drive(const Car& car) {
  const float torque = std::clamp((kSpeed - car.body->velocity().z) * 2000.0F, -1500.0F, 1500.0F);
  car.wheels[2]->setMotorTorque(torque);
  car.wheels[3]->setMotorTorque(torque);
  SceneObject& chassis = car.body->object();
  if (chassis.position().z > kRoadLength - 20.0F) {
    chassis.setPosition(Vec3(chassis.position().x, chassis.position().y, 5.0F));
  }
}

void BM_PhysicsStepRoadScene(benchmark::State& state) {
  platform::EngineConfig config;
  config.echoLog = false;
  Engine engine(config);
  auto& world = engine.addSubsystem<platform::PhysicsWorld>();
  Car car;
  buildScene(engine, car);
  car.body->setVelocity(Vec3(0.0F, 0.0F, kSpeed));
  for (int i = 0; i < 200; ++i) {  // warm up: settle, pass pickups, reach steady state
    drive(car);
    world.physicsStep(platform::FrameClock::kFixedStep);
  }
  const long long entriesBefore = car.entries;
  const std::uint64_t before = test_support::allocationCount();
  std::int64_t steps = 0;
  for (auto _ : state) {
    drive(car);
    world.physicsStep(platform::FrameClock::kFixedStep);
    ++steps;
  }
  const std::uint64_t allocations = test_support::allocationCount() - before;
  state.SetItemsProcessed(steps);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
  state.counters["speed_mps"] = benchmark::Counter(car.body->velocity().z);
  state.counters["trigger_entries_per_step"] = benchmark::Counter(
      static_cast<double>(car.entries - entriesBefore) / static_cast<double>(steps));
}
BENCHMARK(BM_PhysicsStepRoadScene);

}  // namespace
