/*
 * Checks the frame clock, the log and the random source. The clock tests feed frame lengths in and
 * count the fixed steps that come out, through a component in a running engine for ordinary frames
 * and on a bare FrameClock for values that are not finite. The log and random tests use their
 * objects alone, without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>

#include "platform/engine.h"

namespace {

class StepCounter : public platform::Component {
 public:
  // Inside a fixed step deltaTime() reads the length of the step, not that of the frame.
  void fixedUpdate() override {
    ++steps;
    EXPECT_FLOAT_EQ(engine().time().deltaTime(), platform::FrameClock::kFixedStep);
  }
  int steps = 0;
};

struct ClockTest : ::testing::Test {
  ClockTest() {
    engine.openScene("t", [this](platform::Engine& e) {
      counter = &e.createObject("c").addComponent<StepCounter>();
    });
  }
  platform::Engine engine{[] {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }()};
  StepCounter* counter = nullptr;
};

// One second at 0.02 s a step gives 50. A frame of 1/60 s is shorter than a step, so the clock has
// to carry the leftover time from frame to frame.
TEST_F(ClockTest, SixtyFramesOfASecondMakeFiftyPhysicsSteps) {
  for (int i = 0; i < 60; ++i) {
    engine.tick(1.0F / 60);
  }
  EXPECT_EQ(counter->steps, 50);
  EXPECT_NEAR(engine.time().time(), 1.0, 1e-5);
}

TEST_F(ClockTest, AStallIsCappedSoStepsDoNotSpiral) {
  engine.tick(5.0F);
  // A third of a second holds 0.333 / 0.02 = 16.7 steps, so 16 whole ones, where the full 5 s
  // would ask for 250.
  EXPECT_EQ(counter->steps, 16) << "a third of a second at most per frame";
  EXPECT_LE(engine.time().deltaTime(), platform::FrameClock::kMaxFrameStep);
}

TEST_F(ClockTest, TimeScaleScalesGameTimeAndSmoothingFollows) {
  // 20 frames of 0.04 s at half scale are 0.4 s of game time, hence 20 steps. A negative scale is
  // held at 0, so time cannot run backwards.
  engine.time().setTimeScale(0.5F);
  for (int i = 0; i < 20; ++i) {
    engine.tick(0.04F);
  }
  EXPECT_EQ(counter->steps, 20);
  EXPECT_NEAR(engine.time().smoothDeltaTime(), 0.02F, 1e-5F);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 0.04F);
  engine.time().setTimeScale(-1.0F);
  EXPECT_EQ(engine.time().timeScale(), 0.0F);
}

TEST(FrameClock, AFrameOrScaleThatIsNotANumberAddsNoTimeAndLeavesTheClockWhole) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float frame;
    float scale;
  };
  // Either factor can spoil the product: 0 times infinity is not a number, and 0.1 times infinity
  // is infinite.
  const Case cases[] = {{kNaN, 1.0F}, {kInf, 1.0F}, {-kInf, 1.0F}, {0.0F, kInf},
                        {0.1F, kNaN}, {0.1F, kInf}, {0.1F, -kInf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " scale " << c.scale);
    platform::FrameClock clock;
    clock.setTimeScale(c.scale);
    EXPECT_EQ(clock.beginFrame(c.frame), 0.0F);
    int steps = 0;
    // The bound of 100 turns an endless run of steps into a failed check instead of a hung test.
    while (clock.takeFixedStep() && steps < 100) {
      ++steps;
    }
    EXPECT_EQ(steps, 0) << "a step taken from nothing would never end";
    EXPECT_EQ(clock.time(), 0.0);
    // Real time ignores the scale, so a finite 0.1 s frame still counts under a bad one.
    EXPECT_EQ(clock.realtime(), std::isfinite(c.frame) ? c.frame : 0.0F);
    EXPECT_EQ(clock.smoothDeltaTime(), 0.0F);
    clock.endFrame();

    clock.setTimeScale(1.0F);
    // 0.1 / 0.02 = 5 steps show that nothing bad stayed behind in the carried time.
    clock.beginFrame(0.1F);
    steps = 0;
    while (clock.takeFixedStep() && steps < 100) {
      ++steps;
    }
    EXPECT_EQ(steps, 5) << "the next real frame steps as usual";
  }
}

TEST(Log, EveryLineEndsWithOneNewlineAndOnlyTheLatestAreKept) {
  platform::Log log;
  std::FILE* echo = std::tmpfile();
  ASSERT_NE(echo, nullptr);
  log.setEcho(echo);
  log.write("HandleRewardBasedVideoLoaded event received");
  log.write("ends with its own\n");
  log.write("two\nparts\r\n");
  log.write("");
  // C requires a reposition between writing to a stream and reading from it.
  std::rewind(echo);
  std::string echoed;
  for (int c = std::fgetc(echo); c != EOF; c = std::fgetc(echo)) {
    echoed.push_back(static_cast<char>(c));
  }
  std::fclose(echo);
  EXPECT_EQ(echoed,
            "HandleRewardBasedVideoLoaded event received\nends with its own\ntwo parts\n\n");
  EXPECT_EQ(log.lines().at(2), "two parts");

  // The log still holds the file closed above, so the echo must be off before the next write.
  log.setEcho(nullptr);
  const std::size_t total = platform::Log::kKeptLines + 10;
  for (std::size_t i = 0; i < total; ++i) {
    log.write("line " + std::to_string(i));
  }
  ASSERT_EQ(log.lines().size(), platform::Log::kKeptLines);
  EXPECT_EQ(log.lines().front(), "line 10");
  EXPECT_EQ(log.lines().back(), "line " + std::to_string(total - 1));
}

TEST(Random, IntegerRangesAreHalfOpenAndSeedsReproduce) {
  platform::Random random(42);
  std::set<int> seen;
  // With 2000 draws a missing value is next to impossible, and the fixed seed makes each run of
  // the test alike.
  for (int i = 0; i < 2000; ++i) {
    const int draw = random.range(0, 6);
    ASSERT_GE(draw, 0);
    ASSERT_LT(draw, 6);
    seen.insert(draw);
  }
  EXPECT_EQ(seen.size(), 6U);
  EXPECT_EQ(random.range(3, 3), 3) << "an empty range gives its lower bound";
  EXPECT_EQ(random.range(-2, -1), -2);

  platform::Random a(7);
  platform::Random b(7);
  // Integer and float draws are mixed so that both kinds must keep equally seeded generators in
  // step.
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
    ASSERT_EQ(a.range(-1.0F, 1.0F), b.range(-1.0F, 1.0F));
  }
  for (int i = 0; i < 1000; ++i) {
    const float f = a.range(2.0F, 3.0F);
    ASSERT_GE(f, 2.0F);
    ASSERT_LE(f, 3.0F);
  }
}

}  // namespace
