/*
 * Checks the per-type state objects an engine keeps: one is made on first request, the same one is
 * returned afterwards, a reset replaces it, and it dies with its engine. Addresses are compared as
 * well as values, since a copy would have equal contents.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"

namespace {

platform::EngineConfig quiet() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

struct Counters {
  int runs = 0;
  std::string last = "none";
};

struct Other {
  // Starts at 7 rather than 0, so mixing it up with Counters would show in the first reading.
  int runs = 7;
};

// Counts its own destruction, to see when the engine lets go of it.
struct Tracked {
  static inline int alive = 0;
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
  // Copying and moving are ruled out because a compiler-made copy would skip the increment yet
  // still be subtracted on destruction, throwing the count off.
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  Tracked(Tracked&&) = delete;
  Tracked& operator=(Tracked&&) = delete;
};

TEST(EngineState, IsMadeOnFirstUseAndKeptAfterwards) {
  platform::Engine engine(quiet());
  auto& first = engine.state<Counters>();
  EXPECT_EQ(first.runs, 0);
  first.runs = 3;
  EXPECT_EQ(&engine.state<Counters>(), &first);
  EXPECT_EQ(engine.state<Counters>().runs, 3);
}

TEST(EngineState, EachTypeHasItsOwnObject) {
  platform::Engine engine(quiet());
  engine.state<Counters>().runs = 3;
  EXPECT_EQ(engine.state<Other>().runs, 7);
  engine.state<Other>().runs = 9;
  EXPECT_EQ(engine.state<Counters>().runs, 3);
}

TEST(EngineState, TwoEnginesShareNothing) {
  platform::Engine one(quiet());
  platform::Engine two(quiet());
  one.state<Counters>().runs = 5;
  one.state<Counters>().last = "one";
  EXPECT_EQ(two.state<Counters>().runs, 0);
  EXPECT_EQ(two.state<Counters>().last, "none");
  EXPECT_NE(&one.state<Counters>(), &two.state<Counters>());
}

TEST(EngineState, ResetStartsAFreshObject) {
  platform::Engine engine(quiet());
  engine.state<Counters>().runs = 5;
  engine.state<Other>().runs = 1;
  auto& fresh = engine.resetState<Counters>();
  EXPECT_EQ(fresh.runs, 0);
  EXPECT_EQ(&engine.state<Counters>(), &fresh);
  // Still 1, not the default 7: a reset of one type leaves the others alone.
  EXPECT_EQ(engine.state<Other>().runs, 1);
}

TEST(EngineState, GoesWithTheEngine) {
  {
    platform::Engine engine(quiet());
    (void)engine.state<Tracked>();
    EXPECT_EQ(Tracked::alive, 1);
    (void)engine.resetState<Tracked>();
    // One again: the old object was destroyed and a new one made. A leaked old object would give
    // 2.
    EXPECT_EQ(Tracked::alive, 1);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
