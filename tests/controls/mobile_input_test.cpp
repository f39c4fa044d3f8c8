/*
 * Drives a MobileInput with fed mouse and finger events and checks which swipe each gesture gives
 * and what it does to two sliding sections. open() builds the scene; press(), moveTo() and
 * release() each feed one event and run one physics step, after which step() reads the four swipe
 * flags into seen_. The tests check that list along with the controller's state, the sections' x,
 * the listed one-shots and the number of delayed calls. open() has to come before the first step,
 * because step() reads through swipes_. drag() clears seen_ itself; a test that calls press()
 * directly clears it first.
 */
#include "controls/mobile_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "test_support/game_statics.h"

namespace {

using platform::InputEvent;
using platform::SceneObject;
using platform::Vec2;

// One physics step per frame, so each tick shows one step's swipe events.
constexpr float kStep = 0.02F;
// Nine steps. It must stay longer than the 0.06 s of one drag, so that a test can swipe again in
// mid-slide, and well under the 1.3 s opening time, so that a section is fully out before its
// timed closing.
constexpr float kSlideSeconds = 0.18F;
// Where test gestures begin: anywhere but the origin, which means "no gesture".
const Vec2 kFrom{500.0F, 900.0F};

enum class Pointer { kMouse, kFinger };
// kNone stands for "no swipe reported" in expectations; step() has no flag for it, so it never
// enters seen_.
enum class Swipe { kNone, kLeft, kRight, kUp, kDown };

const char* nameOf(Swipe swipe) {
  switch (swipe) {
    case Swipe::kNone:
      return "none";
    case Swipe::kLeft:
      return "left";
    case Swipe::kRight:
      return "right";
    case Swipe::kUp:
      return "up";
    case Swipe::kDown:
      return "down";
  }
  return "?";
}

// A drag long enough for each swipe.
Vec2 dragFor(Swipe swipe) {
  // Positive y is up. Each drag lies on one axis and is 300 long against a dead zone of 100, so
  // neither the length nor a tie can blur the result.
  switch (swipe) {
    case Swipe::kLeft:
      return {-300.0F, 0.0F};
    case Swipe::kRight:
      return {300.0F, 0.0F};
    case Swipe::kUp:
      return {0.0F, 300.0F};
    case Swipe::kDown:
      return {0.0F, -300.0F};
    case Swipe::kNone:
      break;
  }
  return {0.0F, 0.0F};
}

// Two keys on local x: `from` at 0 s and `to` at kSlideSeconds. Tests compare resting positions
// with ==, so the last key has to be the exact travel, not a rounded one.
std::shared_ptr<platform::AnimationClip> slide(const std::string& name, float from, float to) {
  auto clip = std::make_shared<platform::AnimationClip>(name);
  clip->addTrack("", platform::AnimatedProperty::kLocalPositionX,
                 {{0.0F, from}, {kSlideSeconds, to}});
  return clip;
}

// Two side sections that slide out by `travel` (right positive, left negative), the effects
// source mp5 and the controller on direc, with no audio system so every one-shot stays listed.
class MobileInputTest : public ::testing::Test {
 protected:
  MobileInputTest() : engine_(config()) {
    input_ = &engine_.addSubsystem<platform::Input>();
    engine_.addSubsystem<platform::AnimationSystem>();
  }

  // Static because it runs while engine_ is still being constructed.
  static platform::EngineConfig config() {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }

  // Builds a new scene and points right_, left_, sound_ and swipes_ at its objects, so a test may
  // call it once per case. seen_ and pointer_ carry over from the case before.
  void open(float travel = 0.9F) {
    engine_.openScene("swipes", [this, travel](platform::Engine& e) {
      right_ = &section(e, "aracSag", travel);
      left_ = &section(e, "aracSol", -travel);
      SceneObject& mp5 = e.createObject("mp5");
      sound_ = &mp5.addComponent<platform::AudioSource>();
      auto& swipes = e.createObject("direc").addComponent<MobileInput>();
      swipes.aracsag = right_;
      swipes.aracsol = left_;
      swipes.mp5 = &mp5;
      swipes.acM = std::make_shared<platform::AudioClip>("acM", std::vector<float>{0.0F});
      swipes.kapaM = std::make_shared<platform::AudioClip>("kapaM", std::vector<float>{0.0F});
      swipes_ = &swipes;
    });
  }

