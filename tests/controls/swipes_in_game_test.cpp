/*
 * Checks the swipe controller inside the whole game: when a run enables it, how far the car's
 * sections really slide, and that pausing makes no swipe. Preferences are set before openGame(),
 * which starts the game with them. drag() then feeds a finger gesture through the input subsystem,
 * running two frames after each event, and the tests read the controller on direc, the sections' x
 * and the sounds of mp5. The last test plays the same kind of swipe through a text script and
 * reads the sections from its state answers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "controls/mobile_input.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/ui/ui_rect.h"
#include "session/saved_keys.h"
#include "tests/e2e/script_runner.h"
#include "tests/run/game_fixture.h"

namespace {

using platform::InputEvent;
using platform::Vec2;
using testing_support::GameFixture;

class SwipesInGameTest : public GameFixture {
 protected:
  MobileInput& swipes() { return *object("direc").getComponent<MobileInput>(); }
  float x(const char* section) { return object(section).localPosition().x; }

  // A finger drag of `delta` from the screen centre, a frame per event, then the release.
  void drag(Vec2 delta) {
    platform::Input& input = *engine().subsystem<platform::Input>();
    const Vec2 from = input.screen().centre();
    input.feed(InputEvent::fingerDown(1, from));
    frames(2);
    input.feed(InputEvent::fingerMotion(1, from + delta));
    frames(2);
    input.feed(InputEvent::fingerUp(1, from + delta));
    frames(2);
  }
};

struct LaunchCase {
  const char* name;
  // Empty leaves the preference unset, which must act like 1: the swipes stay off after the tap.
  // Only 0 lets a run from the menu enable them.
  std::optional<int> firstRunDue;  // "baslangic"; none on a first launch
  int startAtOnce;                 // "basla"
  bool enabledAfterTap;
};

// GoogleTest finds this by argument type and prints the case's name in failures in place of its
// raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class SwipesAtRunStartTest : public SwipesInGameTest,
                             public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(SwipesAtRunStartTest, TheRunControllerEnablesTheSwipesOnlyForANormalRun) {
  const LaunchCase& c = GetParam();
  if (c.firstRunDue) {
    prefs().setInt(keys::kFirstRunDue, *c.firstRunDue);
  }
  prefs().setInt(keys::kStartRunAtOnce, c.startAtOnce);
  openGame();
  frames(1);
  // With startAtOnce set the run begins without the menu, so there is nothing to tap and the
  // swipes must be on after the first frame.
  if (c.startAtOnce == 0) {
    EXPECT_FALSE(swipes().enabled()) << "on the main menu";
    run().tapToplay();
  }
  EXPECT_EQ(swipes().enabled(), c.enabledAfterTap);
  // geciciEngel is active in exactly the cases where the swipes stay off.
  EXPECT_EQ(active("geciciEngel"), !c.enabledAfterTap);
}

INSTANTIATE_TEST_SUITE_P(Launches, SwipesAtRunStartTest,
                         ::testing::Values(LaunchCase{"FirstLaunch", std::nullopt, 0, false},
                                           LaunchCase{"TutorialDue", 1, 0, false},
                                           LaunchCase{"TutorialDone", 0, 0, true},
                                           LaunchCase{"RestartIntoARun", 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipesInGameTest, TheCarsSectionsSlidePastTheOpenMarkAndCloseToExactlyZero) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  swipes().setEnabled(true);  // on the main menu, so the car stands still
  const platform::AudioSource& mp5 = *object("mp5").getComponent<platform::AudioSource>();

  drag({0.0F, 300.0F});
  EXPECT_EQ(mp5.lastOneShotName(), "acM");
  seconds(0.4F);
  EXPECT_GE(static_cast<double>(x("aracSag")), 0.737);
  EXPECT_LE(static_cast<double>(x("aracSol")), -0.737);

  // Counted just before the down swipe, so the two extra shots are its own, one for each closing
  // section.
  const int shots = mp5.oneShotCount();
  drag({0.0F, -300.0F});
  EXPECT_EQ(mp5.oneShotCount(), shots + 2);
  EXPECT_EQ(mp5.lastOneShotName(), "kapaM");
  seconds(0.4F);
  EXPECT_EQ(x("aracSag"), 0.0F);
  EXPECT_EQ(x("aracSol"), 0.0F);

  // The timed closing ends at exactly 0 too, so the next side swipe opens again.
  drag({-300.0F, 0.0F});
  // Outlasts the 1.3 s opening and the slide back. Zero is compared exactly because a side swipe
  // opens a section only from exactly 0; a tiny remainder would block the next one.
  seconds(1.8F);
  EXPECT_EQ(x("aracSol"), 0.0F);
  drag({-300.0F, 0.0F});
  seconds(0.4F);
  EXPECT_EQ(x("aracSol"), -0.9F);
}

// The press on pause comes from the mouse and the press on resume from a finger. If the mouse's
// start point survived the pause, the way from one button to the other could count as a swipe and
// close the open section.
TEST_F(SwipesInGameTest, PausedWithTheMouseAndResumedWithAFingerNoSwipeIsMade) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  run().tapToplay();
  seconds(2.0F);
  drag({400.0F, 0.0F});
  seconds(0.3F);
  ASSERT_TRUE(swipes().sagac);

  platform::Input& input = *engine().subsystem<platform::Input>();
  const auto centreOf = [&](const char* name) {
    return object(name).getComponent<platform::UiRect>()->screenRect(input.screen()).centre();
  };
  const Vec2 pause = centreOf("pauseBtn");
  input.feed(InputEvent::mouseDown(0, pause));
  frames(1);
  input.feed(InputEvent::mouseUp(0, pause));
  frames(1);
  ASSERT_TRUE(active("oyuniciAyar"));
  // Looked up after the panel is known to be active, so the position is that of the button as
  // shown.
  const Vec2 resume = centreOf("oyunResume");
  input.feed(InputEvent::fingerDown(1, resume));
  frames(1);
  input.feed(InputEvent::fingerUp(1, resume));
  frames(3);
  ASSERT_FALSE(active("oyuniciAyar"));
  EXPECT_TRUE(swipes().sagac) << "the open section stays out: no swipe down from the pause";
  EXPECT_GE(x("aracSag"), 0.737F);
}

// The controller sets both times to 1.3 s when it is created, so the longer time has to be applied
// after that. The left side keeps 1.3 s, as its own preference is not set.
TEST_F(SwipesInGameTest, ALongerOpeningBoughtForTheRunOutlivesTheControllersReset) {
  prefs().setInt(keys::kFirstRunDue, 0);
  prefs().setInt(keys::kLongRightOpening, 1);
  openGame();
  EXPECT_EQ(MobileInput::rightTime(engine()), 2.3F);
  EXPECT_EQ(MobileInput::leftTime(engine()), 1.3F);
}

// The three states straddle the 1.3 s opening: out at 0.4 s and 1.2 s, back at 0 by 1.6 s.
TEST(SwipesHeadless, ALeftSwipeOpensTheLeftSectionWhichClosesByItself) {
  testing_support::ScriptRunner game("controls-swipe");
  const testing_support::ScriptRunner::Result r = game.run(
      "setpref baslangic int 0\n"
      "click DeclineConsent\n"
      "seconds 3.5\n"
      "click tapPlaybtn\n"
      "seconds 1.5\n"
      "swipe left\n"
      "seconds 0.3\n"
      "state\n"  // 0.4 s after the swipe: out
      "seconds 0.8\n"
      "state\n"  // 1.2 s: still out
      "seconds 0.4\n"
      "state\n");  // 1.6 s: closed again
  // Both assertions stop the test before the answers are indexed, so a script that failed or
  // stopped early reports its errors instead.
  ASSERT_EQ(r.code, 0) << game.errors();
  ASSERT_EQ(r.answers.size(), 3U);
  const auto sections = [&](std::size_t i) { return r.answers[i]["value"]["sections"]; };
  EXPECT_EQ(sections(0)["aracSol"], -0.9) << sections(0);
  EXPECT_EQ(sections(0)["aracSag"], 0.0);
  EXPECT_EQ(sections(1)["aracSol"], -0.9) << sections(1);
  EXPECT_EQ(sections(2)["aracSol"], 0.0) << sections(2);
}

}  // namespace
