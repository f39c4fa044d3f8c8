/*
 * Checks how the main menu shows saved progress, how its panels open and close, and how the garage
 * object is replaced on a scene reload. The tests write the saved keys first and open the game
 * afterwards, because the scene reads them as it loads. From then on buttons are clicked by name,
 * and the outcome is read back from labels, active flags and the saved keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/saved_keys.h"
#include "tests/garage/garage_fixture.h"

namespace {

using testing_support::GarageFixture;

class MenuPanelsTest : public GarageFixture {
 protected:
  // The six menu labels: best score, coins, palms, repair kits, cups, best distance.
  std::vector<std::string> menuLabels() {
    Panelgecis& g = garage();
    return {g.anamenubest->text(), g.anamenubt->text(), g.anamenupm->text(),
            g.anamenurp->text(),   g.anamenucp->text(), g.anamenuds->text()};
  }
  void expectAllReset() {
    EXPECT_EQ(menuLabels(), std::vector<std::string>(6, "0"));
    for (std::string_view key :
         {keys::kCups, keys::kCoins, keys::kPalms, keys::kRepairKits, keys::kBestScore}) {
      // A stored zero and a missing key are told apart twice here: by hasKey and by the fallback
      // of -1, which a missing key would return.
      EXPECT_TRUE(prefs().hasKey(key)) << key;
      EXPECT_EQ(prefs().getInt(key, -1), 0) << key;
    }
    EXPECT_EQ(prefs().getFloat(keys::kBestDistance, -1.0F), 0.0F);
  }
};

TEST_F(MenuPanelsTest, AFreshInstallShowsZeroEverywhereAndWritesTheBalances) {
  openGame();
  expectAllReset();
  EXPECT_FALSE(prefs().hasKey(keys::kLifetimeCoins));
}

// Coins and palms are saved but kRepairKits is not, and that one gap is enough for the scene to
// zero the balances, the cups and both bests.
TEST_F(MenuPanelsTest, AStoreMissingTheRepairKitsIsAFirstRunThatResetsTheBests) {
  prefs().setInt(keys::kCoins, 900);
  prefs().setInt(keys::kPalms, 5);
  prefs().setInt(keys::kBestScore, 77);
  prefs().setInt(keys::kCups, 4);
  prefs().setFloat(keys::kBestDistance, 2.5F);
  prefs().setInt(keys::kLifetimeCoins, 450);
  openGame();
  expectAllReset();
  EXPECT_EQ(prefs().getInt(keys::kLifetimeCoins), 450) << "lifetime coins are not a balance";
}

TEST_F(MenuPanelsTest, SavedBalancesShowAsIntegersAndTheBestDistanceWithItsFraction) {
  balances(120, 3, 2);
  prefs().setInt(keys::kBestScore, 456);
  prefs().setInt(keys::kCups, 7);
  prefs().setFloat(keys::kBestDistance, 1.3F);
  openGame();
  EXPECT_EQ(menuLabels(), (std::vector<std::string>{"456", "120", "3", "2", "7", "1.3"}));
}

TEST_F(MenuPanelsTest, AClosedPanelHides1point1SecondsLaterEvenWhenReopenedMeanwhile) {
  balances(0);
  openGame();
  struct Case {
    const char* panel;
    const char* open;
    const char* close;
  };
  // For each panel the close comes at 0.5 s, the reopening at 1.0 s and the checks at 1.5 s and
  // 1.65 s, which is 1.0 s and 1.15 s after the close. The hide is due 1.1 s after the close and
  // reopening does not cancel it, so it falls between the two checks.
  for (const Case& c :
       {Case{"store", "storeOpen", "storeClose"}, Case{"setting", "setOpen", "setClose"},
        Case{"shop", "shopOpen", "shopClose"}}) {
    SCOPED_TRACE(c.panel);
    press(c.open);
    EXPECT_TRUE(active(c.panel));
    EXPECT_TRUE(playing(c.panel, "stracanim"));
    seconds(0.5F);
    press(c.close);
    EXPECT_TRUE(playing(c.panel, "strkapatanim"));
    seconds(0.5F);
    press(c.open);
    seconds(0.5F);
    EXPECT_TRUE(active(c.panel)) << "1.0 s after closing";
    seconds(0.15F);
    EXPECT_FALSE(active(c.panel)) << "the hide asked for by the closing still came";
  }
}

TEST_F(MenuPanelsTest, ClosingTheStoreRefreshesTheMenuAndClosingTheShopOnlyCoinsAndPalms) {
  balances(10, 1, 1);
  openGame();
  // The scene shows the shop's coin label on the menu; a label of its own tells them apart.
  auto& shopCoins = engine().createObject("shopCoins").addComponent<platform::Label>();
  garage().bttxt = &shopCoins;
  // The saved values change after the menu was filled in, so a label that still shows its old
  // number proves that the close did not refresh it.
  balances(20, 2, 3);

  press("shopOpen");
  press("shopClose");
  EXPECT_EQ(shopCoins.text(), "20");
  EXPECT_EQ(text("anamenupm"), "2");
  EXPECT_EQ(text("anamenubt"), "10");
  EXPECT_EQ(text("anamenurp"), "1");

  press("storeOpen");
  EXPECT_EQ(text("strBt"), "20");
  EXPECT_EQ(text("strPm"), "2");
  EXPECT_EQ(text("strRp"), "3");
  press("storeClose");
  EXPECT_EQ(text("anamenubt"), "20");
  EXPECT_EQ(text("anamenurp"), "3");
}

TEST_F(MenuPanelsTest, AReloadedSceneHandsTheInstanceToItsNewGarageAndQuitEndsTheGame) {
  balances(0);
  openGame();
  // Keeps a reference to the first garage; its exists() turns false once the reload has destroyed
  // that object.
  const platform::Ref<Panelgecis> first = Panelgecis::pinstance(engine());
  ASSERT_TRUE(first.exists());
  run().mainMneu();
  frames(1);
  EXPECT_FALSE(first.exists());
  ASSERT_TRUE(Panelgecis::pinstance(engine()).exists());
  // The instance has to be the garage found in the new scene, not merely one that is alive.
  EXPECT_EQ(Panelgecis::pinstance(engine()).get(), engine().findComponent<Panelgecis>());

  press("setOpen");
  press("quitAp");
  EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
