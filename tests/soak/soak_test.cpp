#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/simple_car_control.h"
#include "platform/frame_clock.h"
#include "platform/input/input.h"
#include "session/saved_keys.h"
#include "session/tuning.h"
#include "test_support/game_invariants.h"
#include "tests/run/game_fixture.h"
#include "tests/track/autopilot.h"
#include "tests/track/hand.h"
#include "track/zemin_olustur.h"

namespace {

using platform::SceneObject;
using track_test::Hand;
using track_test::Swipe;

constexpr float kStep = platform::FrameClock::kFixedStep;

// The first break of the seam between the three segment roots, or "": sorted along the road,
// each root starts exactly one segment length after the one behind it, in the order z1, z2, z3.
std::string seamBreak(const ZeminOlustur& c) {
  const std::array<const SceneObject*, 3> roots = {c.z1, c.z2, c.z3};
  std::size_t rear = 0;
  for (std::size_t s = 1; s < 3; ++s) {
    if (roots[s]->localPosition().z < roots[rear]->localPosition().z) {
      rear = s;
    }
  }
  for (std::size_t k = 0; k < 2; ++k) {
    const std::size_t from = (rear + k) % 3;
    const std::size_t to = (from + 1) % 3;
    const float gap = roots[to]->localPosition().z - roots[from]->localPosition().z;
    // Two float steps at the far root: each root is placed by one float sum.
    const float slack = 2.4e-7F * std::abs(roots[to]->localPosition().z) + 1e-5F;
    if (std::abs(gap - ZeminOlustur::kLengths[from]) > slack) {
      return roots[to]->name() + " is " + std::to_string(gap) + " after " + roots[from]->name();
    }
  }
  return "";
}

// Resident memory of this process, bytes.
long residentBytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm != nullptr) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
      resident = 0;
    }
    std::fclose(statm);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

class SoakTest : public testing_support::GameFixture {
 protected:
  void startRun() {
    prefs().setInt(keys::kFirstRunDue, 0);
    openGame();
    attach();
    run().tapToplay();
    seconds(1.1F);
  }
  // Looks up the scene's parts after a (re)load.
  void attach() {
    conveyor = engine().findComponent<ZeminOlustur>();
    car = &object("car");
    sections = {&object("aracSol"), &object("aracSag")};
  }
  [[nodiscard]] bool crashed() const { return !car->activeSelf(); }

  // Plays `runs` runs of random swipes, each to its crash (or 90 s), through the countdown to
  // the results, then restarts; checks every rule after each frame. Returns the first fault.
  std::string soak(int runs, long& residentAfterTen, long& residentAtEnd) {
    std::mt19937 choices(7);
    startRun();
    testing_support::GameInvariants invariants(engine());
    for (int done = 0; done < runs; ++done) {
      Hand hand(*engine().subsystem<platform::Input>());
      const double crashBy = engine().time().time() + 90.0;
      while (!crashed() && engine().time().time() < crashBy) {
        if (!hand.busy() && choices() % 20 == 0) {
          hand.start(static_cast<Swipe>(1 + choices() % 4));
        }
        hand.beforeFrame();
        engine().tick(kFrame);
        std::string fault = invariants.check();
        if (!fault.empty()) {
          return "run " + std::to_string(done) + ": " + fault;
        }
      }
      const SceneObject& again = object("restart2");
      for (int frame = 0; frame < 60 * 60 && !again.activeInHierarchy(); ++frame) {
        engine().tick(kFrame);
        std::string fault = invariants.check();
        if (!fault.empty()) {
          return "run " + std::to_string(done) + " after the crash: " + fault;
        }
      }
      if (!again.activeInHierarchy()) {
        return "run " + std::to_string(done) + ": no results a minute after the crash";
      }
      run().restart();
      engine().tick(kFrame);
      attach();
      seconds(1.1F);
      if (done + 1 == 10) {
        residentAfterTen = residentBytes();
      }
    }
    residentAtEnd = residentBytes();
    return "";
  }

  // Runs of random play, each crashed, counted down and restarted, keep every rule. Resident
  // memory is reported, not asserted: memory is a measurement, and the sanitizer's quarantine
  // grows on its own.
  void expectSteady(int runs) {
    long afterTen = 0;
    long atEnd = 0;
    EXPECT_EQ(soak(runs, afterTen, atEnd), "");
    std::printf("resident after run 10: %ld KiB, after run %d: %ld KiB\n", afterTen / 1024, runs,
                atEnd / 1024);
  }

  ZeminOlustur* conveyor = nullptr;
  SceneObject* car = nullptr;
  std::array<const SceneObject*, 2> sections{};
};

// Past 100 display kilometres (z near 10,000, where a float step is 1 mm): the car keeps to
// the centre line, rests at its ride height except over jumps, never reaches the road with its
// body, and the segments stay end to end.
TEST_F(SoakTest, APlayerWhoReadsTheSlotsStaysOnASeamlessRoadPastAHundredKilometres) {
  startRun();
  track_test::Autopilot pilot(*conveyor, *car, sections);
  Hand hand(*engine().subsystem<platform::Input>());
  const float rideY = car->position().y;
  float lowest = rideY;
  float widest = 0.0F;
  long steps = 0;
  long atRideHeight = 0;
  std::string fault;
  const double giveUp = engine().time().time() + 8000.0;
  while (SimpleCarControl::m(engine()) < 100.0 && !crashed() && fault.empty() &&
         engine().time().time() < giveUp) {
    if (!hand.busy()) {
      hand.start(pilot.decide(engine().time().time()));
    }
    hand.beforeFrame();
    engine().tick(kStep);
    const platform::Vec3 at = car->position();
    lowest = std::min(lowest, at.y);
    widest = std::max(widest, std::abs(at.x));
    ++steps;
    atRideHeight += std::abs(at.y - rideY) < 0.01F ? 1 : 0;
    fault = seamBreak(*conveyor);
  }
  EXPECT_EQ(fault, "") << "at z " << car->position().z;
  EXPECT_FALSE(crashed()) << "at " << SimpleCarControl::m(engine()) << " km, z "
                          << car->position().z;
  EXPECT_GE(SimpleCarControl::m(engine()), 100.0);
  EXPECT_GT(car->position().z, 9900.0F);
  EXPECT_LT(widest, 0.05F);
  EXPECT_GT(lowest - tuning::kBodySize.y * 0.5F, 0.0F) << "the body reached the road";
  EXPECT_GT(atRideHeight, steps / 2) << "jumps take the car off its ride height now and then";
}

TEST_F(SoakTest, TwentyRunsOfRandomPlayKeepEveryRule) { expectSteady(20); }

// The long soak, run by hand in a Release build (--gtest_also_run_disabled_tests): it prints
// the resident memory after run 10 and after run 1,000.
TEST_F(SoakTest, DISABLED_AThousandRunsOfRandomPlayKeepEveryRule) { expectSteady(1000); }

}  // namespace
