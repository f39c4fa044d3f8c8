// The road's costs in the real game scene: one segment build (clean-up, pattern row, coins,
// magnet), and whole frames of one physics step while the car drives at the top speed step,
// with heap allocations per build and per step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "contact/coin.h"
#include "core/simple_car_control.h"
#include "core/toplu_scr.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/graphics/particle_simulation.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/system/system_services.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_list.h"
#include "session/saved_keys.h"
#include "session/scene_names.h"
#include "test_support/alloc_counter.h"
#include "track/zemin_olustur.h"

namespace {

constexpr float kStep = platform::FrameClock::kFixedStep;

platform::EngineConfig quiet() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

// The headless game's services, in the app's order, and the game scene opened on its menu.
void openGame(platform::Engine& engine) {
  auto& input = engine.addSubsystem<platform::Input>();
  engine.addSubsystem<platform::UiSystem>(engine, input);
  engine.addSubsystem<platform::PhysicsWorld>();
  engine.addSubsystem<platform::AnimationSystem>();
  engine.addSubsystem<platform::ParticleSimulation>();
  engine.addSubsystem<platform::AudioSystem>(engine);
  engine.addSubsystem<platform::SystemServices>(engine);
  scenes::registerScenes(engine.scenes());
  engine.prefs().setInt(keys::kFirstRunDue, 0);
  engine.openScene(scene_names::kGame);
}

void BM_SegmentBuild(benchmark::State& state) {
  platform::Engine engine(quiet());
  openGame(engine);
  auto* conveyor = engine.findComponent<ZeminOlustur>();
  // Every row in turn, the default row included.
  const float speeds[] = {0.0F,  11.0F, 12.0F, 13.0F, 14.0F, 15.0F, 16.0F, 17.0F,
                          18.0F, 19.0F, 20.0F, 21.0F, 22.0F, 23.0F, 24.0F, 26.0F};
  std::size_t next = 0;
  for (int i = 0; i < 48; ++i) {  // warm up: every pool has been drawn from and refilled
    SimpleCarControl::hiz(engine) = speeds[next++ % std::size(speeds)];
    conveyor->z1Olustur();
    conveyor->z2Olustur();
    conveyor->z3Olustur();
  }
  const std::uint64_t before = test_support::allocationCount();
  std::int64_t builds = 0;
  for (auto _ : state) {
    SimpleCarControl::hiz(engine) = speeds[next++ % std::size(speeds)];
    conveyor->z2Olustur();  // the longest segment: 19 slots, 152 coin positions
    ++builds;
  }
  state.SetItemsProcessed(builds);
  state.counters["allocs_per_build"] = benchmark::Counter(
      static_cast<double>(test_support::allocationCount() - before) / static_cast<double>(builds));
}
BENCHMARK(BM_SegmentBuild);

// A run at the top speed step: the speed ramp reads 26 because the car's start is set 91
// display kilometres back, and the car's colliders let obstacles pass (as after a repair) so
// it never crashes. Returns the car after a lap of warm-up.
platform::SceneObject& driveAtTopSpeed(platform::Engine& engine) {
  openGame(engine);
  engine.findComponent<TopluScr>()->tapToplay();
  for (int i = 0; i < 75; ++i) {
    engine.tick(kStep);
  }
  platform::SceneObject* car = engine.findObject("car");
  auto* drive = car->getComponent<SimpleCarControl>();
  drive->bas = car->position().z - 9100.0F;
  for (const char* name : {"car", "aracSag", "aracSol"}) {
    engine.findObject(name)->getComponent<platform::Collider>()->setTrigger(true);
  }
  for (int i = 0; i < 1500; ++i) {  // warm up: top speed, and a lap of builds and shows
    engine.tick(kStep);
  }
  return *car;
}

// One frame of exactly one physics step per iteration.
void BM_DrivingStepTopSpeed(benchmark::State& state) {
  platform::Engine engine(quiet());
  platform::SceneObject* car = &driveAtTopSpeed(engine);
  auto* conveyor = engine.findComponent<ZeminOlustur>();
  std::int64_t steps = 0;
  std::int64_t stepsWithAllocations = 0;
  std::uint64_t allocations = 0;
  std::uint64_t worst = 0;
  const float startZ = car->position().z;
  const float segmentZ = conveyor->z1->localPosition().z + conveyor->z2->localPosition().z +
                         conveyor->z3->localPosition().z;
  for (auto _ : state) {
    const std::uint64_t before = test_support::allocationCount();
    engine.tick(kStep);
    const std::uint64_t made = test_support::allocationCount() - before;
    allocations += made;
    worst = std::max(worst, made);
    stepsWithAllocations += made > 0 ? 1 : 0;
    ++steps;
  }
  const float recycled = conveyor->z1->localPosition().z + conveyor->z2->localPosition().z +
                         conveyor->z3->localPosition().z - segmentZ;
  const auto perStep = [&](double value) {
    return benchmark::Counter(value / static_cast<double>(steps));
  };
  state.SetItemsProcessed(steps);
  state.counters["allocs_per_step"] = perStep(static_cast<double>(allocations));
  state.counters["steps_allocating"] = perStep(static_cast<double>(stepsWithAllocations));
  state.counters["worst_step_allocs"] = benchmark::Counter(static_cast<double>(worst));
  state.counters["speed_mps"] = benchmark::Counter(SimpleCarControl::RO_speed(engine));
  state.counters["speed_step"] = benchmark::Counter(SimpleCarControl::hiz(engine));
  state.counters["metres_per_step"] = perStep(car->position().z - startZ);
  state.counters["builds_per_step"] =
      perStep(static_cast<double>(recycled) /
              ((ZeminOlustur::kZ1Length + ZeminOlustur::kZ2Length + ZeminOlustur::kZ3Length)));
  state.counters["coins"] = benchmark::Counter(Coin::toplananCoin(engine));
}
BENCHMARK(BM_DrivingStepTopSpeed);

// The physics components of `from`'s subtree, copied onto a new object under `parent` (the
// scene root when null) at the same local pose, or at `from`'s world pose at the root.
platform::SceneObject& clonePhysics(const platform::SceneObject& from, platform::Engine& into,
                                    platform::SceneObject* parent) {
  platform::SceneObject& copy = into.createObject(from.name(), parent);
  if (parent != nullptr) {
    copy.setLocalPosition(from.localPosition());
    copy.setLocalRotation(from.localRotation());
    copy.setLocalScale(from.localScale());
  } else {
    copy.setLocalPosition(from.position());
    copy.setLocalRotation(from.rotation());
    copy.setLocalScale(from.lossyScale());
  }
  for (const auto& component : from.components()) {
    if (!component->enabled()) {
      continue;
    }
    platform::Collider* collider = nullptr;
    if (const auto* box = dynamic_cast<const platform::BoxCollider*>(component.get())) {
      collider = &copy.addComponent<platform::BoxCollider>(box->size());
    } else if (const auto* ball = dynamic_cast<const platform::SphereCollider*>(component.get())) {
      collider = &copy.addComponent<platform::SphereCollider>(ball->radius());
    } else if (const auto* wheel = dynamic_cast<const platform::WheelCollider*>(component.get())) {
      auto& w = copy.addComponent<platform::WheelCollider>();
      w.setRadius(wheel->radius());
      w.setSuspensionDistance(wheel->suspensionDistance());
      w.setCenter(wheel->center());
      w.setSuspensionSpring(wheel->suspensionSpring());
      w.setForwardFriction(wheel->forwardFriction());
      w.setSidewaysFriction(wheel->sidewaysFriction());
    } else if (const auto* body = dynamic_cast<const platform::RigidBody*>(component.get())) {
      auto& b = copy.addComponent<platform::RigidBody>();
      b.setMass(body->mass());
      b.setDrag(body->drag());
      b.setAngularDrag(body->angularDrag());
      b.setUseGravity(body->useGravity());
      b.setConstraints(body->constraints());
    }
    if (collider != nullptr) {
      const auto& original = static_cast<const platform::Collider&>(*component);
      collider->setTrigger(original.isTrigger());
      collider->setCenter(original.center());
    }
  }
  return copy;
}

// Every active collider of the game scene outside the car, copied as a still collider.
void cloneStill(const platform::SceneObject& object, const platform::SceneObject& car,
                platform::Engine& into) {
  if (!object.activeInHierarchy() || &object == &car) {
    return;
  }
  if (object.getComponent<platform::Collider>() != nullptr) {
    clonePhysics(object, into, nullptr);
  }
  for (const platform::SceneObject* child : object.children()) {
    cloneStill(*child, car, into);
  }
}

// The car's whole subtree with its physics components.
platform::SceneObject& cloneCar(const platform::SceneObject& from, platform::Engine& into,
                                platform::SceneObject* parent) {
  platform::SceneObject& copy = clonePhysics(from, into, parent);
  for (const platform::SceneObject* child : from.children()) {
    if (child->activeInHierarchy()) {
      cloneCar(*child, into, &copy);
    }
  }
  return copy;
}

// The physics alone of the frame above: a world with only the physics service, holding a copy
// of every collider active in the game at top speed (the car with its body, wheels, side
// sections and reach triggers; the road, obstacles, coins and pickups around it), the car held
// at the game's speed by torque on its wheels and moved back to its start before the copied
// road runs out.
void BM_BareWorldOfTheDrive(benchmark::State& state) {
  platform::Engine game(quiet());
  const platform::SceneObject& car = driveAtTopSpeed(game);
  const float speed = SimpleCarControl::RO_speed(game);
  platform::Engine bare(quiet());
  auto& world = bare.addSubsystem<platform::PhysicsWorld>();
  platform::SceneObject* chassis = nullptr;
  float roadEnd = car.position().z;
  bare.openScene("bare", [&](platform::Engine& e) {
    for (const platform::SceneObject* root : game.roots()) {
      cloneStill(*root, car, e);
    }
    for (const platform::SceneObject* root : e.roots()) {
      roadEnd = std::max(roadEnd, root->position().z);
    }
    chassis = &cloneCar(car, e, nullptr);
  });
  auto* body = chassis->getComponent<platform::RigidBody>();
  body->setVelocity(car.getComponent<platform::RigidBody>()->velocity());
  std::vector<platform::WheelCollider*> wheels;
  for (const platform::SceneObject* part : chassis->children()) {
    if (auto* wheel = part->getComponentInChildren<platform::WheelCollider>()) {
      wheels.push_back(wheel);
    }
  }
  const platform::Vec3 start = chassis->position();
  const auto step = [&] {
    const float torque = std::clamp((speed - body->velocity().z) * 2000.0F, -1500.0F, 1500.0F);
    for (platform::WheelCollider* wheel : wheels) {
      wheel->setMotorTorque(torque);
    }
    if (chassis->position().z > roadEnd - 60.0F) {
      chassis->setPosition(start);
    }
    world.physicsStep(kStep);
  };
  for (int i = 0; i < 200; ++i) {  // settle on the copied road
    step();
  }
  std::int64_t steps = 0;
  for (auto _ : state) {
    step();
    ++steps;
  }
  state.SetItemsProcessed(steps);
  state.counters["objects"] = benchmark::Counter(static_cast<double>(bare.objectCount()));
  state.counters["speed_mps"] = benchmark::Counter(body->velocity().z);
  state.counters["ride_height_m"] = benchmark::Counter(chassis->position().y);
  state.counters["road_m"] = benchmark::Counter(roadEnd - start.z);
}
BENCHMARK(BM_BareWorldOfTheDrive);

}  // namespace
