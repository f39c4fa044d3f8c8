/*
 * Runs the menu side of the garage: it shows the saved balances and opens and closes the store,
 * settings and shop panels. awake comes first, because it fetches the animation players that the
 * panel methods use. Opening activates a panel and plays its clip; closing plays another clip and
 * schedules a second method, by name, to hide the panel. The preference store is the shared source
 * for the labels, which are refreshed at set moments rather than whenever a balance changes.
 */
#include "garage/panelgecis.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "session/number_format.h"
#include "session/saved_keys.h"

namespace {

// Closing clips play for this long before their panel is hidden (seconds).
constexpr float kPanelHideSeconds = 1.1F;

// Gives the plain decimal digits, without grouping, for the balances that are stored as integers.
std::string savedInt(const platform::PreferenceStore& prefs, std::string_view key) {
  return std::to_string(prefs.getInt(key));
}

}  // namespace

void Panelgecis::awake() {
  // A later component takes the instance only if the earlier one no longer exists, so a live
  // holder is not replaced.
  if (!pinstance(engine()).exists()) {
    pinstance(engine()) = this;
  }

  platform::PreferenceStore& prefs = engine().prefs();
  // Only these three keys decide the branch. The best score, cups and best distance are not
  // tested, so losing one of those does not reset the balances.
  if (prefs.hasKey(keys::kCoins) && prefs.hasKey(keys::kPalms) && prefs.hasKey(keys::kRepairKits)) {
    anamenubt->setText(savedInt(prefs, keys::kCoins));
    anamenupm->setText(savedInt(prefs, keys::kPalms));
    anamenurp->setText(savedInt(prefs, keys::kRepairKits));
    anamenubest->setText(savedInt(prefs, keys::kBestScore));
    anamenucp->setText(savedInt(prefs, keys::kCups));
    // The distance is stored as a float, so it goes through the number formatter instead of
    // savedInt.
    anamenuds->setText(numbers::sevenDigits(prefs.getFloat(keys::kBestDistance),
                                            numbers::decimalSeparator(engine())));
  } else {
    // A first run, or a store missing any balance: every balance and best starts again.
    prefs.setInt(keys::kCups, 0);
    // Written as a float to match the getFloat above.
    prefs.setFloat(keys::kBestDistance, 0.0F);
    prefs.setInt(keys::kCoins, 0);
    prefs.setInt(keys::kPalms, 0);
    prefs.setInt(keys::kRepairKits, 0);
    prefs.setInt(keys::kBestScore, 0);
    for (platform::Label* label :
         {anamenubest, anamenubt, anamenupm, anamenurp, anamenucp, anamenuds}) {
      label->setText("0");
    }
  }

  // The order matters: colorDogrula paints with the fields that parseColours fills, so it would
  // use unparsed colours if it ran first.
  parseColours();
  colorDogrula();
  donanimKontrol();

  // No colour has been offered yet, so neither the owned mark nor the buy button is shown.
  // renkClick later switches on one of the two.
  alindiImage->setActive(false);
  satinalBtn->setActive(false);
  // Kept in step with donanimView, which is hidden below, so that the first donanimBtn call opens
  // the list.
  donanimAc = false;
  // The open and close methods call these players without a null check, so each of the three
  // panels needs an Animator on its own object.
  animstr = store->getComponent<platform::Animator>();
  animset = setting->getComponent<platform::Animator>();
  animshop = shop->getComponent<platform::Animator>();
  donanimView->setActive(false);
}

// Replaces a previewed but unbought colour with the saved one, or with the base colour if none is
// saved. It writes nothing to the store.
void Panelgecis::onApplicationQuit() { colorDogrula(); }

// The balances are read again at each opening, so the panel shows changes made since the last one.
void Panelgecis::storeOpen() {
  store->setActive(true);
  animstr->play("stracanim");
  const platform::PreferenceStore& prefs = engine().prefs();
  strRp->setText(savedInt(prefs, keys::kRepairKits));
  strPm->setText(savedInt(prefs, keys::kPalms));
  strBt->setText(savedInt(prefs, keys::kCoins));
}

void Panelgecis::storeClose() {
  animstr->play("strkapatanim");
  // The name must match an entry in operations(). The delay leaves the panel active while its
  // closing clip plays.
  invoke("closestr", kPanelHideSeconds);
  const platform::PreferenceStore& prefs = engine().prefs();
  // Picks up any change made to the saved balances while the store was open.
  anamenubt->setText(savedInt(prefs, keys::kCoins));
  anamenupm->setText(savedInt(prefs, keys::kPalms));
  anamenurp->setText(savedInt(prefs, keys::kRepairKits));
}

void Panelgecis::closestr() { store->setActive(false); }

void Panelgecis::setOpen() {
  setting->setActive(true);
  // The three panels use the same clip names, each on its own player, so one can play without
  // moving the others.
  animset->play("stracanim");
}

// No labels are refreshed here, unlike the closing of the store and the shop.
void Panelgecis::setClose() {
  animset->play("strkapatanim");
  invoke("closeset", kPanelHideSeconds);
}

void Panelgecis::closeset() { setting->setActive(false); }

void Panelgecis::shopOpen() {
  shop->setActive(true);
  animshop->play("stracanim");
}

// The menu comes back at once, while the shop panel is still playing its closing clip.
void Panelgecis::shopClose() {
  const platform::PreferenceStore& prefs = engine().prefs();
  bttxt->setText(savedInt(prefs, keys::kCoins));
  anamenupm->setText(savedInt(prefs, keys::kPalms));
  // colorAc hides the menu and colorKapa returns to the shop panel without showing it, so this is
  // the step that brings the menu back after painting.
  anamenu->setActive(true);
  animshop->play("strkapatanim");
  invoke("closeshop", kPanelHideSeconds);
}

