/*
 * Checks buying, owning, previewing and restoring car paint through the shop's own buttons. Saved
 * keys set the coins, the owned colours and the applied paint before the scene opens. A colour
 * button then changes the shared body material at once, as a preview, while buying or owning the
 * colour is what writes the applied paint. Leaving the shop puts the material back to the saved
 * paint, so the tests compare both the material and the store.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/colour.h"
#include "platform/graphics/material.h"
#include "session/saved_keys.h"
#include "tests/garage/garage_fixture.h"

namespace {

using platform::Colour;
using testing_support::GarageFixture;

// Dereferences the parse result unchecked, so the code must be a valid HTML colour.
Colour hex(const char* code) { return *platform::parseHtmlColour(code); }

const Colour kGold = hex("#FFD200");
const Colour kPink = hex("#FF7EC6");
const Colour kBodyBase = hex("#A4A4A4");

class PaintShopTest : public GarageFixture {
 protected:
  // Opens the paint shop from the menu with `part` (a part-list button) selected.
  void openOn(const char* part) {
    // The order matters: the shop panel leads to the paint view, whose part list has to be open
    // before a part can be picked.
    press("shopOpen");
    press("colorAc");
    press("donanimBtn");
    press(part);
  }
  const Colour& body() { return garage().bodyMat->colour(); }
};

TEST_F(PaintShopTest, GoldForTheBodyIsBoughtWithExactlyItsPriceAndRefusedOneCoinShort) {
  struct Case {
    int coins;
    // The price is 800, so 799 is one coin short and 800 leaves exactly 0. Both rounds share one
    // store, and the scene is opened again for each.
    bool bought;
  };
  // The refusal first: it must leave nothing behind for the purchase that follows.
  for (const Case c : {Case{799, false}, Case{800, true}}) {
    SCOPED_TRACE(c.coins);
    balances(c.coins);
    openGame();
    openOn("body");
    press("gold");
    EXPECT_EQ(text("fiyatTxt"), "800");
    EXPECT_EQ(body(), kGold) << "a colour on offer shows on the car";
    press("colorBuy");
    EXPECT_EQ(prefs().getInt(keys::kCoins), c.bought ? 0 : c.coins);
    EXPECT_EQ(prefs().hasKey("BodyGold"), c.bought);
    EXPECT_EQ(prefs().getString(keys::kPaintBody), c.bought ? "Gold" : "");
    EXPECT_EQ(playing("colorBt", "buyno"), !c.bought);
    EXPECT_EQ(active("alindiImage"), c.bought);
    if (c.bought) {
      EXPECT_EQ(prefs().getString("BodyGold"), "true");
      EXPECT_EQ(text("colorbt"), "0");
    }
    // Closing keeps the gold only if it was bought; a refused preview falls back to the base
    // colour.
    press("colorKapa");
    EXPECT_EQ(body(), c.bought ? kGold : kBodyBase);
  }
}

TEST_F(PaintShopTest, OwnershipBelongsToOnePartAndAnOwnedColourAppliesAtOnceForFree) {
  balances(2000);
  // Ownership is stored per part and colour, the part's name followed by the colour's, so this key
  // says nothing about the rim.
  prefs().setString("BodyGold", "true");
  openGame();
  openOn("rim");
  press("gold");
  EXPECT_TRUE(active("satinalBtn")) << "gold is owned for the body, not for the rim";
  EXPECT_FALSE(active("alindiImage"));

  press("donanimBtn");
  press("body");
  press("gold");
  EXPECT_FALSE(active("satinalBtn"));
  EXPECT_TRUE(active("alindiImage"));
  EXPECT_EQ(prefs().getString(keys::kPaintBody), "Gold");
  EXPECT_EQ(prefs().getInt(keys::kCoins), 2000);
}

TEST_F(PaintShopTest, APreviewIsUndoneOnClosingTheShopAndOnQuitting) {
  balances(0);
  prefs().setString(keys::kPaintBody, "Gold");
  openGame();
  EXPECT_EQ(body(), kGold) << "saved paint comes back with the scene";
  openOn("body");
  press("pink");
  EXPECT_EQ(body(), kPink);
  press("colorKapa");
  EXPECT_EQ(body(), kGold);
  EXPECT_TRUE(active("kamera"));
  EXPECT_FALSE(active("bkamera"));

  press("colorAc");  // back on the shop panel
  press("pink");
  // Shutting down with the pink preview still showing must also restore the saved gold.
  engine().shutdown();
  EXPECT_EQ(body(), kGold);
}

TEST_F(PaintShopTest, ASavedNameOutsideTheTwelveGivesTheBaseColour) {
  balances(0);
  // This differs from the valid "Gold" only in its first letter, so names are matched with regard
  // to case.
  prefs().setString(keys::kPaintBody, "gold");
  prefs().setString(keys::kPaintCylinder, "Puple");
  openGame();
  EXPECT_EQ(body(), kBodyBase);
  EXPECT_EQ(garage().cylenderMat->colour(), hex("#CA017C"));
  EXPECT_EQ(garage().exhertMat->colour(), hex("#000000"));
}

TEST_F(PaintShopTest, TheCutterPartsCanBeChosenOnlyWhileTheirCuttersAreOwned) {
  balances(0);
  // Only the side cutters are owned, which leaves the front button disabled while the side button
  // works. Picking the side part also switches the camera from ckamera to skamera and closes the
  // part list.
  prefs().setInt(keys::kSideCutters, 1);
  openGame();
  press("shopOpen");
  press("colorAc");
  EXPECT_TRUE(active("ckamera"));
  EXPECT_FALSE(active("kamera"));
  EXPECT_FALSE(active("anaMenu"));
  press("donanimBtn");
  EXPECT_TRUE(active("donanimView"));
  EXPECT_FALSE(object("frontBtn").getComponent<platform::Button>()->interactable());
  press("sideBtn");
  EXPECT_EQ(text("donanimTxt"), "Side Cutters");
  EXPECT_TRUE(active("skamera"));
  EXPECT_FALSE(active("ckamera"));
  EXPECT_FALSE(active("donanimView"));
  EXPECT_FALSE(garage().donanimAc);
}

}  // namespace
