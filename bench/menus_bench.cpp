// Heap allocations per frame on the main menu and on the results screen of the real game scene,
// and the time of a restart (a reload of the game scene) headless.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/game_setup.h"
#include "core/toplu_scr.h"
#include "platform/engine.h"
#include "session/saved_keys.h"
#include "session/scene_names.h"
#include "test_support/alloc_counter.h"

namespace {

constexpr float kFrame = 1.0F / 60.0F;

platform::EngineConfig quiet() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

// The headless app's services and the game scene opened on its main menu (no first-run guide).
void openGame(platform::Engine& engine) {
  app::addServices(engine, app::Presentation::kHeadless);
  engine.prefs().setInt(keys::kFirstRunDue, 0);
  engine.openScene(scene_names::kGame);
}

void frames(platform::Engine& engine, int count) {
  for (int i = 0; i < count; ++i) {
    engine.tick(kFrame);
  }
}

// Frames of 1/60 s from the state the engine is in; counts allocations per frame.
void measureFrames(benchmark::State& state, platform::Engine& engine) {
  std::int64_t ticks = 0;
  std::uint64_t allocations = 0;
  std::int64_t ticksAllocating = 0;
  for (auto _ : state) {
    const std::uint64_t before = test_support::allocationCount();
    engine.tick(kFrame);
    const std::uint64_t made = test_support::allocationCount() - before;
    allocations += made;
    ticksAllocating += made > 0 ? 1 : 0;
    ++ticks;
  }
  state.SetItemsProcessed(ticks);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(ticks));
  state.counters["frames_allocating"] =
      benchmark::Counter(static_cast<double>(ticksAllocating) / static_cast<double>(ticks));
}

void BM_MainMenuFrame(benchmark::State& state) {
  platform::Engine engine(quiet());
  openGame(engine);
  frames(engine, 600);  // warm up: the menu's animations have looped
  measureFrames(state, engine);
}
BENCHMARK(BM_MainMenuFrame);

// A run with no steering drives into the first obstacle; after the countdown the results stay.
void BM_ResultsScreenFrame(benchmark::State& state) {
  platform::Engine engine(quiet());
  openGame(engine);
  frames(engine, 192);
  engine.findComponent<TopluScr>()->tapToplay();
  frames(engine, 60 * 40);  // crash, countdown, results
  platform::SceneObject* car = engine.findObject("car");
  platform::SceneObject* panel = engine.findObject("yandiPanel");
  if (car == nullptr || car->activeSelf() || panel == nullptr || !panel->activeInHierarchy()) {
    state.SkipWithError("the run did not reach the results screen");
    return;
  }
  measureFrames(state, engine);
}
BENCHMARK(BM_ResultsScreenFrame);

// A restart: the game scene unloaded and built again, with one frame to start it.
void BM_SceneReload(benchmark::State& state) {
  platform::Engine engine(quiet());
  openGame(engine);
  frames(engine, 60);
  for (auto _ : state) {
    engine.openScene(scene_names::kGame);
    engine.tick(kFrame);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["objects"] = benchmark::Counter(static_cast<double>(engine.objectCount()));
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
