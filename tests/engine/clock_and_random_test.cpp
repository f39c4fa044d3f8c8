#include <gtest/gtest.h>

#include <set>

#include "platform/engine.h"

namespace {

class StepCounter : public platform::Component {
 public:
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

TEST_F(ClockTest, SixtyFramesOfASecondMakeFiftyPhysicsSteps) {
  for (int i = 0; i < 60; ++i) {
    engine.tick(1.0F / 60);
  }
  EXPECT_EQ(counter->steps, 50);
  EXPECT_NEAR(engine.time().time(), 1.0, 1e-5);
}

TEST_F(ClockTest, AStallIsCappedSoStepsDoNotSpiral) {
  engine.tick(5.0F);
  EXPECT_EQ(counter->steps, 16) << "a third of a second at most per frame";
  EXPECT_LE(engine.time().deltaTime(), platform::FrameClock::kMaxFrameStep);
}

TEST_F(ClockTest, TimeScaleScalesGameTimeAndSmoothingFollows) {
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

TEST(Random, IntegerRangesAreHalfOpenAndSeedsReproduce) {
  platform::Random random(42);
  std::set<int> seen;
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
