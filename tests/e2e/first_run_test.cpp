/*
 * Plays two scripted sessions through the game executable and checks the answers it prints: one
 * from the loading screen through the guide, the delayed start and a pause, and one that restarts,
 * returns to the menu and ends on a restart. Commands such as click and seconds print nothing, so
 * the numbers in the script's comments are the indexes passed to `at`; another query in mid-script
 * would shift those after it.
 */
#include <gtest/gtest.h>

#include "tests/e2e/script_runner.h"

namespace {

using testing_support::ScriptRunner;

// The answer lines a script printed, by position.
const nlohmann::json& at(const ScriptRunner::Result& r, std::size_t i) {
  // Static because `at` returns a reference, which must outlive the call; this null JSON value is
  // handed out for an index past the last answer.
  static const nlohmann::json missing;
  return i < r.answers.size() ? r.answers[i] : missing;
}

TEST(FirstRun, LoadingScreenGuideAndTheTimedStartOfARun) {
  ScriptRunner game("first-run");
  const ScriptRunner::Result r = game.run(
      "state\n"  // 0: the loading screen
      "seconds 1\n"
      "active loadSlider\n"  // 1
      "seconds 2.1\n"
      "click DeclineConsent\n"
      "state\n"           // 2: the game scene has replaced it
      "active women1\n"   // 3
      "pref baslangic\n"  // 4
      "click next1\nclick next2\nclick next3\nclick next4\nclick finish\n"
      "active geciciPanel\n"  // 5
      "click tapPlaybtn\n"
      "seconds 0.9\n"
      "state\n"  // 6: not yet driving
      "seconds 0.2\n"
      "state\n"  // 7: speed step 11, not yet scoring
      "seconds 0.2\n"
      "state\n"  // 8: scoring
      "seconds 3\n"
      "click pauseBtn\n"
      "state\n"  // 9: paused
      "seconds 1\n"
      "state\n"  // 10: nothing moved
      "click oyunResume\n"
      "seconds 1\n"
      "state\n");  // 11: moving again
  ASSERT_EQ(r.code, 0) << game.errors();
  EXPECT_EQ(at(r, 0)["value"]["scene"], "Loading");
  EXPECT_EQ(at(r, 1)["value"], true);
  EXPECT_EQ(at(r, 2)["value"]["scene"], "SampleScene");
  EXPECT_EQ(at(r, 2)["value"]["panels"], nlohmann::json::parse(R"(["anaMenu","geciciPanel"])"));
  EXPECT_EQ(at(r, 3)["value"], true);
  EXPECT_EQ(at(r, 4)["value"], 1);
  EXPECT_EQ(at(r, 5)["value"], false);
  // The tap lies 0.9 s back here, 1.1 s at answer 7 and 1.3 s at answer 8, so the speed step must
  // come between the first two and scoring between the last two.
  EXPECT_EQ(at(r, 6)["value"]["speedStep"], 0.0);
  EXPECT_EQ(at(r, 7)["value"]["speedStep"], 11.0);
  EXPECT_EQ(at(r, 7)["value"]["scoring"], false);
  EXPECT_EQ(at(r, 8)["value"]["scoring"], true);
  EXPECT_EQ(at(r, 9)["value"]["timeScale"], 0.0);
  EXPECT_EQ(at(r, 10)["value"]["score"], at(r, 9)["value"]["score"]);
  EXPECT_EQ(at(r, 10)["value"]["car"], at(r, 9)["value"]["car"]);
  EXPECT_GT(at(r, 11)["value"]["car"][2].get<double>(), at(r, 10)["value"]["car"][2].get<double>());
}

TEST(FirstRun, RestartDrivesAtOnceMainMenuReturnsAndQuittingForgetsTheRestart) {
  ScriptRunner game("restart");
  const ScriptRunner::Result r = game.run(
      "setpref baslangic int 0\n"
      "click DeclineConsent\n"
      "seconds 3.2\n"
      "click tapPlaybtn\n"
      "seconds 3\n"
      "click pauseBtn\n"
      "click restart\n"
      "state\n"       // 0: a new run at once, score from 0
      "pref basla\n"  // 1
      "seconds 2\n"
      "click pauseBtn\n"
      "click mainMneu\n"
      "state\n"  // 2: the menu
      "click tapPlaybtn\n"
      "seconds 1\n"
      "click pauseBtn\n"
      "click restart\n");
  ASSERT_EQ(r.code, 0) << game.errors();
  EXPECT_EQ(at(r, 0)["value"]["panels"], nlohmann::json::parse(R"(["oyuniciMenu"])"));
  EXPECT_LT(at(r, 0)["value"]["score"].get<double>(), 0.5);
  EXPECT_EQ(at(r, 1)["value"], 0);
  EXPECT_EQ(at(r, 2)["value"]["panels"], nlohmann::json::parse(R"(["anaMenu"])"));

  // The script ended right after a restart; quitting must still leave the menu for next time.
  const ScriptRunner::Result after = game.run("pref basla\n");
  // The same runner means the same store file, so this second process reads what the first left on
  // quitting.
  EXPECT_EQ(at(after, 0)["value"], 0);
}

}  // namespace
