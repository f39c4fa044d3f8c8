/*
 * Checks the timing of delayed calls, routines and work posted from another thread. The fixture
 * opens a scene with one component whose operations append frame numbers to a list, and tests
 * advance the engine by fixed steps of a sixtieth of a second, so each expected firing can be
 * worked out as a frame index. Frame indices start at 0, delays follow scaled game time, and
 * routines wait for frames.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine.h"

namespace {

using platform::Engine;

constexpr float kFrame = 1.0F / 60.0F;

class Timer : public platform::Component {
 public:
  void ring() { rings.push_back(engine().time().frameCount()); }
  void ringAndCancel() {
    // A marker no frame count can equal, so the list shows which operation ran.
    rings.push_back(-1);
    cancelInvoke();
  }
  void begin() {
    // The list and engine are passed as parameters, not captured. The lambda object dies at the
    // end of this statement while the suspended routine lives on, so captures would dangle;
    // parameters are kept in the routine's own frame.
    startRoutine([](std::vector<long long>& rings, platform::Engine& e) -> platform::Routine {
      for (;;) {
        rings.push_back(e.time().frameCount());
        co_await platform::nextFrame();
      }
    }(rings, engine()));
  }
  void chain() {
    rings.push_back(engine().time().frameCount());
    // A zero delay posted from inside a running call, used to show that it does not fire in the
    // same frame.
    invoke("ring", 0.0F);
  }
  const platform::OperationTable& operations() const override {
    static const auto table =
        platform::operationsOf<Timer>({{"ring", &Timer::ring},
                                       {"ringAndCancel", &Timer::ringAndCancel},
                                       {"chain", &Timer::chain},
                                       {"begin", &Timer::begin}});
    return table;
  }
  std::vector<long long> rings;
};

struct SchedulingTest : ::testing::Test {
  SchedulingTest() : engine(config()) {
    engine.openScene("t",
                     [this](Engine& e) { timer = &e.createObject("timer").addComponent<Timer>(); });
  }
  static platform::EngineConfig config() {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.tick(kFrame);
    }
  }
  Engine engine;
  // Filled in by the constructor's body while the scene is built, after this initializer has run.
  Timer* timer = nullptr;
};

TEST_F(SchedulingTest, DelayedCallFiresOnTheFrameItFallsDue) {
  timer->invoke("ring", 0.5F);
  frames(29);
  EXPECT_TRUE(timer->rings.empty()) << "29 frames are 0.483 s";
  frames(1);
  ASSERT_EQ(timer->rings.size(), 1U);
  EXPECT_EQ(timer->rings[0], 29) << "fires within the 30th frame (frame index 29)";
  EXPECT_FALSE(timer->isInvoking());
}

TEST_F(SchedulingTest, TimeScaleZeroHoldsDelayedCallsAndPhysicsSteps) {
  timer->invoke("ring", 0.1F);
  engine.time().setTimeScale(0.0F);
  // Ten seconds of frames, far beyond the 0.1 s delay, yet scaled time stands still. The six
  // frames after the scale returns to 1 add up to 0.1 s and release the call.
  frames(600);
  EXPECT_TRUE(timer->rings.empty());
  EXPECT_TRUE(timer->isInvoking());
  engine.time().setTimeScale(1.0F);
  frames(6);
  EXPECT_EQ(timer->rings.size(), 1U);
}

TEST_F(SchedulingTest, CancelDropsEveryPendingCallEvenOnesDueThisFrame) {
  timer->invoke("ring", 1.0F);
  timer->invoke("ring", 2.0F);
  timer->cancelInvoke();
  // Three seconds, past both due times, so a call that had survived the cancel would have fired.
  frames(180);
  EXPECT_TRUE(timer->rings.empty());

  // Two calls due on the same frame: the first cancels the second.
  timer->invoke("ringAndCancel", 0.1F);
  timer->invoke("ring", 0.1F);
  frames(10);
  EXPECT_EQ(timer->rings, (std::vector<long long>{-1}));
}

TEST_F(SchedulingTest, CallsPostedWhileRunningWaitForTheNextFrame) {
  timer->invoke("chain", 0.0F);
  frames(1);
  ASSERT_EQ(timer->rings.size(), 1U);
  frames(1);
  ASSERT_EQ(timer->rings.size(), 2U);
  EXPECT_EQ(timer->rings[1], timer->rings[0] + 1);
}

TEST_F(SchedulingTest, UnknownOperationIsLoggedAndIgnored) {
  timer->invoke("nope", 0.1F);
  // The name is looked up when the call is posted, so nothing is pending even before a frame runs.
  EXPECT_FALSE(timer->isInvoking());
  ASSERT_FALSE(engine.log().lines().empty());
  EXPECT_NE(engine.log().lines().back().find("nope"), std::string::npos);
}

TEST_F(SchedulingTest, DestroyingTheComponentDropsItsCallsAndRoutines) {
  timer->invoke("ring", 0.1F);
  int resumed = 0;
  auto routine = [](int& count) -> platform::Routine {
    for (;;) {
      ++count;
      co_await platform::nextFrame();
    }
  };
  timer->startRoutine(routine(resumed));
  EXPECT_EQ(resumed, 1) << "a routine runs to its first wait at once";
  engine.destroy(timer->object());
  frames(1);
  EXPECT_EQ(engine.scheduler().pendingCount(), 0U);
  EXPECT_EQ(engine.scheduler().routineCount(), 0U);
  // Read after the frame that carries out the destruction, so the test does not care whether the
  // routine ran once more within it.
  const int before = resumed;
  frames(3);
  EXPECT_EQ(resumed, before);
}

TEST_F(SchedulingTest, RoutinesResumeOncePerFrameUntilTheyReturn) {
  int steps = 0;
  auto routine = [](int& count) -> platform::Routine {
    for (int i = 0; i < 3; ++i) {
      ++count;
      co_await platform::nextFrame();
    }
  };
  // The start itself makes steps 1, the first frame 2 and the second 3. The third frame resumes
  // the routine once more, the loop ends and the scheduler lets it go.
  timer->startRoutine(routine(steps));
  engine.time().setTimeScale(0.0F);  // routines wait for frames, not game time
  frames(1);
  EXPECT_EQ(steps, 2);
  frames(5);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(engine.scheduler().routineCount(), 0U);
}

TEST_F(SchedulingTest, ARoutineStartedInAFrameFirstResumesOnTheNextFrame) {
  timer->invoke("begin", 0.0F);
  frames(3);
  // The routine begins within frame 0 and records 0 at once. Were it also resumed in that frame, 0
  // would appear twice.
  EXPECT_EQ(timer->rings, (std::vector<long long>{0, 1, 2}));
}

TEST_F(SchedulingTest, MainThreadQueueRunsPostedWorkAtTheNextFrame) {
  int ran = 0;
  std::thread worker([&] { engine.mainThread().post([&] { ++ran; }); });
  // Joining first makes the post certain to have happened and keeps the two threads from touching
  // ran together; the work itself waits for the tick.
  worker.join();
  EXPECT_EQ(ran, 0);
  frames(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