  // Clip names are the section's name plus "ac" or "kapa", as in aracSagac and aracSagkapa, which
  // the tests expect to find playing. The second clip starts at full travel, so it continues
  // smoothly from a section that has finished sliding out.
  static SceneObject& section(platform::Engine& e, const std::string& name, float travel) {
    SceneObject& object = e.createObject(name);
    auto& animator = object.addComponent<platform::Animator>();
    animator.addClip(slide(name + "ac", 0.0F, travel));
    animator.addClip(slide(name + "kapa", travel, 0.0F));
    return object;
  }

  // Runs `count` frames of one physics step each, noting every swipe the steps report.
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      engine_.tick(kStep);
      const MobileInput& s = *swipes_;
      // The flags are read once per step, so one that stayed up for two steps would be noted
      // twice. Comparing seen_ with a single swipe therefore also proves that the flag lasts one
      // step.
      const std::pair<bool, Swipe> events[] = {{s.SwipeLeft(), Swipe::kLeft},
                                               {s.SwipeRight(), Swipe::kRight},
                                               {s.SwipeUp(), Swipe::kUp},
                                               {s.SwipeDown(), Swipe::kDown}};
      for (const auto& [flag, swipe] : events) {
        if (flag) {
          seen_.push_back(swipe);
        }
      }
    }
  }
  // Rounded, not truncated: a float quotient just under a whole number would otherwise lose a
  // step.
  void seconds(float s) { step(static_cast<int>(std::lround(s / kStep))); }

  // The event is fed before the tick, so this step already handles it. pointer_ must not change
  // until the matching release, or the gesture would begin on one device and end on the other.
  void press(Vec2 at) {
    input_->feed(pointer_ == Pointer::kMouse ? InputEvent::mouseDown(0, at)
                                             : InputEvent::fingerDown(1, at));
    step();
  }
  void moveTo(Vec2 at) {
    input_->feed(pointer_ == Pointer::kMouse ? InputEvent::mouseMotion(at)
                                             : InputEvent::fingerMotion(1, at));
    step();
  }
  void release(Vec2 at) {
    input_->feed(pointer_ == Pointer::kMouse ? InputEvent::mouseUp(0, at)
                                             : InputEvent::fingerUp(1, at));
    step();
  }
  // Press at `from`, one move by `delta`, release: three steps. The swipes the steps reported.
  std::vector<Swipe> drag(Vec2 delta, Vec2 from = kFrom) {
    seen_.clear();
    press(from);
    moveTo(from + delta);
    release(from + delta);
    return seen_;
  }
  std::vector<Swipe> swipe(Swipe which) { return drag(dragFor(which)); }

  // The one-shots of mp5 named `clip` so far.
  [[nodiscard]] long sounds(const std::string& clip) const {
    const auto& shots = sound_->oneShots();
    return std::count_if(shots.begin(), shots.end(),
                         [&](const auto& shot) { return shot.clip->name() == clip; });
  }
  // Delayed calls waiting; the controller is the only component here that schedules any.
  [[nodiscard]] std::size_t pendingClosings() { return engine_.scheduler().pendingCount(); }
  [[nodiscard]] float rightX() const { return right_->localPosition().x; }
  [[nodiscard]] float leftX() const { return left_->localPosition().x; }
  static platform::Animator& animator(SceneObject* section) {
    return *section->getComponent<platform::Animator>();
  }

  // Steps until `done` holds (at most `limit` seconds); the seconds that took.
  template <class Done>
  float secondsUntil(Done done, float limit) {
    // The condition is tested before each step, so one that already holds gives 0. On a timeout
    // the result is about `limit`, which the callers' comparison with the expected time then
    // rejects.
    int steps = 0;
    while (!done() && static_cast<float>(steps) * kStep < limit) {
      step();
      ++steps;
    }
    return static_cast<float>(steps) * kStep;
  }

  // Declared before engine_, so it is constructed first and outlives the engine and its
  // components.
  test_support::LaunchStatics launch_;
  platform::Engine engine_;
  platform::Input* input_ = nullptr;
  MobileInput* swipes_ = nullptr;
  SceneObject* right_ = nullptr;
  SceneObject* left_ = nullptr;
  platform::AudioSource* sound_ = nullptr;
  Pointer pointer_ = Pointer::kMouse;
  std::vector<Swipe> seen_;
};

