// Ticks per second of the bare engine, and heap allocations per tick in steady state.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "test_support/alloc_counter.h"

namespace {

constexpr float kFrame = 1.0F / 60.0F;

// Touches its transform every step, as a typical game component does.
class Spinner : public platform::Component {
 public:
  void fixedUpdate() override {
    object().setLocalPosition(object().localPosition() + platform::Vec3(0, 0, 0.01F));
  }
  void update() override { ++frames_; }

 private:
  long long frames_ = 0;
};

platform::EngineConfig quiet() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

// Ticks the engine 120 times, two simulated seconds, ahead of the timed loop, so one-off start-up
// work stays out of both the timing and the allocation count. The caller must have opened its
// scene first.
void runTicks(benchmark::State& state, platform::Engine& engine) {
  for (int i = 0; i < 120; ++i) {
    engine.tick(kFrame);  // warm up: reach steady state
  }
  // Read after the warm-up and subtracted once the loop ends: 50 allocations over 200 timed ticks
  // would report 0.25 per tick.
  const std::uint64_t before = test_support::allocationCount();
  std::int64_t ticks = 0;
  for (auto _ : state) {
    engine.tick(kFrame);
    ++ticks;
  }
  const std::uint64_t allocations = test_support::allocationCount() - before;
  state.SetItemsProcessed(ticks);
  state.counters["allocs_per_tick"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(ticks));
}

void BM_EngineTickEmptyScene(benchmark::State& state) {
  platform::Engine engine(quiet());
  engine.openScene("empty", [](platform::Engine&) {});
  runTicks(state, engine);
}
BENCHMARK(BM_EngineTickEmptyScene);

void BM_EngineTick2000Objects(benchmark::State& state) {
  platform::Engine engine(quiet());
  engine.openScene("busy", [](platform::Engine& e) {
    // Twenty parents with 99 children each make 20 * (1 + 99) = 2000 objects, each carrying a
    // Spinner. Parents move as well, so a child's world position changes through its parent's step
    // and its own.
    for (int group = 0; group < 20; ++group) {
      auto& parent = e.createObject("group" + std::to_string(group));
      for (int i = 0; i < 99; ++i) {
        e.createObject("item", &parent).addComponent<Spinner>();
      }
      parent.addComponent<Spinner>();
    }
  });
  runTicks(state, engine);
}
BENCHMARK(BM_EngineTick2000Objects);

}  // namespace
