/*
 * Runs the game through scripts with the advert network forced offline and checks the answers to
 * the script's queries, and that an unknown --ads value ends the run with exit code 2.
 */
#include <gtest/gtest.h>

#include "tests/e2e/script_runner.h"

namespace {

using testing_support::ScriptRunner;

TEST(AdsFlag, OfflineShowsTheRepairOfferUnavailableAndConsentIsAnsweredOnce) {
  ScriptRunner game("ads-offline");
  const ScriptRunner::Result r = game.run(
      "setpref baslangic int 0\n"
      "active ConsentDisplay\n"  // 0
      "seconds 3.2\n"
      "click DeclineConsent\n"
      "pref ShowPersonalizedAds\n"  // 1
      "click storeOpen\n"
      "seconds 0.5\n"
      "active rekYok\n",  // 2
      "--ads offline");
  ASSERT_EQ(r.code, 0) << game.errors();
  ASSERT_EQ(r.answers.size(), 3U);
  EXPECT_EQ(r.answers[0]["value"], true);
  EXPECT_EQ(r.answers[1]["value"], 0);
  EXPECT_EQ(r.answers[2]["value"], true) << "no network: the offer rests";

  // The same runner is used again, so the consent answer stored by the first run has to last into
  // this one.
  const ScriptRunner::Result again = game.run("active ConsentDisplay\n", "--ads offline");
  ASSERT_EQ(again.code, 0) << game.errors();
  EXPECT_EQ(again.answers.at(0)["value"], false) << "asked once";
}

TEST(AdsFlag, AnUnknownBehaviourIsRefused) {
  ScriptRunner game("ads-bad");
  EXPECT_EQ(game.run("state\n", "--ads sometimes").code, 2);
}

}  // namespace