TEST_F(MobileInputTest, DragsAreClassifiedPastTheDeadZoneWithTiesVertical) {
  struct Case {
    Vec2 delta;
    Swipe expected;
  };
  const Case cases[] = {
      {{100.0F, 0.0F}, Swipe::kNone},   {{100.5F, 0.0F}, Swipe::kRight},
      {{-100.0F, 0.0F}, Swipe::kNone},  {{-100.5F, 0.0F}, Swipe::kLeft},
      {{0.0F, 100.0F}, Swipe::kNone},   {{0.0F, 100.5F}, Swipe::kUp},
      {{0.0F, -100.0F}, Swipe::kNone},  {{0.0F, -100.5F}, Swipe::kDown},
      {{60.0F, -80.0F}, Swipe::kNone},  // exactly 100 long
      {{-71.0F, 71.0F}, Swipe::kUp},    {{71.0F, -71.0F}, Swipe::kDown},
      {{-72.0F, -71.0F}, Swipe::kLeft}, {{-71.0F, -72.0F}, Swipe::kDown},
  };
  for (const Pointer pointer : {Pointer::kMouse, Pointer::kFinger}) {
    for (const Case& c : cases) {
      // A new scene per case, so that no section or timer left by the previous swipe can affect
      // this one.
      open();
      pointer_ = pointer;
      const std::vector<Swipe> seen = drag(c.delta);
      const std::vector<Swipe> expected =
          c.expected == Swipe::kNone ? std::vector<Swipe>{} : std::vector<Swipe>{c.expected};
      EXPECT_EQ(seen, expected) << (pointer == Pointer::kMouse ? "mouse " : "finger ") << c.delta.x
                                << "," << c.delta.y << " expected " << nameOf(c.expected);
    }
  }
}

TEST_F(MobileInputTest, AGestureIsMeasuredWhileHeldAndEndsWithTheRelease) {
  open();
  for (const Pointer pointer : {Pointer::kMouse, Pointer::kFinger}) {
    pointer_ = pointer;
    seen_.clear();
    // Short moves stay in the dead zone; the step that first exceeds it swipes, still held.
    press(kFrom);
    EXPECT_TRUE(swipes_->tap);
    moveTo(kFrom + Vec2{60.0F, 0.0F});
    EXPECT_FALSE(swipes_->tap);
    EXPECT_EQ(swipes_->SwipeDelta(), (Vec2{60.0F, 0.0F}));
    // About 108 from the previous position but 90 from the press. A swipe here would mean that the
    // distance is taken from the last move instead of from the start.
    moveTo(kFrom + Vec2{0.0F, -90.0F});
    EXPECT_TRUE(seen_.empty());
    moveTo(kFrom + Vec2{0.0F, -140.0F});
    EXPECT_EQ(seen_, std::vector<Swipe>{Swipe::kDown});
    release(kFrom + Vec2{0.0F, -140.0F});

    // A drag that ends inside the dead zone leaves nothing for the next press to add to.
    seen_.clear();
    press(kFrom);
    moveTo(kFrom + Vec2{90.0F, 0.0F});
    release(kFrom + Vec2{90.0F, 0.0F});
    EXPECT_EQ(swipes_->startTouch, (Vec2{0.0F, 0.0F}));
    // This gesture is 60 long. Measured from the earlier press at kFrom it would reach 150 and
    // report a right swipe, so the release has to clear the start point.
    press(kFrom + Vec2{90.0F, 0.0F});
    moveTo(kFrom + Vec2{150.0F, 0.0F});
    release(kFrom + Vec2{150.0F, 0.0F});
    EXPECT_TRUE(seen_.empty());
  }
}

