#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/colour.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "session/game_session.h"

namespace platform {
class Animator;
class Button;
class Label;
class Material;
class SceneObject;
}  // namespace platform

// The main menu's garage: the balances on the menu, the store, settings and shop panels, the
// paint shop (twelve colours for six parts of the car, bought with coins) and the equipment
// shop (cutters for coins, a longer side-opening time for palms). At creation it writes the
// first-run balances, then puts the saved paint and equipment back on the car.
class Panelgecis : public platform::Component {
 public:
  // Panels and screens.
  platform::SceneObject* store = nullptr;
  platform::SceneObject* setting = nullptr;
  platform::SceneObject* shop = nullptr;
  platform::SceneObject* colorEnvanter = nullptr;
  platform::SceneObject* mekanikEnvanter = nullptr;
  platform::SceneObject* satinalBtn = nullptr;
  platform::SceneObject* alindiImage = nullptr;
  platform::SceneObject* anamenu = nullptr;
  platform::SceneObject* donanimView = nullptr;
  platform::SceneObject* colorBt = nullptr;
  // The three panels' animation players, taken at creation.
  platform::Animator* animstr = nullptr;
  platform::Animator* animset = nullptr;
  platform::Animator* animshop = nullptr;
  // True while the paint shop's part list is open.
  bool donanimAc = false;
  platform::Label* donanimTxt = nullptr;
  platform::Label* fiyatTxt = nullptr;
  platform::Label* anamenubt = nullptr;
  platform::Label* anamenupm = nullptr;
  platform::Label* colorbt = nullptr;
  platform::Label* anamenurp = nullptr;
  platform::Label* anamenuds = nullptr;
  platform::Label* anamenucp = nullptr;
  platform::Label* anamenubest = nullptr;
  // The materials of the six paintable parts.
  std::shared_ptr<platform::Material> cylenderMat;
  std::shared_ptr<platform::Material> bodyMat;
  std::shared_ptr<platform::Material> rimMat;
  std::shared_ptr<platform::Material> fronMat;
  std::shared_ptr<platform::Material> rearMat;
  std::shared_ptr<platform::Material> exhertMat;
  // The menu camera and the six preview cameras of the paint shop.
  platform::SceneObject* anaKamera = nullptr;
  platform::SceneObject* ckamera = nullptr;
  platform::SceneObject* bkamera = nullptr;
  platform::SceneObject* rkamera = nullptr;
  platform::SceneObject* ekamera = nullptr;
  platform::SceneObject* fkamera = nullptr;
  platform::SceneObject* skamera = nullptr;
  // Base colours, then the twelve paint colours; parsed at creation.
  platform::Colour orginalC;
  platform::Colour orginalB;
  platform::Colour orginalR;
  platform::Colour orginalE;
  platform::Colour yel;
  platform::Colour oran;
  platform::Colour pin;
  platform::Colour grenn;
  platform::Colour bron;
  platform::Colour puple;
  platform::Colour clayy;
  platform::Colour golld;
  platform::Colour skye;
  platform::Colour magete;
  platform::Colour cofe;
  platform::Colour hotpnk;
  // The store panel's balances.
  platform::Label* strRp = nullptr;
  platform::Label* strPm = nullptr;
  platform::Label* strBt = nullptr;
  // The repair-kit offer's button, nudged again when the paint shop closes.
  platform::SceneObject* rekBtn = nullptr;
  // A coin label refreshed when the shop panel closes.
  platform::Label* bttxt = nullptr;
  // Equipment shop.
  platform::SceneObject* mekanPanel = nullptr;
  platform::SceneObject* sagsideCut = nullptr;
  platform::SceneObject* solsideCut = nullptr;
  platform::SceneObject* solfrontCut = nullptr;
  platform::SceneObject* sagfrontCut = nullptr;
  platform::Label* mekanBt = nullptr;
  platform::Label* mekanPm = nullptr;
  platform::Label* rightT = nullptr;
  platform::Label* leftT = nullptr;
  platform::SceneObject* buy1 = nullptr;
  platform::SceneObject* buy2 = nullptr;
  platform::SceneObject* buy3 = nullptr;
  platform::SceneObject* buy4 = nullptr;
  platform::SceneObject* onay1 = nullptr;
  platform::SceneObject* onay2 = nullptr;
  platform::SceneObject* onay3 = nullptr;
  platform::SceneObject* onay4 = nullptr;
  platform::SceneObject* mBt = nullptr;
  platform::SceneObject* mPm = nullptr;
  // Cutter wear marks: charges left (fc1, fc2) and used (fck1, fck2); sc* for the side pair.
  platform::SceneObject* fc1 = nullptr;
  platform::SceneObject* fc2 = nullptr;
  platform::SceneObject* fck1 = nullptr;
  platform::SceneObject* fck2 = nullptr;
  platform::SceneObject* sc1 = nullptr;
  platform::SceneObject* sc2 = nullptr;
  platform::SceneObject* sck1 = nullptr;
  platform::SceneObject* sck2 = nullptr;
  // The paint on offer: its price, the part's ownership prefix, the colour's name and the
  // part's saved colour key.
  std::int32_t fiyat = 0;
  std::string all;
  std::string b;
  std::string c;
  // The paint shop's buttons for the two cutter parts.
  platform::Button* frontBtn = nullptr;
  platform::Button* sideBtn = nullptr;