void Panelgecis::closeshop() { shop->setActive(false); }

void Panelgecis::quitAp() { engine().requestQuit(); }

// Ties operation names to methods. The table is built on the first call and shared by every
// instance, since it holds member pointers and no object. The names closestr, closeset and
// closeshop are also used by the delayed calls above, so a change to one must be made in both
// places.
const platform::OperationTable& Panelgecis::operations() const {
  static const auto table = platform::operationsOf<Panelgecis>({
      {"storeOpen", &Panelgecis::storeOpen},
      {"storeClose", &Panelgecis::storeClose},
      {"closestr", &Panelgecis::closestr},
      {"setOpen", &Panelgecis::setOpen},
      {"setClose", &Panelgecis::setClose},
      {"closeset", &Panelgecis::closeset},
      {"shopOpen", &Panelgecis::shopOpen},
      {"shopClose", &Panelgecis::shopClose},
      {"closeshop", &Panelgecis::closeshop},
      {"quitAp", &Panelgecis::quitAp},
      {"colorAc", &Panelgecis::colorAc},
      {"colorEnopen", &Panelgecis::colorEnopen},
      {"colorKapa", &Panelgecis::colorKapa},
      {"donanimBtn", &Panelgecis::donanimBtn},
      {"cylender", &Panelgecis::cylender},
      {"body", &Panelgecis::body},
      {"rim", &Panelgecis::rim},
      {"frontcut", &Panelgecis::frontcut},
      {"sidecut", &Panelgecis::sidecut},
      {"exhert", &Panelgecis::exhert},
      {"yellow", &Panelgecis::yellow},
      {"orange", &Panelgecis::orange},
      {"pink", &Panelgecis::pink},
      {"green", &Panelgecis::green},
      {"brown", &Panelgecis::brown},
      {"purple", &Panelgecis::purple},
      {"clay", &Panelgecis::clay},
      {"gold", &Panelgecis::gold},
      {"sky", &Panelgecis::sky},
      {"magenta", &Panelgecis::magenta},
      {"coffee", &Panelgecis::coffee},
      {"hotpink", &Panelgecis::hotpink},
      {"colorBuy", &Panelgecis::colorBuy},
      {"colorDogrula", &Panelgecis::colorDogrula},
      {"donanimKontrol", &Panelgecis::donanimKontrol},
      {"mekanAc", &Panelgecis::mekanAc},
      {"mekanKapa", &Panelgecis::mekanKapa},
      {"frontCutterBuy", &Panelgecis::frontCutterBuy},
      {"sideCutterBuy", &Panelgecis::sideCutterBuy},
      {"rightOpentimeBuy", &Panelgecis::rightOpentimeBuy},
      {"leftOpentimeBuy", &Panelgecis::leftOpentimeBuy},
  });
  return table;
}

// Pairs each field's name with its value at the time of the call. The list is built afresh each
// time, so it reflects assignments such as those awake makes to the animation players.
std::vector<platform::WiredField> Panelgecis::requiredFields() const {
  return {
      {"store", store},
      {"setting", setting},
      {"shop", shop},
      {"colorEnvanter", colorEnvanter},
      {"mekanikEnvanter", mekanikEnvanter},
      {"satinalBtn", satinalBtn},
      {"alindiImage", alindiImage},
      {"anamenu", anamenu},
      {"donanimView", donanimView},
      {"colorBt", colorBt},
      {"animstr", animstr},
      {"animset", animset},
      {"animshop", animshop},
      {"donanimTxt", donanimTxt},
      {"fiyatTxt", fiyatTxt},
      {"anamenubt", anamenubt},
      {"anamenupm", anamenupm},
      {"colorbt", colorbt},
      {"anamenurp", anamenurp},
      {"anamenuds", anamenuds},
      {"anamenucp", anamenucp},
      {"anamenubest", anamenubest},
      {"anaKamera", anaKamera},
      {"ckamera", ckamera},
      {"bkamera", bkamera},
      {"rkamera", rkamera},
      {"ekamera", ekamera},
      {"fkamera", fkamera},
      {"skamera", skamera},
      {"strRp", strRp},
      {"strPm", strPm},
      {"strBt", strBt},
      {"rekBtn", rekBtn},
      {"bttxt", bttxt},
      {"mekanPanel", mekanPanel},
      {"sagsideCut", sagsideCut},
      {"solsideCut", solsideCut},
      {"solfrontCut", solfrontCut},
      {"sagfrontCut", sagfrontCut},
      {"mekanBt", mekanBt},
      {"mekanPm", mekanPm},
      {"rightT", rightT},
      {"leftT", leftT},
      {"buy1", buy1},
      {"buy2", buy2},
      {"buy3", buy3},
      {"buy4", buy4},
      {"onay1", onay1},
      {"onay2", onay2},
      {"onay3", onay3},
      {"onay4", onay4},
      {"mBt", mBt},
      {"mPm", mPm},
      {"fc1", fc1},
      {"fc2", fc2},
      {"fck1", fck1},
      {"fck2", fck2},
      {"sc1", sc1},
      {"sc2", sc2},
      {"sck1", sck1},
      {"sck2", sck2},
      {"frontBtn", frontBtn},
      {"sideBtn", sideBtn},
  };
}