// A start touch of (0, 0) doubles as "no gesture", so a press exactly there cannot be told from
// none. One unit to the side is enough for the same drag to count.
TEST_F(MobileInputTest, AGestureBeginningAtTheOriginIsIgnored) {
  for (const Pointer pointer : {Pointer::kMouse, Pointer::kFinger}) {
    open();
    pointer_ = pointer;
    EXPECT_TRUE(drag({300.0F, 0.0F}, {0.0F, 0.0F}).empty());
    EXPECT_EQ(rightX(), 0.0F);
    EXPECT_EQ(drag({300.0F, 0.0F}, {1.0F, 0.0F}), std::vector<Swipe>{Swipe::kRight});
  }
}

TEST_F(MobileInputTest, OnePressGivesAtMostOneSwipe) {
  for (const Pointer pointer : {Pointer::kMouse, Pointer::kFinger}) {
    open();
    pointer_ = pointer;
    seen_.clear();
    press(kFrom);
    moveTo(kFrom + Vec2{-150.0F, 0.0F});
    // Further along, back across the start and the other way: the press is spent.
    for (const Vec2 at :
         {Vec2{-400.0F, 0.0F}, Vec2{300.0F, 0.0F}, Vec2{300.0F, 400.0F}, Vec2{0.0F, -500.0F}}) {
      // Each of these positions is more than 100 from the press, so each would swipe again if the
      // first swipe did not use the press up.
      moveTo(kFrom + at);
    }
    release(kFrom);
    EXPECT_EQ(seen_, std::vector<Swipe>{Swipe::kLeft});
    EXPECT_EQ(sounds("acM"), 1);
    EXPECT_EQ(swipe(Swipe::kRight), std::vector<Swipe>{Swipe::kRight});
  }
}

TEST_F(MobileInputTest, ASideSwipeOnASectionAwayFromZeroOnlyReportsTheSwipe) {
  struct Phase {
    const char* name;
    float after;  // seconds after the opening drag's release
  };
  // Times follow from the 1.3 s opening and the 0.18 s slide. The release comes one step after the
  // swipe, so 1.32 s later is 1.34 s after it: the closing began at 1.3 s and runs until about
  // 1.48 s. The second drag takes 0.06 s and still falls inside that slide.
  const Phase phases[] = {{"opening", 0.0F}, {"open", 0.6F}, {"closing", 1.32F}};
  for (const Swipe side : {Swipe::kLeft, Swipe::kRight}) {
    const bool isLeft = side == Swipe::kLeft;
    for (const Phase& phase : phases) {
      open();
      SCOPED_TRACE(std::string(nameOf(side)) + " while " + phase.name);
      swipe(side);
      seconds(phase.after);
      SceneObject* section = isLeft ? left_ : right_;
      const platform::Animator& player = animator(section);
      const std::string clip(player.currentClipName());
      const float clipTime = player.time();
      // Guards the premise: at exactly 0 the second swipe would open the section and the checks
      // below would test something else.
      ASSERT_NE(section->localPosition().x, 0.0F);
      const long opened = sounds("acM");
      // Taken before the second swipe, since the number differs by phase: the timed call is still
      // waiting in the first two and has already run in the third.
      const std::size_t pending = pendingClosings();
      const bool flag = isLeft ? swipes_->solac : swipes_->sagac;

      EXPECT_EQ(swipe(side), std::vector<Swipe>{side});
      EXPECT_EQ(player.currentClipName(), clip);
      EXPECT_GE(player.time(), clipTime);  // not restarted
      EXPECT_EQ(sounds("acM"), opened);
      EXPECT_EQ(pendingClosings(), pending);
      EXPECT_EQ(isLeft ? swipes_->solac : swipes_->sagac, flag);
    }
  }
}