  // The component created first, for as long as it exists.
  static platform::Ref<Panelgecis>& pinstance(platform::Engine& engine) {
    return gameSession(engine).panelgecis.pinstance;
  }

  // Claims the instance, shows or resets the balances, restores paint and equipment.
  void awake() override;
  // Puts the saved paint back on the car.
  void onApplicationQuit() override;

  // Main-menu panels. A closing keeps its panel up for the closing clip and hides it 1.1 s later.

  // Opens the store panel with its balances.
  void storeOpen();
  // Closes the store panel and refreshes the menu's coins, palms and repair kits.
  void storeClose();
  // Hides the store panel (the delayed call of storeClose).
  void closestr();
  // Opens the settings panel.
  void setOpen();
  // Closes the settings panel.
  void setClose();
  // Hides the settings panel (the delayed call of setClose).
  void closeset();
  // Opens the shop panel, the way into both shops.
  void shopOpen();
  // Closes the shop panel, refreshing bttxt and the menu's palms, and shows the menu.
  void shopClose();
  // Hides the shop panel (the delayed call of shopClose).
  void closeshop();
  // Quits the application.
  void quitAp();

  // Paint shop.

  // Opens the paint shop: the preview camera replaces the menu camera and the menu.
  void colorAc();
  // Shows the paint-shop screen in place of the shop panel, without any refresh.
  void colorEnopen();
  // Closes the paint shop, undoing a preview, and gives the view back to the menu camera.
  void colorKapa();
  // Opens or closes the part list.
  void donanimBtn();
  // Selects a part (its preview camera and label) and closes the part list.
  void cylender();
  void body();
  void rim();
  void frontcut();
  void sidecut();
  void exhert();
  // Offers a colour: its price, then a preview or, when owned, the colour applied.
  void yellow();
  void orange();
  void pink();
  void green();
  void brown();
  void purple();
  void clay();
  void gold();
  void sky();
  void magenta();
  void coffee();
  void hotpink();
  // Previews `renk` (named `renkk`) on the selected part, or applies it when owned.
  void renkClick(const platform::Colour& renk, const std::string& renkk);
  // Buys the colour on offer for the part it was offered for, if the coins reach its price.
  void colorBuy();
  // Gives `mat` the paint colour named `y` when `d` and the name is known, else `orginal`.
  void quitColorAll(bool d, std::string_view y, platform::Material& mat,
                    const platform::Colour& orginal);
  // Puts the saved paint (or the base colour) back on all six materials.
  void colorDogrula();

  // Equipment shop.

  // Puts the saved cutters, their wear marks and the side-opening times back (at creation).
  void donanimKontrol();
  // Opens the equipment shop with each item's buy button or owned mark.
  void mekanAc();
  // Closes the equipment shop and refreshes the menu's coins.
  void mekanKapa();
  // The equipment shop's prices: a cutter pair in coins, a longer opening time in palms.
  static constexpr int kCutterPrice = 300;
  static constexpr int kOpeningTimePrice = 2;
  // What the opening-time labels show without the upgrade.
  static constexpr std::string_view kNormalOpeningText = "1.3";

  // Buys the front / side cutters for kCutterPrice coins.
  void frontCutterBuy();
  void sideCutterBuy();
  // Buys the longer right / left opening time (2.3 s for the next run) for kOpeningTimePrice
  // palms.
  void rightOpentimeBuy();
  void leftOpentimeBuy();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "Panelgecis"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  // Parses the sixteen colours from their codes.
  void parseColours();
  // Selects the paint part at `part` (its row in the part table).
  void selectPart(std::size_t part);
  // Offers the colour at `colour` (its row in the colour table).
  void offerColour(std::size_t colour);
  // Buys a cutter pair (0 front, 1 side) for coins.
  void buyCutters(std::size_t pair);
  // Buys the longer opening time of one side (0 right, 1 left) for palms.
  void buyOpeningTime(std::size_t side);
};
