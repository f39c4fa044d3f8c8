/*
 * Plays the real game without a display and follows advert offers from the press to the payout:
 * the video continue after a crash, the store's repair kit, the free coins and what happens
 * offline. Game opens the scenes as the application does; the tests set preferences and network,
 * click buttons by name, let time pass and read the preferences and visible objects back. How the
 * advert network answers is fixed by the fill given at construction. Preferences that the scene
 * reads as it starts have to be set before openGame(), which stands for a new start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "ads/admob_manager.h"
#include "ads/reklamrp.h"
#include "app/game_setup.h"
#include "contact/carpma.h"
#include "core/toplu_scr.h"
#include "endrun/yandin.h"
#include "platform/ads/advertising.h"
#include "platform/engine.h"
#include "platform/system/system_services.h"
#include "platform/ui/widgets.h"
#include "scenes/ads_prefab.h"
#include "session/saved_keys.h"
#include "session/scene_names.h"
#include "session/tuning.h"

namespace {

using platform::AdFill;

constexpr float kFrame = 1.0F / 60.0F;

// The real game, headless, started the way the application starts it: the advert manager
// first, then "SampleScene", with the advert network answering as `fill` says.
class Game {
 public:
  explicit Game(AdFill fill) : engine_(config()) {
    app::addServices(engine_, app::Presentation::kHeadless, fill);
    // Stored before the first scene opens: with the consent already answered, the manager has no
    // reason to put its card over the screens under test.
    prefs().setInt(keys::kFirstRunDue, 0);
    prefs().setInt(keys::kPersonalizedAds, 0);
    engine_.openScene("boot", scenes::buildAdManager);
    openGame();
  }

  static platform::EngineConfig config() {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }
  void openGame() { engine_.openScene(scene_names::kGame); }
  void seconds(float s) {
    for (long i = 0; i < std::lround(s / kFrame); ++i) {
      engine_.tick(kFrame);
    }
  }
  platform::SceneObject& object(const std::string& name) {
    platform::SceneObject* found = engine_.findObject(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  bool active(const std::string& name) { return object(name).activeInHierarchy(); }
  // Clicks the button `name` as a press on it would.
  bool click(const std::string& name) {
    return object(name).getComponent<platform::Button>()->click();
  }
  platform::Button& button(const std::string& name) {
    return *object(name).getComponent<platform::Button>();
  }
  bool advertShowing() { return engine_.subsystem<platform::Advertising>()->overlay().showing(); }
  // Lets the advert on screen play to its end, or not, then closes it.
  void watch(bool toTheEnd) {
    // A failed ASSERT ends only this helper, not the test that called it.
    ASSERT_TRUE(advertShowing());
    // 5.1 s has to outlast the advert and 1.0 s has to fall short of it; the two pick the paid and
    // the unpaid ending.
    seconds(toTheEnd ? 5.1F : 1.0F);
    ASSERT_TRUE(click("adClose"));
    // Handlers run on the frame after their event, so the payout needs a moment to land.
    seconds(0.1F);
  }
  // The car hits something: the crash panel's continues are offered 2.2 s later.
  void crash() {
    Carpma::instans(engine_)->parcalan();
    seconds(2.4F);
  }
  // Replaces the answer that the chosen fill gave the network at construction.
  void setNetwork(bool reachable) {
    engine_.subsystem<platform::SystemServices>()->network().setOverride(reachable);
  }
  [[nodiscard]] bool logged(const std::string& line) {
    // Matches whole lines over the whole log, so an earlier occurrence counts as well.
    return std::ranges::find(engine_.log().lines(), line) != engine_.log().lines().end();
  }
  platform::PreferenceStore& prefs() { return engine_.prefs(); }
  platform::Engine& engine() { return engine_; }

 private:
  platform::Engine engine_;
};

TEST(VideoContinue, AWatchedVideoContinuesOnceAndLeavesTheKitsAsTheyWere) {
  Game game(AdFill::kFill);
  game.prefs().setInt(keys::kRepairKits, 3);
  game.seconds(2.0F);  // the scene asked for the video; it has loaded
  EXPECT_TRUE(game.logged("HandleRewardBasedVideoLoaded event received"));

  game.crash();
  ASSERT_TRUE(game.active("rekbtn"));
  ASSERT_TRUE(game.click("rekbtn"));
  EXPECT_FALSE(Yandin::a(game.engine())) << "the countdown waits for the video";
  EXPECT_TRUE(game.active("loadPanel"));
  game.seconds(0.1F);
  game.watch(true);
  // One kit is earned and one spent, so 3 + 1 - 1 stays 3; the second check 1.2 s later catches a
  // payout or a cost that comes late.
  EXPECT_EQ(game.prefs().getInt(keys::kRepairKits), 3) << "the kit is paid as the repair spends it";
  EXPECT_EQ(game.prefs().getInt(keys::kVideoContinueUsed), 1);
  EXPECT_FALSE(game.active("loadPanel"));
  game.seconds(1.2F);
  EXPECT_EQ(game.prefs().getInt(keys::kRepairKits), 3);

  const char* lines[] = {"HandleRewardBasedVideoOpened event received",
                         "HandleRewardBasedVideoStarted event received",
                         "HandleRewardBasedVideoRewarded event received",
                         "HandleRewardBasedVideoClosed event received"};
  for (const char* line : lines) {
    EXPECT_TRUE(game.logged(line)) << line;
  }

  game.seconds(4.0F);  // the car drives on
  // With the one video continue used, the second crash offers rp2btn in place of the other two.
  game.crash();
  EXPECT_TRUE(game.active("rp2btn"));
  EXPECT_FALSE(game.active("rpbtn"));
  EXPECT_FALSE(game.active("rekbtn"));
}

TEST(VideoContinue, AVideoClosedEarlyPaysNothingAndTheCountdownGoesOn) {
  Game game(AdFill::kFill);
  game.prefs().setInt(keys::kRepairKits, 3);
  game.seconds(2.0F);
  game.crash();
  ASSERT_TRUE(game.click("rekbtn"));
  game.seconds(0.1F);
  game.watch(false);
  EXPECT_TRUE(Yandin::a(game.engine()));
  EXPECT_FALSE(game.active("loadPanel"));
  EXPECT_EQ(game.prefs().getInt(keys::kRepairKits), 3);
  EXPECT_EQ(game.prefs().getInt(keys::kVideoContinueUsed), 0);
  EXPECT_FALSE(AdmobManager::instance(game.engine())->a);
  game.seconds(5.0F);
  EXPECT_TRUE(game.active("yandiPanel")) << "the countdown ran out";
}

TEST(RepairKitOffer, PaysOneKitThenRestsForSevenStartsWithNetwork) {
  Game game(AdFill::kFill);
  game.setNetwork(true);
  game.prefs().setInt(keys::kRepairKits, 2);
  // Opened again so that the scene starts with the forced network and the two kits in place.
  game.openGame();
  EXPECT_TRUE(game.button("rekBtnn").interactable()) << "never paid: open";
  EXPECT_FALSE(game.active("rekYok"));
  ASSERT_TRUE(game.click("storeOpen"));
  game.seconds(0.5F);

  // Skipped first, watched second: 2 + 0 + 1 gives the 3 kits checked below, which a paid skip
  // would turn into 4.
  for (const bool toTheEnd : {false, true}) {
    SCOPED_TRACE(toTheEnd ? "watched" : "skipped");
    ASSERT_TRUE(game.click("rekBtnn"));
    ASSERT_TRUE(game.click("rekBtnn"));  // a double tap
    EXPECT_FALSE(game.active("rekBadge"));
    game.seconds(2.0F);  // 0.8 s, then the wait for a ready video
    game.watch(toTheEnd);
  }
  game.seconds(2.0F);
  EXPECT_FALSE(game.advertShowing()) << "one video per press";
  EXPECT_EQ(game.prefs().getInt(keys::kRepairKits), 3) << "only the watched one paid";
  EXPECT_EQ(game.object("strRp").getComponent<platform::Label>()->text(), "3");
  EXPECT_TRUE(game.active("rp"));
  EXPECT_EQ(game.prefs().getInt(keys::kRepairVideoRest), 1);
  EXPECT_FALSE(game.button("rekBtnn").interactable());
  EXPECT_TRUE(game.active("rekYok"));

  game.setNetwork(false);
  game.openGame();
  EXPECT_EQ(game.prefs().getInt(keys::kRepairVideoRest), 1) << "no network: not counted";
  EXPECT_FALSE(game.button("rekBtnn").interactable());
  game.setNetwork(true);
  // The payout left the count at 1 and each start with network adds one: the seven starts here
  // take it from 2 to 8 with the offer still closed.
  for (int start = 2; start <= 8; ++start) {
    game.openGame();
    EXPECT_EQ(game.prefs().getInt(keys::kRepairVideoRest), start);
    EXPECT_FALSE(game.button("rekBtnn").interactable()) << "start " << start;
  }
  // The count is already 8, so this start opens the offer and leaves the count alone.
  game.openGame();
  EXPECT_TRUE(game.button("rekBtnn").interactable()) << "open at the eighth start";
  // activeSelf reads the object's own switch, whatever state its parents are in; the store has not
  // been opened since this start.
  EXPECT_TRUE(game.object("watcTxt").activeSelf());
  EXPECT_FALSE(game.object("rekYok").activeSelf());
  EXPECT_EQ(game.prefs().getInt(keys::kRepairVideoRest), 8);
}

TEST(RepairKitOffer, AVideoAskedForInTheStoreNeverOpensOverARun) {
  Game game(AdFill::kFill);
  game.setNetwork(true);
  game.openGame();
  ASSERT_TRUE(game.click("storeOpen"));
  game.seconds(0.5F);
  ASSERT_TRUE(game.click("rekBtnn"));
  game.seconds(2.0F);
  game.watch(false);  // skipped: the next video takes a while to load
  ASSERT_TRUE(game.click("rekBtnn"));
  // 0.9 s is past the 0.8 s delay after the press, so the run begins in the middle of the wait.
  game.seconds(0.9F);  // waiting for that video
  ASSERT_TRUE(game.click("storeClose"));
  ASSERT_TRUE(game.click("tapPlaybtn"));
  game.seconds(3.0F);
  EXPECT_FALSE(game.advertShowing()) << "the run's start ended the wait";
  EXPECT_TRUE(game.button("rekBtnn").interactable()) << "the offer stands for later";
  EXPECT_TRUE(game.object("rekBadge").activeSelf());
}

TEST(RepairKitOffer, AWaitForAVideoEndsWithTheNoVideoNotice) {
  Game game(AdFill::kNoFill);
  game.setNetwork(true);
  game.openGame();
  ASSERT_TRUE(game.click("storeOpen"));
  game.seconds(0.5F);
  ASSERT_TRUE(game.click("rekBtnn"));
  // Stops 0.5 s before the wait ends, counted from the press with its 0.8 s delay; the further 1.0
  // s below ends 0.5 s after it.
  game.seconds(0.8F + tuning::kVideoWaitSeconds - 0.5F);
  EXPECT_FALSE(game.active("noTxt")) << "still waiting";
  game.seconds(1.0F);
  EXPECT_TRUE(game.active("noTxt"));
  EXPECT_TRUE(game.button("rekBtnn").interactable()) << "a later press may try again";
  EXPECT_TRUE(game.active("rekBadge"));
  EXPECT_FALSE(game.advertShowing());
}

TEST(FreeCoinOffer, AWatchedVideoAddsExactlyFiftyAndRestsTheOffer) {
  Game game(AdFill::kFill);
  game.prefs().setInt(keys::kCoins, 7);
  // A value other than 0, so that the reset to 0 after the payout can be seen.
  game.prefs().setInt(keys::kFreeCoinRest, 3);
  auto& run = *game.engine().findComponent<TopluScr>();
  EXPECT_FALSE(game.object("freeText").activeSelf());

  for (const bool toTheEnd : {false, true}) {
    SCOPED_TRACE(toTheEnd ? "watched" : "skipped");
    run.freeCoin();
    run.freeCoin();      // a double tap
    game.seconds(1.6F);  // the video loads
    game.watch(toTheEnd);
  }
  game.seconds(2.0F);
  EXPECT_FALSE(game.advertShowing()) << "one video per press";
  EXPECT_EQ(game.prefs().getInt(keys::kCoins), 57);
  EXPECT_EQ(game.prefs().getInt(keys::kFreeCoinRest), 0);
  EXPECT_FALSE(run.freeBtn->interactable());
  EXPECT_TRUE(game.object("freeText").activeSelf());
}

TEST(Network, TheAdvertNetworkDecidesWhetherTheGameFindsANetwork) {
  struct Case {
    AdFill fill;
    bool reachable;
  };
  // A network that has no advert to give is still a network, so kNoFill counts as reachable and
  // only kOffline does not.
  for (const Case c :
       {Case{AdFill::kFill, true}, Case{AdFill::kNoFill, true}, Case{AdFill::kOffline, false}}) {
    SCOPED_TRACE(static_cast<int>(c.fill));
    Game game(c.fill);
    const auto& network = game.engine().subsystem<platform::SystemServices>()->network();
    EXPECT_EQ(network.forcedValue(), c.reachable) << "whatever the host's interfaces say";
    EXPECT_EQ(game.engine().findComponent<TopluScr>()->NetVarmi(), c.reachable);
    EXPECT_EQ(game.button("rekBtnn").interactable(), c.reachable);
  }
}

TEST(VideoPayouts, ABalanceNearItsLimitStopsThere) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    std::string_view key;
    int before;
    int after;
  };
  // With 50 coins or one kit added, the sums would be 40 past the limit, exactly on it, one past
  // it and exactly on it; the stored value has to stop at the limit instead of overflowing.
  const Case cases[] = {
      {"free coins pass the limit", keys::kCoins, kMax - 10, kMax},
      {"free coins reach the limit", keys::kCoins, kMax - 50, kMax},
      {"a store kit on a full count", keys::kRepairKits, kMax, kMax},
      {"a store kit reaching the limit", keys::kRepairKits, kMax - 1, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game(AdFill::kFill);
    game.setNetwork(true);
    // Written after the scene has opened, so the payout has to add to the stored balance and not
    // to one read at the start.
    game.prefs().setInt(c.key, c.before);
    if (c.key == keys::kCoins) {
      game.engine().findComponent<TopluScr>()->freeCoin();
      game.seconds(1.6F);
    } else {
      ASSERT_TRUE(game.click("storeOpen"));
      game.seconds(0.5F);
      ASSERT_TRUE(game.click("rekBtnn"));
      game.seconds(2.0F);
    }
    game.watch(true);
    EXPECT_EQ(game.prefs().getInt(c.key), c.after);
  }
}

TEST(Offline, EveryAdvertFallsBackAndNothingIsPaid) {
  Game game(AdFill::kOffline);
  game.prefs().setInt(keys::kRepairKits, 1);
  game.prefs().setInt(keys::kRepairVideoRest, 3);
  game.prefs().setInt(keys::kCoins, 7);
  // Starts the scene again with the rest at 3, which a start with network would raise to 4.
  game.openGame();
  game.seconds(2.0F);
  EXPECT_TRUE(
      game.logged("HandleRewardBasedVideoFailedToLoad event received with message: Network error"));

  // The repair-kit offer shows that there is no network and does not count its rest.
  EXPECT_FALSE(game.button("rekBtnn").interactable());
  EXPECT_TRUE(game.object("rekYok").activeSelf());
  EXPECT_EQ(game.prefs().getInt(keys::kRepairVideoRest), 3);

  // The free-coin offer waits for a video that never comes.
  game.engine().findComponent<TopluScr>()->freeCoin();
  // 1.6 s is enough when videos fill, so 3.0 s without an advert shows that the wait brought none.
  game.seconds(3.0F);
  EXPECT_FALSE(game.advertShowing());

  // The video continue lets the countdown run, and the results screen shows no advert.
  game.crash();
  // The button accepts the press even offline, and the waiting panel must be down at once, with no
  // frame in between.
  ASSERT_TRUE(game.click("rekbtn"));
  EXPECT_TRUE(Yandin::a(game.engine()));
  EXPECT_FALSE(game.active("loadPanel"));
  game.seconds(5.2F);
  EXPECT_TRUE(game.active("yandiPanel"));
  EXPECT_FALSE(game.advertShowing());
  EXPECT_EQ(game.prefs().getInt(keys::kRepairKits), 1);
  EXPECT_EQ(game.prefs().getInt(keys::kCoins), 7);
}

}  // namespace