TEST_F(MobileInputTest, AnUpwardSwipeOpensBothOnlyWhenBothAreClosed) {
  open();
  EXPECT_EQ(swipe(Swipe::kUp), std::vector<Swipe>{Swipe::kUp});
  EXPECT_TRUE(swipes_->sagac);
  EXPECT_TRUE(swipes_->solac);
  EXPECT_EQ(animator(right_).currentClipName(), "aracSagac");
  EXPECT_EQ(animator(left_).currentClipName(), "aracSolac");
  EXPECT_EQ(sounds("acM"), 1);
  // One delayed call per section, although the opening sound plays once for both.
  EXPECT_EQ(pendingClosings(), 2U);
  seconds(0.5F);
  EXPECT_EQ(rightX(), 0.9F);
  EXPECT_EQ(leftX(), -0.9F);

  // Both closed again; then with only the left one out, up opens neither.
  seconds(1.5F);
  // About 2 s have passed since the swipe, beyond the 1.3 s opening plus the 0.18 s slide.
  ASSERT_EQ(rightX(), 0.0F);
  ASSERT_EQ(leftX(), 0.0F);
  swipe(Swipe::kLeft);
  seconds(0.3F);
  const std::size_t pending = pendingClosings();
  EXPECT_EQ(swipe(Swipe::kUp), std::vector<Swipe>{Swipe::kUp});
  EXPECT_FALSE(swipes_->sagac);
  // Still the clip from its last closing, so the up swipe was reported without starting anything
  // on the right.
  EXPECT_EQ(animator(right_).currentClipName(), "aracSagkapa");
  EXPECT_EQ(sounds("acM"), 2);
  EXPECT_EQ(pendingClosings(), pending);
  seconds(0.3F);
  EXPECT_EQ(rightX(), 0.0F);
}

TEST_F(MobileInputTest, ADownwardSwipeClosesOnlySectionsPastTheOpenMarkInDoublePrecision) {
  // The float nearest 0.737 lies just below the double 0.737, so it never counts as open.
  ASSERT_LT(static_cast<double>(0.737F), 0.737);
  struct Case {
    float travel;
    bool closes;
  };
  for (const Case c : {Case{0.9F, true}, Case{0.737F, false}, Case{0.7371F, true}}) {
    SCOPED_TRACE(c.travel);
    open(c.travel);
    swipe(Swipe::kUp);
    seconds(0.5F);
    ASSERT_EQ(rightX(), c.travel);
    ASSERT_EQ(leftX(), -c.travel);

    EXPECT_EQ(swipe(Swipe::kDown), std::vector<Swipe>{Swipe::kDown});
    // The cancelling does not depend on the mark: with a travel of 0.737F nothing closes, yet both
    // delayed calls are gone.
    EXPECT_EQ(pendingClosings(), 0U);  // both timed closings cancelled
    EXPECT_EQ(sounds("kapaM"), c.closes ? 2 : 0);
    EXPECT_EQ(swipes_->sagac, !c.closes);
    EXPECT_EQ(swipes_->solac, !c.closes);
    // Longer than the 1.3 s opening, so a timed closing that had survived would show up here.
    seconds(3.0F);
    EXPECT_EQ(rightX(), c.closes ? 0.0F : c.travel);
    EXPECT_EQ(leftX(), c.closes ? 0.0F : -c.travel);
    // A section left out this way stays out through later downward swipes too.
    swipe(Swipe::kDown);
    seconds(0.5F);
    EXPECT_EQ(sounds("kapaM"), c.closes ? 2 : 0);
    EXPECT_EQ(rightX(), c.closes ? 0.0F : c.travel);
  }
}

// The down swipe cancels the timed closing at once but closes nothing, because the section has not
// passed the mark yet. Nothing is left to bring it back, so it slides on to -0.9 and waits there
// for another down swipe.
TEST_F(MobileInputTest, ADownwardSwipeWhileSlidingOutLeavesTheSectionOutUntilTheNextOne) {
  open();
  pointer_ = Pointer::kFinger;
  swipe(Swipe::kLeft);
  // The down swipe lands 0.06 s into the 0.18 s slide.
  EXPECT_EQ(swipe(Swipe::kDown), std::vector<Swipe>{Swipe::kDown});
  EXPECT_LT(leftX(), 0.0F);
  EXPECT_GT(static_cast<double>(leftX()), -0.737);
  EXPECT_TRUE(swipes_->solac);
  EXPECT_EQ(pendingClosings(), 0U);
  EXPECT_EQ(sounds("kapaM"), 0);

  seconds(4.0F);
  EXPECT_EQ(leftX(), -0.9F);
  EXPECT_EQ(sounds("kapaM"), 0);
  swipe(Swipe::kDown);
  EXPECT_FALSE(swipes_->solac);
  EXPECT_EQ(sounds("kapaM"), 1);
  seconds(0.3F);
  EXPECT_EQ(leftX(), 0.0F);
}

