#include <gtest/gtest.h>

#include <cmath>

#include "tests/e2e/script_runner.h"

namespace {

using testing_support::ScriptRunner;

// Menu, tap, drive with no swipes into the first obstacle, the countdown, the results, and a
// fresh run: the saved keys must match what the run earned.
TEST(CompleteRun, CrashCountdownResultsAndTheBooks) {
  ScriptRunner game("complete-run");
  const ScriptRunner::Result r = game.run(
      "setpref baslangic int 0\n"
      "click AcceptConsent\n"
      "setpref top int 250\n"
      "setpref bestscr int 5\n"
      "seconds 3.2\n"
      "click tapPlaybtn\n"
      "seconds 30\n"
      "state\n"                                              // 0: crashed, books closed
      "active yandiPanel\n"                                  // 1
      "text timee\n"                                         // 2: the countdown ran out
      "pref bt\npref top\npref cp\npref bestscr\npref ds\n"  // 3..7
      "click restart2\n"
      "frames 2\n"
      "state\n",  // 8: a new run at once
      "--ads nofill");
  ASSERT_EQ(r.code, 0) << game.errors();
  ASSERT_EQ(r.answers.size(), 9U) << game.errors();
  const nlohmann::json& crashed = r.answers[0]["value"];
  const int coins = crashed["coins"].get<int>();
  EXPECT_GT(coins, 0) << "the run picked up coins on its way";
  EXPECT_FALSE(crashed["scoring"].get<bool>());
  EXPECT_EQ(r.answers[1]["value"], true);
  EXPECT_EQ(r.answers[2]["value"], "0");
  EXPECT_EQ(r.answers[3]["value"], coins);
  EXPECT_EQ(r.answers[4]["value"], 250 + coins);
  EXPECT_EQ(r.answers[5]["value"], (250 + coins) / 100);
  EXPECT_EQ(r.answers[6]["value"], static_cast<int>(crashed["score"].get<double>()));
  EXPECT_NEAR(r.answers[7]["value"].get<double>(), crashed["distance"].get<double>(), 1e-6);
  EXPECT_EQ(r.answers[8]["value"]["panels"], nlohmann::json::parse(R"(["oyuniciMenu"])"));
  EXPECT_EQ(r.answers[8]["value"]["coins"], 0);
}

}  // namespace
