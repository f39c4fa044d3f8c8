/*
 * Plays the game twice through scripts to show that purchases outlive a restart. The first run
 * sets up the store, buys paint and an upgrade and then ends; the second sets nothing and only
 * looks at what was kept. Both go through the same ScriptRunner, and its answers come back in the
 * order of the script's queries.
 */
#include <gtest/gtest.h>

#include "tests/e2e/script_runner.h"

namespace {

using testing_support::ScriptRunner;

// Past the loading screen and onto the game scene's main menu.
constexpr const char* kToTheMenu = "seconds 3.5\n";

TEST(GaragePersistence, BoughtPaintAndAnUnusedUpgradeOutliveARestartOfTheGame) {
  ScriptRunner game("garage-persistence");
  // The setpref commands come before the wait for the menu, so the scene finds those values when
  // it loads. Clicks give no answer, so the closing "pref bt" is the only entry in answers.
  const ScriptRunner::Result bought =
      game.run(std::string("setpref baslangic int 0\nsetpref bt int 1000\nsetpref pm int 2\n"
                           "setpref rp int 0\n") +
               kToTheMenu +
               "click DeclineConsent\n"  // the first launch asks about adverts along the bottom
               "click shopOpen\nclick colorAc\nclick donanimBtn\nclick body\nclick gold\n"
               "click colorBuy\nclick colorKapa\nclick mekanAc\nclick rightOpentimeBuy\n"
               "pref bt\n");  // 0
  ASSERT_EQ(bought.code, 0) << game.errors();
  ASSERT_EQ(bought.answers.size(), 1U);
  // The 1000 coins less the 800 for gold on the body leave 200.
  EXPECT_EQ(bought.answers[0]["value"], 200);

  const ScriptRunner::Result later =
      game.run(std::string(kToTheMenu) +
               "pref bbs\n"        // 0
               "text anamenubt\n"  // 1
               "text rightT\n"     // 2
               "click shopOpen\nclick colorAc\nclick donanimBtn\nclick body\nclick gold\n"
               "active alindiImage\n"  // 3
               "active satinalBtn\n"   // 4
               "pref bt\n");           // 5
  ASSERT_EQ(later.code, 0) << game.errors();
  // The size is asserted before the entries are read, since the checks below index up to 5.
  ASSERT_EQ(later.answers.size(), 6U);
  EXPECT_EQ(later.answers[0]["value"], "Gold");
  EXPECT_EQ(later.answers[1]["value"], "200");
  EXPECT_EQ(later.answers[2]["value"], "2.3");
  EXPECT_EQ(later.answers[3]["value"], true) << "gold is owned for the body";
  EXPECT_EQ(later.answers[4]["value"], false);
  EXPECT_EQ(later.answers[5]["value"], 200) << "applying owned paint costs nothing";
}

}  // namespace