TEST_F(MobileInputTest, OpenedSectionsCloseAfterTheirOwnTimeTakenAtTheSwipe) {
  MobileInput::rightTime = 2.3F;
  MobileInput::leftTime = 2.3F;
  open();
  // Creation resets both times and claims the instance.
  EXPECT_EQ(MobileInput::rightTime, 1.3F);
  EXPECT_EQ(MobileInput::leftTime, 1.3F);
  EXPECT_EQ(MobileInput::Instance.get(), swipes_);

  MobileInput::rightTime = 2.3F;
  seen_.clear();
  press(kFrom);
  moveTo(kFrom + Vec2{0.0F, 200.0F});  // both open in this step
  ASSERT_EQ(seen_, std::vector<Swipe>{Swipe::kUp});
  // Set after the swipe: the right section must still close after 2.3 s, which shows that the
  // delay was fixed when it opened.
  MobileInput::rightTime = 5.0F;  // from the next opening on
  release(kFrom + Vec2{0.0F, 200.0F});

  // The added step is the release, which ran after the opening step. The tolerance of one and a
  // half steps allows for a closing that lands on a neighbouring step.
  const float left = kStep + secondsUntil([&] { return !swipes_->solac; }, 5.0F);
  EXPECT_NEAR(left, 1.3F, 1.5F * kStep);
  EXPECT_TRUE(swipes_->sagac);
  const float right = left + secondsUntil([&] { return !swipes_->sagac; }, 5.0F);
  EXPECT_NEAR(right, 2.3F, 1.5F * kStep);
  EXPECT_EQ(sounds("kapaM"), 2);
  seconds(0.3F);
  EXPECT_EQ(rightX(), 0.0F);
  EXPECT_EQ(leftX(), 0.0F);
}

// A down swipe at about 0.5 s and the timers at 1.3 s must give the same number of closing sounds.
// A timer left running after the early closing would add to it.
TEST_F(MobileInputTest, SoundsPlayOncePerOpeningSwipeAndOncePerClosingSection) {
  struct Case {
    Swipe opening;
    long closings;
  };
  for (const Case c : {Case{Swipe::kLeft, 1}, Case{Swipe::kRight, 1}, Case{Swipe::kUp, 2}}) {
    SCOPED_TRACE(nameOf(c.opening));
    for (const bool early : {false, true}) {
      open();
      swipe(c.opening);
      EXPECT_EQ(sounds("acM"), 1);
      EXPECT_EQ(sounds("kapaM"), 0);
      seconds(0.5F);
      if (early) {
        swipe(Swipe::kDown);
      }
      seconds(1.5F);
      EXPECT_EQ(sounds("acM"), 1);
      EXPECT_EQ(sounds("kapaM"), c.closings) << (early ? "down swipe" : "timed");
    }
  }
}

TEST_F(MobileInputTest, ADisabledControllerReadsNoGesturesButItsClosingsStillRun) {
  open();
  swipe(Swipe::kLeft);
  swipes_->setEnabled(false);
  // None of these may act: the right one would open a section and the down one would cancel the
  // left section's timer.
  for (const Swipe which : {Swipe::kRight, Swipe::kUp, Swipe::kDown}) {
    EXPECT_TRUE(swipe(which).empty()) << nameOf(which);
  }
  EXPECT_EQ(rightX(), 0.0F);
  EXPECT_EQ(sounds("acM"), 1);
  // The left section's timed closing was scheduled before: it still closes.
  seconds(1.5F);
  EXPECT_FALSE(swipes_->solac);
  EXPECT_EQ(leftX(), 0.0F);
  EXPECT_EQ(sounds("kapaM"), 1);

  swipes_->setEnabled(true);
  // Enabling it again is enough; no new scene is needed.
  EXPECT_EQ(swipe(Swipe::kRight), std::vector<Swipe>{Swipe::kRight});
}

}  // namespace
