// The equipment shop of Panelgecis: front and side cutters for coins, a longer opening time of
// either side section for palms, and the restoration of the equipment at creation.

#include <array>
#include <string>
#include <string_view>

#include "controls/mobile_input.h"
#include "garage/cutter_wear.h"
#include "garage/panelgecis.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "session/saved_count.h"
#include "session/saved_keys.h"

namespace {

using platform::SceneObject;

// How long an opened side section stays out with the upgrade (seconds), and what its label
// shows then.
constexpr float kLongOpening = 2.3F;
// Written out by hand, so it has to change together with kLongOpening.
constexpr std::string_view kLongOpeningText = "2.3";

// A cutter pair on sale: its keys, the two cutters on the car, the flag the contacts read (the
// session's Coin.kiricilar or Coin.sidekir), the wear marks and the item's buy button and owned
// mark.
struct CutterItem {
  std::string_view ownedKey;
  std::string_view wearKey;
  // Pointers to members let one table row serve whichever Panelgecis instance applies it with
  // `this->*`.
  SceneObject* Panelgecis::*right;
  SceneObject* Panelgecis::*left;
  bool GameSession::CoinPart::*fitted;
  // Order matters: the two charge marks first, then the two used marks, as marksOf copies them by
  // position into Marks.
  std::array<SceneObject * Panelgecis::*, 4> marks;
  SceneObject* Panelgecis::*buy;
  SceneObject* Panelgecis::*onay;
};

// The position is the argument of buyCutters: 0 is the front pair, 1 the side pair.
const std::array<CutterItem, 2> kCutters = {{
    {keys::kFrontCutters,
     keys::kFrontCutterUses,
     &Panelgecis::sagfrontCut,
     &Panelgecis::solfrontCut,
     &GameSession::CoinPart::kiricilar,
     {&Panelgecis::fc1, &Panelgecis::fc2, &Panelgecis::fck1, &Panelgecis::fck2},
     &Panelgecis::buy1,
     &Panelgecis::onay1},
    {keys::kSideCutters,
     keys::kSideCutterUses,
     &Panelgecis::sagsideCut,
     &Panelgecis::solsideCut,
     &GameSession::CoinPart::sidekir,
     {&Panelgecis::sc1, &Panelgecis::sc2, &Panelgecis::sck1, &Panelgecis::sck2},
     &Panelgecis::buy2,
     &Panelgecis::onay2},
}};

// A longer opening time on sale: its key, the swipe controller's time, the label and the
// item's buy button and owned mark.
struct OpeningItem {
  std::string_view ownedKey;
  // Returns a reference, so assigning to the call's result changes the time the swipe controller
  // uses.
  float& (*seconds)(platform::Engine&);
  platform::Label* Panelgecis::*label;
  SceneObject* Panelgecis::*buy;
  SceneObject* Panelgecis::*onay;
};

// The position is the argument of buyOpeningTime: 0 is the right side, 1 the left.
const std::array<OpeningItem, 2> kOpenings = {{
    {keys::kLongRightOpening, &MobileInput::rightTime, &Panelgecis::rightT, &Panelgecis::buy3,
     &Panelgecis::onay3},
    {keys::kLongLeftOpening, &MobileInput::leftTime, &Panelgecis::leftT, &Panelgecis::buy4,
     &Panelgecis::onay4},
}};

void playOn(SceneObject* object, std::string_view clip) {
  if (auto* player = object->getComponent<platform::Animator>()) {
    player->play(clip);
  }
}

cutter_wear::Marks marksOf(const Panelgecis& shop, const CutterItem& item) {
  return {shop.*item.marks[0], shop.*item.marks[1], shop.*item.marks[2], shop.*item.marks[3]};
}

// Exactly one of the two shows. The purchase methods test the balance and not ownership, so hiding
// the buy button is what keeps an owned item from being paid for twice.
void showOwned(Panelgecis& shop, SceneObject* Panelgecis::*buy, SceneObject* Panelgecis::*onay,
               bool owned) {
  (shop.*buy)->setActive(!owned);
  (shop.*onay)->setActive(owned);
}

}  // namespace

