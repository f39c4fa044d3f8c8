/*
 * Checks the garage equipment from purchase to wear: two cutter pairs and two longer opening
 * times. The fixture drives the game through its buttons and run controls, and the tests read the
 * results from saved values, labels, visible objects and flags. Saved values are set before
 * openGame, which puts the equipment back on the car from them; a run then uses it up. Most wear
 * tests hand contacts straight to the components, while one lets the moving car meet a real
 * obstacle.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "contact/coin.h"
#include "controls/mobile_input.h"
#include "platform/physics/collider.h"
#include "session/saved_keys.h"
#include "tests/garage/garage_fixture.h"

namespace {

using platform::SceneObject;
using platform::Vec3;
using testing_support::GarageFixture;

// A cutter pair as the scene shows it: its trigger objects, cutters, marks, keys and flag.
struct Pair {
  const char* name;
  const char* trigger;
  const char* right;
  const char* left;
  const char* marks[4];  // charge, charge, used, used
  std::string_view owned;
  std::string_view wear;
  // An accessor rather than an address, because the flag is looked up through the engine of the
  // running test.
  bool& (*fitted)(platform::Engine&);
  // How long the cutters stay on the car after their second obstacle.
  float removalSeconds;
};

const Pair kFront{"front",
                  "frontRTrigger",
                  "frontR",
                  "frontL",
                  {"fc1", "fc2", "fck1", "fck2"},
                  keys::kFrontCutters,
                  keys::kFrontCutterUses,
                  &Coin::kiricilar,
                  0.1F};
const Pair kSide{"side",
                 "sideLTrigger",
                 "sideR",
                 "sideL",
                 {"sc1", "sc2", "sck1", "sck2"},
                 keys::kSideCutters,
                 keys::kSideCutterUses,
                 &Coin::sidekir,
                 0.2F};

class EquipmentTest : public GarageFixture {
 protected:
  // Which of a pair's four marks show, in the order charge, charge, used, used.
  std::vector<bool> marks(const Pair& pair) {
    std::vector<bool> shown;
    for (const char* name : pair.marks) {
      shown.push_back(object(name).activeSelf());
    }
    return shown;
  }
  bool fitted(const Pair& pair) {
    // Three things have to agree: both halves show and the game's own flag is set. A false result
    // can come from any one of them, so tests that need each part gone check them separately.
    return active(pair.right) && object(pair.left).activeSelf() && pair.fitted(engine());
  }
  // An obstacle's tagged collider as the track pools them, at `at` (world).
  platform::Collider& obstacle(Vec3 at, const char* tag = "engel") {
    SceneObject& root = engine().createObject("testObstacle");
    root.setPosition(at);
    SceneObject& block = engine().createObject("testBlock", &root);
    // The tag is what the cutters go by: with the default the contact counts as an obstacle, with
    // another one it must be ignored.
    block.setTag(tag);
    block.setLocalPosition({0.0F, 0.4F, 0.0F});
    engine().createObject("testPalmSpot", &root).setLocalPosition({0.0F, 1.0F, 0.0F});
    return block.addComponent<platform::BoxCollider>(Vec3{0.6F, 0.8F, 0.6F});
  }
  // Hands an obstacle to the components on the pair's trigger object, as the physics would.
  void hit(const Pair& pair, const char* tag = "engel") {
    platform::Collider& other = obstacle({40.0F, 0.0F, 0.0F}, tag);
    // Calling the components directly bypasses the engine's own dispatch, so the contact arrives
    // even when the pair is hidden. Ignoring it then is up to the components.
    for (const auto& component : object(pair.trigger).components()) {
      component->onTriggerEnter(other);
    }
  }
};

const std::vector<bool> kTwoCharges{true, true, false, false};
// Each charge mark has a used mark two places further on, and exactly one of the two shows. The
// second charge goes first: index 1 turns off and index 3 on.
const std::vector<bool> kOneCharge{true, false, false, true};
const std::vector<bool> kNoCharge{false, false, true, true};

TEST_F(EquipmentTest, PurchasesNeedExactlyTheirPriceAndAreRefusedJustBelow) {
  balances(0);
  openGame();
  press("shopOpen");
  press("mekanAc");
  EXPECT_TRUE(playing("mekanPanel", "mekanbasanim"));
  struct Item {
    const char* button;
    const char* buy;
    const char* onay;
    std::string_view owned;
    std::string_view balance;
    int price;
    const char* refusal;
    const char* balanceLabel;
  };
  const Item items[] = {
      {"frontCutterBuy", "buy1", "onay1", keys::kFrontCutters, keys::kCoins, 300, "mBt", "mekanBt"},
      {"sideCutterBuy", "buy2", "onay2", keys::kSideCutters, keys::kCoins, 300, "mBt", "mekanBt"},
      {"rightOpentimeBuy", "buy3", "onay3", keys::kLongRightOpening, keys::kPalms, 2, "mPm",
       "mekanPm"},
      {"leftOpentimeBuy", "buy4", "onay4", keys::kLongLeftOpening, keys::kPalms, 2, "mPm",
       "mekanPm"},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.button);
    frames(30);  // the previous refusal's shake has ended
    // One below the price, 299 of 300 or 1 of 2, catches a comparison that is off by one. The
    // value is written straight to the saved data, so the purchase has to read it at the press.
    prefs().setInt(item.balance, item.price - 1);
    press(item.button);
    EXPECT_TRUE(playing(item.refusal, "meknobuy"));
    // A refusal must leave no trace: no ownership key, the balance untouched and the buy button
    // still there.
    EXPECT_FALSE(prefs().hasKey(item.owned));
    EXPECT_EQ(prefs().getInt(item.balance), item.price - 1);
    EXPECT_TRUE(active(item.buy));

    prefs().setInt(item.balance, item.price);
    press(item.button);
    // Exactly the price is enough and leaves 0.
    EXPECT_EQ(prefs().getInt(item.balance), 0);
    EXPECT_EQ(prefs().getInt(item.owned), 1);
    EXPECT_EQ(text(item.balanceLabel), "0");
    EXPECT_FALSE(active(item.buy));
    EXPECT_TRUE(active(item.onay));
  }
  for (const Pair* pair : {&kFront, &kSide}) {
    EXPECT_TRUE(fitted(*pair)) << pair->name;
    EXPECT_EQ(marks(*pair), kTwoCharges) << pair->name;
    // The fallback of -1 tells a missing key from a stored 0, so this proves that buying writes
    // the wear count.
    EXPECT_EQ(prefs().getInt(pair->wear, -1), 0) << pair->name;
  }
  EXPECT_EQ(MobileInput::rightTime(engine()), 2.3F);
  EXPECT_EQ(MobileInput::leftTime(engine()), 2.3F);
  EXPECT_EQ(text("rightT"), "2.3");
  EXPECT_EQ(text("leftT"), "2.3");
  press("mekanKapa");
  EXPECT_TRUE(active("shop"));
  // The main menu has its own balance label, which must follow what was spent in the garage.
  EXPECT_EQ(text("anamenubt"), "0");
}

TEST_F(EquipmentTest, TheMenuPutsTheSavedEquipmentBackOnTheCar) {
  struct Case {
    int owned;
    int wear;
    std::vector<bool> marks;
  };
  // The last case is a worn-out pair: no longer owned, but its wear of 2 still decides which marks
  // show.
  for (const Case& c : {Case{1, 0, kTwoCharges}, Case{1, 1, kOneCharge}, Case{0, 2, kNoCharge}}) {
    SCOPED_TRACE(testing::Message() << "owned " << c.owned << " wear " << c.wear);
    balances(0);
    prefs().setInt(keys::kFrontCutters, c.owned);
    prefs().setInt(keys::kFrontCutterUses, c.wear);
    // The side pair always gets the opposite ownership, so code that read the other pair's key
    // would fail in each case.
    prefs().setInt(keys::kSideCutters, 1 - c.owned);
    openGame();
    EXPECT_EQ(marks(kFront), c.marks);
    EXPECT_EQ(fitted(kFront), c.owned == 1);
    EXPECT_EQ(fitted(kSide), c.owned == 0);
    press("shopOpen");
    press("mekanAc");
    EXPECT_EQ(active("onay1"), c.owned == 1);
    EXPECT_EQ(active("buy1"), c.owned == 0);
    EXPECT_EQ(active("onay2"), c.owned == 0);
  }
}

TEST_F(EquipmentTest, ACutterPairWearsOutOverTwoObstaclesAndLeavesAfterItsDelay) {
  for (const Pair* pair : {&kFront, &kSide}) {
    SCOPED_TRACE(pair->name);
    balances(0);
    prefs().setInt(pair->owned, 1);
    openGame();
    // Bought in an earlier version of the store: no wear key yet.
    ASSERT_FALSE(prefs().hasKey(pair->wear));
    hit(*pair, "coin1");
    EXPECT_FALSE(prefs().hasKey(pair->wear)) << "only obstacles wear the cutters";
    hit(*pair);
    EXPECT_EQ(prefs().getInt(pair->wear), 1);
    EXPECT_EQ(marks(*pair), kOneCharge);

    hit(*pair);
    EXPECT_EQ(prefs().getInt(pair->wear), 2);
    // Ownership ends with the second obstacle at once, while the cutters themselves remain for the
    // removal delay.
    EXPECT_EQ(prefs().getInt(pair->owned), 0);
    EXPECT_EQ(marks(*pair), kNoCharge);
    hit(*pair);
    EXPECT_EQ(prefs().getInt(pair->wear), 3) << "met within the delay: still counted";
    // The two waits bracket the delay by 0.03 s on either side: 0.07 s and 0.13 s for the front
    // pair, 0.17 s and 0.23 s for the side pair.
    seconds(pair->removalSeconds - 0.03F);
    EXPECT_TRUE(fitted(*pair)) << "still cutting until the delay is over";
    seconds(0.06F);
    EXPECT_FALSE(object(pair->right).activeSelf());
    EXPECT_FALSE(object(pair->left).activeSelf());
    EXPECT_FALSE(pair->fitted(engine()));

    hit(*pair);
    EXPECT_EQ(prefs().getInt(pair->wear), 3) << "a hidden pair counts nothing";
  }
}

TEST_F(EquipmentTest, TheLastChargeOfACutterPairIsCarriedIntoTheNextRun) {
  balances(0);
  prefs().setInt(keys::kFrontCutters, 1);
  prefs().setInt(keys::kFrontCutterUses, 0);
  openGame();
  run().tapToplay();
  hit(kFront);
  run().restart();
  // A frame has to pass after the restart before the restored equipment is checked.
  frames(1);
  EXPECT_TRUE(fitted(kFront));
  EXPECT_EQ(marks(kFront), kOneCharge);
  // The second obstacle overall, though the first of this run: the count carried over from the
  // saved value makes it the last. The 0.2 s that follow exceed the front pair's 0.1 s delay.
  hit(kFront);
  seconds(0.2F);
  EXPECT_FALSE(fitted(kFront));
  EXPECT_EQ(prefs().getInt(keys::kFrontCutters), 0);
}

TEST_F(EquipmentTest, FittedCuttersMeetAnObstacleInTheirLaneBeforeAnySolidPartDoes) {
  for (const Pair* pair : {&kFront, &kSide}) {
    SCOPED_TRACE(pair->name);
    balances(0);
    // Only the pair under test is owned, so the other one cannot take the contact in its place.
    prefs().setInt(keys::kFrontCutters, pair == &kFront ? 1 : 0);
    prefs().setInt(keys::kSideCutters, pair == &kSide ? 1 : 0);
    prefs().setInt(pair->wear, 0);
    openGame();
    run().tapToplay();
    seconds(1.0F);
    // The inner right lane, which the closed right section covers.
    obstacle(object("car").position() + Vec3{0.9F, -0.62F, 10.0F});
    seconds(4.0F);
    // Exactly 1: passing through one obstacle must not be counted twice, which would use up the
    // pair.
    EXPECT_EQ(prefs().getInt(pair->wear), 1);
    EXPECT_TRUE(object("car").activeSelf()) << "cut, not crashed";
  }
}

TEST_F(EquipmentTest, ALongerOpeningTimeLastsExactlyTheNextRun) {
  // Two palms, the price of a single opening time.
  balances(0, 2);
  openGame();
  EXPECT_EQ(MobileInput::rightTime(engine()), 1.3F);
  press("shopOpen");
  press("mekanAc");
  press("rightOpentimeBuy");
  EXPECT_EQ(MobileInput::rightTime(engine()), 2.3F);
  EXPECT_EQ(MobileInput::leftTime(engine()), 1.3F);
  run().tapToplay();
  // Starting the run spends the saved upgrade, but the time in force stays. The restart reads the
  // saved value again, finds 0 and falls back to 1.3.
  EXPECT_EQ(prefs().getInt(keys::kLongRightOpening), 0);
  EXPECT_EQ(MobileInput::rightTime(engine()), 2.3F) << "this run keeps it";
  run().restart();
  frames(1);
  EXPECT_EQ(MobileInput::rightTime(engine()), 1.3F) << "the next run does not";
  EXPECT_EQ(text("rightT"), "1.3");
}

TEST_F(EquipmentTest, AnUpgradeBoughtBeforeTheGameWasClosedReachesTheNextRun) {
  balances(0);
  // Set directly, with no purchase in this session, so the longer time can come from nothing but
  // the saved value.
  prefs().setInt(keys::kLongLeftOpening, 1);
  openGame();  // a fresh start of the application: every component is created anew
  EXPECT_EQ(MobileInput::leftTime(engine()), 2.3F);
  EXPECT_EQ(MobileInput::rightTime(engine()), 1.3F);
  EXPECT_EQ(text("leftT"), "2.3");
  run().tapToplay();
  // Starting the run must not shorten the time it is about to use.
  EXPECT_EQ(MobileInput::leftTime(engine()), 2.3F);
}

}  // namespace
