// The road's costs in the real game scene: one segment build (clean-up, pattern row, coins,
// magnet), and whole frames of one physics step while the car drives at the top speed step,
// with heap allocations per build and per step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "contact/coin.h"
#include "core/saved_keys.h"
#include "core/scene_names.h"
#include "core/simple_car_control.h"
#include "core/toplu_scr.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/graphics/particle_simulation.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/system/system_services.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_list.h"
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
    SimpleCarControl::hiz = speeds[next++ % std::size(speeds)];
    conveyor->z1Olustur();
    conveyor->z2Olustur();
    conveyor->z3Olustur();
  }
  const std::uint64_t before = test_support::allocationCount();
  std::int64_t builds = 0;
  for (auto _ : state) {
    SimpleCarControl::hiz = speeds[next++ % std::size(speeds)];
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
// it never crashes. One frame of exactly one physics step per iteration.
void BM_DrivingStepTopSpeed(benchmark::State& state) {
  platform::Engine engine(quiet());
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
  auto* conveyor = engine.findComponent<ZeminOlustur>();
  for (int i = 0; i < 1500; ++i) {  // warm up: top speed, and a lap of builds and shows
    engine.tick(kStep);
  }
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
  state.counters["speed_mps"] = benchmark::Counter(SimpleCarControl::RO_speed);
  state.counters["speed_step"] = benchmark::Counter(SimpleCarControl::hiz);
  state.counters["metres_per_step"] = perStep(car->position().z - startZ);
  state.counters["builds_per_step"] =
      perStep(static_cast<double>(recycled) /
              ((ZeminOlustur::kZ1Length + ZeminOlustur::kZ2Length + ZeminOlustur::kZ3Length)));
  state.counters["coins"] = benchmark::Counter(Coin::toplananCoin);
}
BENCHMARK(BM_DrivingStepTopSpeed);

}  // namespace