// Rebuilds the car's equipment from the saved keys alone: cutter objects, contact flags, wear
// marks, opening times and their labels. Unowned items are reset explicitly too, so values left in
// the session by earlier play do not survive.
void Panelgecis::donanimKontrol() {
  const platform::PreferenceStore& prefs = engine().prefs();
  for (const CutterItem& item : kCutters) {
    const bool owned = prefs.getInt(item.ownedKey) == 1;
    (this->*item.right)->setActive(owned);
    (this->*item.left)->setActive(owned);
    gameSession(engine()).coin.*item.fitted = owned;
    // An owned pair has met no obstacle (2 charges) or one (1 charge). The second cut clears the
    // owned key, so a wear count of 2 comes with owned false and gives 0.
    const int chargesLeft = !owned ? 0 : prefs.getInt(item.wearKey) == 0 ? 2 : 1;
    cutter_wear::show(marksOf(*this, item), chargesLeft);
  }
  for (const OpeningItem& item : kOpenings) {
    const bool owned = prefs.getInt(item.ownedKey) == 1;
    item.seconds(engine()) =
        owned ? kLongOpening : GameSession::MobileInputPart::kNormalOpenSeconds;
    (this->*item.label)->setText(std::string(owned ? kLongOpeningText : kNormalOpeningText));
  }
}

// Ownership is read again at each opening because countCut can take a pair away during a run; its
// buy button then has to come back.
void Panelgecis::mekanAc() {
  const platform::PreferenceStore& prefs = engine().prefs();
  for (const CutterItem& item : kCutters) {
    showOwned(*this, item.buy, item.onay, prefs.getInt(item.ownedKey) == 1);
  }
  for (const OpeningItem& item : kOpenings) {
    showOwned(*this, item.buy, item.onay, prefs.getInt(item.ownedKey) == 1);
  }
  mekanBt->setText(std::to_string(prefs.getInt(keys::kCoins)));
  mekanPm->setText(std::to_string(prefs.getInt(keys::kPalms)));
  mekanikEnvanter->setActive(true);
  shop->setActive(false);
  playOn(mekanPanel, "mekanbasanim");
}

void Panelgecis::mekanKapa() {
  mekanikEnvanter->setActive(false);
  shop->setActive(true);
  // Purchases update only the shop's own balance label, so the menu's coin label is refreshed on
  // the way out.
  anamenubt->setText(std::to_string(engine().prefs().getInt(keys::kCoins)));
}

// `pair` indexes kCutters unchecked and must be 0 or 1. A balance equal to the price is enough; a
// smaller one plays the refusal animation and changes nothing.
void Panelgecis::buyCutters(std::size_t pair) {
  const CutterItem& item = kCutters[pair];
  platform::PreferenceStore& prefs = engine().prefs();
  if (prefs.getInt(keys::kCoins) < kCutterPrice) {
    playOn(mBt, "meknobuy");
    return;
  }
  prefs.setInt(item.ownedKey, 1);
  (this->*item.right)->setActive(true);
  (this->*item.left)->setActive(true);
  // Saving the key is not enough for the current session: the contacts read this flag, which
  // otherwise follows the key only in donanimKontrol.
  gameSession(engine()).coin.*item.fitted = true;
  mekanBt->setText(std::to_string(saved_count::add(prefs, keys::kCoins, -kCutterPrice)));
  showOwned(*this, item.buy, item.onay, true);
  // A worn-out pair leaves a count of 2 or more behind. Without this reset the new pair's first
  // cut would make it 3, and countCut would remove the pair at once.
  prefs.setInt(item.wearKey, 0);
  cutter_wear::show(marksOf(*this, item), 2);
}

// Works like buyCutters but is paid in palms, and `side` indexes kOpenings. There is no wear count
// to reset, as the upgrade does not wear out.
void Panelgecis::buyOpeningTime(std::size_t side) {
  const OpeningItem& item = kOpenings[side];
  platform::PreferenceStore& prefs = engine().prefs();
  if (prefs.getInt(keys::kPalms) < kOpeningTimePrice) {
    playOn(mPm, "meknobuy");
    return;
  }
  prefs.setInt(item.ownedKey, 1);
  item.seconds(engine()) = kLongOpening;
  (this->*item.label)->setText(std::string(kLongOpeningText));
  // add returns the new balance, so the label shows the amount just saved.
  mekanPm->setText(std::to_string(saved_count::add(prefs, keys::kPalms, -kOpeningTimePrice)));
  showOwned(*this, item.buy, item.onay, true);
}

void Panelgecis::frontCutterBuy() { buyCutters(0); }
void Panelgecis::sideCutterBuy() { buyCutters(1); }
void Panelgecis::rightOpentimeBuy() { buyOpeningTime(0); }
void Panelgecis::leftOpentimeBuy() { buyOpeningTime(1); }
