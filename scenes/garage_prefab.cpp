/*
 * Builds the garage's screens and the cutters on the car, and ties both to one garage component.
 * The component is created first; the builders then make buttons that call its operations and
 * store in its fields the labels, marks and holders it works with. The cutters are made by a
 * separate call that has to come earlier, because buildGarage reads them from the car's parts. At
 * the end buildGarage joins the two sides by giving the cutters' wear counters the marks of the
 * equipment shop. Screens, preview cameras and cutters all start inactive.
 */
#include "scenes/garage_prefab.h"

#include <memory>
#include <string>
#include <string_view>

#include "contact/fronttr.h"
#include "contact/sidetr.h"
#include "garage/paint_catalogue.h"
#include "garage/panelgecis.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/graphics/camera.h"
#include "platform/physics/collider.h"
#include "scenes/car_prefab.h"
#include "scenes/menus.h"
#include "scenes/meshes.h"
#include "scenes/palette.h"
#include "scenes/ui_kit.h"
#include "session/tuning.h"

namespace scenes {
namespace {

using platform::SceneObject;
using platform::TextAlignment;
using platform::Vec2;
using platform::Vec3;
using ui_kit::Place;

// How long the panels take to slide in and out (well inside the 1.1 s before a closed panel
// is hidden) and how far the refusal shake moves a balance.
constexpr float kSlideSeconds = 0.35F;
// The first swing reaches 18 to each side, the second 0.6 of that, 10.8.
constexpr float kShake = 18.0F;

// ---- Clips ---------------------------------------------------------------------------------

// Slides the whole panel up from below the screen ("stracanim") or back down ("strkapatanim").
void addPanelClips(platform::Animator& animator) {
  // The two clips mirror each other over the same time, so the end of one is the start of the
  // other and a panel doesn't jump between them. The clip names are how they are picked for
  // playing, so a rename has to be made there too.
  auto in = std::make_shared<platform::AnimationClip>("stracanim");
  // A panel is as tall as the canvas, so starting one canvas height lower puts it completely below
  // the screen.
  in->addTrack("", platform::AnimatedProperty::kLocalPositionY,
               {{0.0F, -tuning::kCanvas.y, platform::Ease::kInOut}, {kSlideSeconds, 0.0F}});
  auto out = std::make_shared<platform::AnimationClip>("strkapatanim");
  out->addTrack("", platform::AnimatedProperty::kLocalPositionY,
                {{0.0F, 0.0F, platform::Ease::kInOut}, {kSlideSeconds, -tuning::kCanvas.y}});
  animator.addClip(in);
  animator.addClip(out);
}

// A short side-to-side shake: a balance that is too low for the purchase.
std::shared_ptr<platform::AnimationClip> shakeClip(const std::string& name) {
  // The first and last keys are both zero, so repeated refusals don't make the balance drift. The
  // swings get smaller on the way: -18, 18, -10.8, 10.8, then rest at 0.3 s.
  auto clip = std::make_shared<platform::AnimationClip>(name);
  clip->addTrack("", platform::AnimatedProperty::kLocalPositionX,
                 {{0.0F, 0.0F},
                  {0.06F, -kShake},
                  {0.12F, kShake},
                  {0.18F, -kShake * 0.6F},
                  {0.24F, kShake * 0.6F},
                  {0.3F, 0.0F}});
  return clip;
}

// The equipment screen grows into place.
std::shared_ptr<platform::AnimationClip> popClip(const std::string& name) {
  auto clip = std::make_shared<platform::AnimationClip>(name);
  // Both axes get identical keys, from 0.85 to full size in a quarter of a second, so the
  // proportions hold while it grows.
  for (auto axis :
       {platform::AnimatedProperty::kLocalScaleX, platform::AnimatedProperty::kLocalScaleY}) {
    clip->addTrack("", axis, {{0.0F, 0.85F, platform::Ease::kInOut}, {0.25F, 1.0F}});
  }
  return clip;
}

// ---- UI pieces -----------------------------------------------------------------------------

using Operation = void (Panelgecis::*)();

// A button named after the garage operation it calls.
platform::Button& opButton(platform::Engine& engine, std::string name, SceneObject* parent,
                           const Place& place, std::string caption, const ui_kit::ButtonLook& look,
                           Panelgecis& garage, Operation operation) {
  // The handler keeps a reference to the garage and a copy of the member pointer. The garage must
  // therefore outlive the button, and an operation has to take no arguments and return nothing to
  // fit.
  return ui_kit::button(engine, std::move(name), parent, place, std::move(caption), look,
                        [&garage, operation] { (garage.*operation)(); });
}

// The look is passed by value, so the caller's look keeps its font size.
ui_kit::ButtonLook smallLook(ui_kit::ButtonLook look, float fontSize) {
  look.fontSize = fontSize;
  return look;
}

// A full-screen screen named `name`: a backdrop that dims and blocks what is under it and, over
// it, a card (the backdrop is a sibling, not the parent, so its alpha does not fade the card).
SceneObject& screenWithCard(platform::Engine& engine, const std::string& name, SceneObject* canvas,
                            const std::string& cardName, Vec2 cardSize, SceneObject*& card) {
  // Returns the whole screen and hands the card back through the reference parameter. Callers show
  // or hide the screen but put their content on the card.
  SceneObject& screen = ui_kit::group(engine, name, canvas, {tuning::kCanvas});
  ui_kit::panel(engine, name + "Dim", &screen, {tuning::kCanvas}, palette::kPanelDim);
  card = &ui_kit::panel(engine, cardName, &screen, {cardSize}, palette::kPanel).object();
  return screen;
}

// A menu panel: a titled card on a backdrop that slides in and out with the panel clips; it
// starts hidden.
SceneObject& slidingPanel(platform::Engine& engine, const std::string& name, SceneObject* canvas,
                          Vec2 cardSize, const char* title, SceneObject*& card) {
  // Names derive from the panel's own: "store" gives "storeCard", "storeTitle" and "storeDim".
  SceneObject& panel = screenWithCard(engine, name, canvas, name + "Card", cardSize, card);
  // The animator sits on the screen, the common parent, so backdrop and card slide as one.
  addPanelClips(panel.addComponent<platform::Animator>());
  ui_kit::label(engine, name + "Title", card,
                {{cardSize.x - 80.0F, 120.0F}, {0.5F, 1.0F}, {0, -90}}, title, 84.0F, palette::kInk,
                TextAlignment::kCentre, true);
  panel.setActive(false);
  return panel;
}

// A captioned number: a small caption over a bold value label named `valueName`.
platform::Label& balance(platform::Engine& engine, SceneObject* holder, const Place& place,
                         const char* caption, std::string valueName) {
  // Caption and value share a box named after the value, so "strRp" also makes "strRpBox" and
  // "strRpCaption". The returned label is the value, which reads "0" until something writes to it.
  SceneObject& box = ui_kit::group(engine, valueName + "Box", holder, place);
  ui_kit::label(engine, valueName + "Caption", &box,
                {{place.size.x, 44.0F}, {0.5F, 1.0F}, {0, -22}}, caption, 32.0F, palette::kInk);
  // The name is moved away here, so this has to stay its last use.
  return ui_kit::label(engine, std::move(valueName), &box,
                       {{place.size.x, 70.0F}, {0.5F, 0.0F}, {0, 40}}, "0", 58.0F, palette::kInk,
                       TextAlignment::kCentre, true);
}

// A small square mark (owned, charge left, charge used) with an optional caption.
SceneObject& mark(platform::Engine& engine, const std::string& name, SceneObject* parent,
                  const Place& place, const platform::Colour& colour, std::string text = {}) {
  SceneObject& object = ui_kit::panel(engine, name, parent, place, colour).object();
  // Without text no label is made at all; the wear marks use this and are plain coloured squares.
  if (!text.empty()) {
    ui_kit::label(engine, name + "Text", &object, {place.size}, std::move(text), 36.0F,
                  palette::kInkLight, TextAlignment::kCentre, true);
  }
  return object;
}

// ---- Menu panels ---------------------------------------------------------------------------

void buildDoors(platform::Engine& engine, const MenuParts& menus, Panelgecis& garage) {
  // Each door button becomes a child of a holder that the menu already made, so hiding the holder
  // hides its door.
  const ui_kit::ButtonLook look = smallLook(ui_kit::secondaryLook(), 46.0F);
  const Place door{{300.0F, 150.0F}};
  opButton(engine, "storeOpen", menus.st, door, "STORE", look, garage, &Panelgecis::storeOpen);
  opButton(engine, "setOpen", menus.sett, door, "SETTINGS", look, garage, &Panelgecis::setOpen);
  opButton(engine, "shopOpen", menus.cutt, door, "SHOP", look, garage, &Panelgecis::shopOpen);
}

// Builds the frame of the store: the balances, the close button and an empty group for the offers,
// which is returned through `parts`.
SceneObject& buildStore(platform::Engine& engine, SceneObject* canvas, Panelgecis& garage,
                        GarageParts& parts) {
  // Null until slidingPanel assigns it, so nothing may be attached to the card before that call.
  SceneObject* card = nullptr;
  SceneObject& store = slidingPanel(engine, "store", canvas, {920.0F, 1320.0F}, "STORE", card);
  const Vec2 box{240.0F, 130.0F};
  // Boxes 240 wide at steps of 280 leave 40 between neighbours.
  garage.strRp = &balance(engine, card, {box, {0.5F, 1.0F}, {-280, -250}}, "KITS", "strRp");
  garage.strPm = &balance(engine, card, {box, {0.5F, 1.0F}, {0, -250}}, "PALMS", "strPm");
  garage.strBt = &balance(engine, card, {box, {0.5F, 1.0F}, {280, -250}}, "COINS", "strBt");
  parts.storeOffers =
      &ui_kit::group(engine, "storeOffers", card, {{840.0F, 660.0F}, {0.5F, 0.5F}, {0, -60}});
  opButton(engine, "storeClose", card, {{520.0F, 130.0F}, {0.5F, 0.0F}, {0, 110}}, "CLOSE",
           ui_kit::primaryLook(), garage, &Panelgecis::storeClose);
  return store;
}

SceneObject& buildSettings(platform::Engine& engine, SceneObject* canvas, Panelgecis& garage,
                           GarageParts& parts) {
  SceneObject* card = nullptr;
  SceneObject& setting =
      slidingPanel(engine, "setting", canvas, {920.0F, 1720.0F}, "SETTINGS", card);
  // An empty group for the sound settings to fill. The scene builder finds it by the name
  // "settingRows", so the name has to stay in step with that lookup.
  parts.settingRows =
      &ui_kit::group(engine, "settingRows", card, {{840.0F, 1100.0F}, {0.5F, 0.5F}, {0, 150}});
  // Centred 250 above the card's bottom and 110 tall, this button ends at 195; the close button
  // below reaches up to 175, which leaves 20 between them.
  opButton(engine, "quitAp", card, {{520.0F, 110.0F}, {0.5F, 0.0F}, {0, 250}}, "QUIT GAME",
           smallLook(ui_kit::secondaryLook(), 46.0F), garage, &Panelgecis::quitAp);
  opButton(engine, "setClose", card, {{520.0F, 130.0F}, {0.5F, 0.0F}, {0, 110}}, "CLOSE",
           ui_kit::primaryLook(), garage, &Panelgecis::setClose);
  return setting;
}

// A panel with two ways on, to the paint shop and to the equipment. Those are screens of their own
// on the canvas, not children of this panel.
SceneObject& buildShop(platform::Engine& engine, SceneObject* canvas, Panelgecis& garage) {
  SceneObject* card = nullptr;
  SceneObject& shop = slidingPanel(engine, "shop", canvas, {920.0F, 1100.0F}, "SHOP", card);
  opButton(engine, "colorAc", card, {{700.0F, 220.0F}, {0.5F, 0.5F}, {0, 170}}, "PAINT SHOP",
           ui_kit::primaryLook(), garage, &Panelgecis::colorAc);
  opButton(engine, "mekanAc", card, {{700.0F, 220.0F}, {0.5F, 0.5F}, {0, -90}}, "EQUIPMENT",
           ui_kit::primaryLook(), garage, &Panelgecis::mekanAc);
  opButton(engine, "shopClose", card, {{520.0F, 130.0F}, {0.5F, 0.0F}, {0, 110}}, "CLOSE",
           ui_kit::secondaryLook(), garage, &Panelgecis::shopClose);
  return shop;
}

// ---- Paint shop ----------------------------------------------------------------------------

// Where each preview camera sits on the car and the point it looks at (car space), a little below
// its part so that the part shows above the colour tray.
struct PreviewShot {
  // `field` is a pointer to member: it says which garage field receives the camera, so one loop
  // can fill six different fields.
  const char* name;
  SceneObject* Panelgecis::*field;
  Vec3 at;
  Vec3 lookAt;
};

// Each row gives the object's name, its garage field, the position and the target. All six aim
// downwards: bkamera, for instance, stands at a height of 2.8 and looks at -0.7.
const PreviewShot kShots[6] = {
    {"ckamera", &Panelgecis::ckamera, {2.0F, 2.6F, -5.0F}, {0.0F, -0.2F, -0.9F}},
    {"bkamera", &Panelgecis::bkamera, {5.0F, 2.8F, 5.5F}, {0.0F, -0.7F, 0.0F}},
    {"rkamera", &Panelgecis::rkamera, {-1.8F, -0.15F, 3.4F}, {-0.4F, -0.2F, 0.85F}},
    {"fkamera", &Panelgecis::fkamera, {1.0F, 1.6F, 5.6F}, {0.0F, -0.5F, 1.6F}},
    {"skamera", &Panelgecis::skamera, {4.2F, 1.8F, 2.6F}, {1.0F, -0.6F, 0.0F}},
    {"ekamera", &Panelgecis::ekamera, {1.4F, 0.9F, -4.6F}, {0.0F, -0.4F, -1.4F}},
};

void buildPreviewCameras(platform::Engine& engine, SceneObject& car, Panelgecis& garage) {
  for (const PreviewShot& shot : kShots) {
    SceneObject& camera = engine.createObject(shot.name, &car);
    // The cameras are children of the car, so a view stays framed wherever the car stands. The
    // position has to be set before the aim, because the direction depends on where the camera is.
    camera.setLocalPosition(shot.at);
    // The target is given in car space and is converted to world space here. The fourth component
    // of 1 makes the car's position count; with 0 only its rotation and scale would apply.
    camera.lookAt(Vec3(car.localToWorld() * platform::Vec4(shot.lookAt, 1.0F)));
    auto& lens = camera.addComponent<platform::Camera>();
    lens.setFieldOfView(60.0F);
    lens.setClearColour(palette::kSky);
    // Left active, the six would compete with the main camera for the view.
    camera.setActive(false);
    garage.*shot.field = &camera;
  }
}

// The part list: one button per part, named after the operation it calls, except the two
// cutter parts, whose buttons the garage enables only while the cutters are owned.
SceneObject& buildPartList(platform::Engine& engine, SceneObject* screen, Panelgecis& garage) {
  // The list itself is left active here and starts out of sight only because the paint shop around
  // it is hidden.
  SceneObject& list = ui_kit::panel(engine, "donanimView", screen,
                                    {{600.0F, 720.0F}, {0.5F, 1.0F}, {0, -700}}, palette::kPanel)
                          .object();
  struct Entry {
    const char* name;
    const char* caption;
    Operation operation;
  };
  // The order matters: the loop below picks out the two cutter buttons by their indices, 3 and 4.
  const Entry entries[6] = {
      {"cylender", "CYLINDER", &Panelgecis::cylender},
      {"body", "BODY", &Panelgecis::body},
      {"rim", "RIMS", &Panelgecis::rim},
      {"frontBtn", "FRONT CUTTERS", &Panelgecis::frontcut},
      {"sideBtn", "SIDE CUTTERS", &Panelgecis::sidecut},
      {"exhert", "EXHAUST", &Panelgecis::exhert},
  };
  const ui_kit::ButtonLook look = smallLook(ui_kit::secondaryLook(), 42.0F);
  // Buttons 100 tall at steps of 115 start at -70. The sixth is centred at -645 and ends at 695,
  // inside the list's height of 720.
  for (int i = 0; i < 6; ++i) {
    platform::Button& button =
        opButton(engine, entries[i].name, &list,
                 {{540.0F, 100.0F}, {0.5F, 1.0F}, {0, -70.0F - static_cast<float>(i) * 115.0F}},
                 entries[i].caption, look, garage, entries[i].operation);
    // These two pointers are kept so that the garage can enable or disable the buttons later.
    // Inserting an entry before them without changing the indices would hand it the wrong buttons.
    if (i == 3) {
      garage.frontBtn = &button;
    } else if (i == 4) {
      garage.sideBtn = &button;
    }
  }
  return list;
}

void buildPaintShop(platform::Engine& engine, SceneObject* canvas, Panelgecis& garage) {
  // No backdrop: the preview camera's view of the car fills the screen.
  SceneObject& screen = ui_kit::group(engine, "colorEnvanter", canvas, {tuning::kCanvas});
  garage.colorEnvanter = &screen;

  SceneObject& bar =
      ui_kit::panel(engine, "colorBar", &screen,
                    {{tuning::kCanvas.x, 200.0F}, {0.5F, 1.0F}, {0, -100}}, palette::kPanel)
          .object();
  opButton(engine, "colorKapa", &bar, {{260.0F, 120.0F}, {0.0F, 0.5F}, {170, 0}}, "BACK",
           smallLook(ui_kit::secondaryLook(), 48.0F), garage, &Panelgecis::colorKapa);
  SceneObject& coins =
      ui_kit::group(engine, "colorBt", &bar, {{300.0F, 160.0F}, {1.0F, 0.5F}, {-190, 0}});
  // The animator is on the group around the balance, so caption and number shake together.
  coins.addComponent<platform::Animator>().addClip(shakeClip("buyno"));
  garage.colorBt = &coins;
  garage.colorbt = &balance(engine, &coins, {{300.0F, 150.0F}}, "COINS", "colorbt");

  // The part selector: its label is the part the colour buttons paint.
  SceneObject& selector =
      ui_kit::group(engine, "donanimBtn", &screen, {{600.0F, 120.0F}, {0.5F, 1.0F}, {0, -280}});
  auto& toggle = selector.addComponent<platform::Button>();
  toggle.setNormalColour(palette::kSecondary);
  toggle.setPressedColour(palette::kSecondaryPressed);
  toggle.addOnClick([&garage] { garage.donanimBtn(); });
  // The label starts with the first part in the catalogue, and the garage keeps the pointer
  // because the text changes with the selected part.
  garage.donanimTxt = &ui_kit::label(engine, "donanimTxt", &selector, {{560.0F, 120.0F}},
                                     std::string(paint::kPartLabels[0]), 52.0F, palette::kInkLight,
                                     TextAlignment::kCentre, true);
  garage.donanimView = &buildPartList(engine, &screen, garage);

  SceneObject& tray =
      ui_kit::panel(engine, "colorTray", &screen,
                    {{tuning::kCanvas.x, 560.0F}, {0.5F, 0.0F}, {0, 280}}, palette::kPanel)
          .object();
  // One button per colour in the catalogue, six to a row. Index 7 lands in column 1 of row 1, at x
  // 285 and y -270. A thirteenth colour would start a third row at y -440, where it would run into
  // the price caption.
  for (std::size_t i = 0; i < paint::kColours.size(); ++i) {
    const paint::ColourOffer& offer = paint::kColours[i];
    // Two rows of six.
    const std::size_t rowIndex = i / 6;
    const auto column = static_cast<float>(i % 6);
    const auto row = static_cast<float>(rowIndex);
    // The parsed result is dereferenced without a test, so each code in the catalogue has to be a
    // valid HTML colour. The price is written on the colour itself, in light ink.
    ui_kit::ButtonLook look{*platform::parseHtmlColour(offer.code),
                            *platform::parseHtmlColour(offer.code), palette::kInkLight, 30.0F};
    // A pressed button keeps its hue and just turns partly transparent.
    look.pressed.a = 0.7F;
    // A string of its own, which the handler then copies, so the click doesn't depend on the
    // loop's variables. It serves as the button's name and as the key for callOperation, which
    // keeps the two in step.
    std::string operation(offer.operation);
    ui_kit::button(
        engine, operation, &tray,
        {{150.0F, 150.0F}, {0.0F, 1.0F}, {115.0F + column * 170.0F, -100.0F - row * 170.0F}},
        std::string(offer.price), look, [&garage, operation] { garage.callOperation(operation); });
  }
  ui_kit::label(engine, "fiyatCaption", &tray, {{300.0F, 50.0F}, {0.0F, 0.0F}, {200, 150}}, "PRICE",
                34.0F, palette::kInk);
  // Empty at first, so no price shows until the garage writes one.
  garage.fiyatTxt =
      &ui_kit::label(engine, "fiyatTxt", &tray, {{300.0F, 80.0F}, {0.0F, 0.0F}, {200, 90}}, "",
                     60.0F, palette::kInk, TextAlignment::kCentre, true);
  // The buy button and the owned mark take the same spot, and neither is hidden here. The garage
  // gets pointers to both so that it can show the one that applies.
  const Place buySpot{{420.0F, 140.0F}, {1.0F, 0.0F}, {-280, 110}};
  SceneObject& buy = ui_kit::group(engine, "satinalBtn", &tray, buySpot);
  opButton(engine, "colorBuy", &buy, {buySpot.size}, "BUY", ui_kit::primaryLook(), garage,
           &Panelgecis::colorBuy);
  garage.satinalBtn = &buy;
  garage.alindiImage = &mark(engine, "alindiImage", &tray, buySpot, palette::kSecondary, "OWNED");
  screen.setActive(false);
}

// ---- Equipment shop ------------------------------------------------------------------------

// The two wear slots of a cutter pair: each shows a charge left or a charge used.
void buildWearMarks(platform::Engine& engine, SceneObject* row, const char* charge,
                    const char* used, std::array<SceneObject*, 4>& marks) {
  // Fills `marks` with the charges left at 0 and 1 and the charges used at 2 and 3. Slot 0
  // therefore owns indices 0 and 2, two squares on one place, of which one is meant to show at a
  // time.
  for (int slot = 0; slot < 2; ++slot) {
    const Place place{{60.0F, 60.0F}, {0.0F, 0.0F}, {80.0F + static_cast<float>(slot) * 80.0F, 55}};
    const std::string number = std::to_string(slot + 1);
    marks[static_cast<std::size_t>(slot)] =
        &mark(engine, charge + number, row, place, palette::kAccent);
    marks[static_cast<std::size_t>(slot) + 2] =
        &mark(engine, used + number, row, place, palette::kDisabled);
  }
}

// One item of the shop: its name, what it does, its buy button (in the `buy` holder) and the
// owned mark over the same spot.
SceneObject& buildItem(platform::Engine& engine, SceneObject* card, int index, const char* title,
                       const char* detail, const std::string& price, const char* operation,
                       Operation buyOperation, Panelgecis& garage, SceneObject*& buy,
                       SceneObject*& onay) {
  // The index counts from zero, the names from one: index 2 makes "mekanItem3", "buy3" and
  // "onay3", centred at y -980. Rows are 250 tall at steps of 270, and a fifth would end at 1645,
  // past the card's height of 1620.
  const std::string number = std::to_string(index + 1);
  SceneObject& row =
      ui_kit::panel(
          engine, "mekanItem" + number, card,
          {{880.0F, 250.0F}, {0.5F, 1.0F}, {0, -440.0F - static_cast<float>(index) * 270.0F}},
          palette::kBarTrack)
          .object();
  ui_kit::label(engine, "mekanItem" + number + "Title", &row,
                {{560.0F, 70.0F}, {0.0F, 1.0F}, {300, -50}}, title, 48.0F, palette::kInk,
                TextAlignment::kLeft, true);
  ui_kit::label(engine, "mekanItem" + number + "Detail", &row,
                {{560.0F, 60.0F}, {0.0F, 1.0F}, {300, -115}}, detail, 34.0F, palette::kInk,
                TextAlignment::kLeft);
  const Place spot{{260.0F, 120.0F}, {1.0F, 0.5F}, {-160, 0}};
  // `buy` and `onay` are references to garage fields, so these assignments fill the garage
  // directly. The holder, not the button inside it, is what gets stored.
  buy = &ui_kit::group(engine, "buy" + number, &row, spot);
  opButton(engine, operation, buy, {spot.size}, price, smallLook(ui_kit::primaryLook(), 44.0F),
           garage, buyOperation);
  onay = &mark(engine, "onay" + number, &row, spot, palette::kSecondary, "OWNED");
  return row;
}

void buildEquipmentShop(platform::Engine& engine, SceneObject* canvas, Panelgecis& garage) {
  SceneObject* panel = nullptr;
  SceneObject& screen =
      screenWithCard(engine, "mekanikEnvanter", canvas, "mekanPanel", {960.0F, 1620.0F}, panel);
  garage.mekanikEnvanter = &screen;
  SceneObject& card = *panel;
  // The clip plays on the card alone, so the dimmed backdrop keeps its full size while the card
  // grows.
  card.addComponent<platform::Animator>().addClip(popClip("mekanbasanim"));
  garage.mekanPanel = &card;
  ui_kit::label(engine, "mekanTitle", &card, {{880.0F, 110.0F}, {0.5F, 1.0F}, {0, -90}},
                "EQUIPMENT", 80.0F, palette::kInk, TextAlignment::kCentre, true);

  // The captions are made from the garage's own price constants, so changing a constant also
  // changes what the shop displays.
  const std::string cutterPrice = std::to_string(Panelgecis::kCutterPrice);
  const std::string openingTimePrice = std::to_string(Panelgecis::kOpeningTimePrice) + " PALMS";
  const Place coinsSpot{{260.0F, 130.0F}, {0.5F, 1.0F}, {-160, -230}};
  const Place palmsSpot{{260.0F, 130.0F}, {0.5F, 1.0F}, {160, -230}};
  SceneObject& coins = ui_kit::group(engine, "mBt", &card, coinsSpot);
  // Coins and palms each have their own animator with a clip of the same name, so one can shake
  // while the other stays still.
  coins.addComponent<platform::Animator>().addClip(shakeClip("meknobuy"));
  garage.mBt = &coins;
  garage.mekanBt = &balance(engine, &coins, {coinsSpot.size}, "COINS", "mekanBt");
  SceneObject& palms = ui_kit::group(engine, "mPm", &card, palmsSpot);
  palms.addComponent<platform::Animator>().addClip(shakeClip("meknobuy"));
  garage.mPm = &palms;
  garage.mekanPm = &balance(engine, &palms, {palmsSpot.size}, "PALMS", "mekanPm");

  SceneObject& front =
      buildItem(engine, &card, 0, "FRONT CUTTERS", "Cut two obstacles ahead", cutterPrice,
                "frontCutterBuy", &Panelgecis::frontCutterBuy, garage, garage.buy1, garage.onay1);
  // One array serves both cutter pairs: the second call overwrites all four entries, so the front
  // marks must be copied into the garage before it.
  std::array<SceneObject*, 4> marks{};
  buildWearMarks(engine, &front, "fc", "fck", marks);
  garage.fc1 = marks[0];
  garage.fc2 = marks[1];
  garage.fck1 = marks[2];
  garage.fck2 = marks[3];
  SceneObject& side =
      buildItem(engine, &card, 1, "SIDE CUTTERS", "Cut two obstacles beside", cutterPrice,
                "sideCutterBuy", &Panelgecis::sideCutterBuy, garage, garage.buy2, garage.onay2);
  buildWearMarks(engine, &side, "sc", "sck", marks);
  garage.sc1 = marks[0];
  garage.sc2 = marks[1];
  garage.sck1 = marks[2];
  garage.sck2 = marks[3];

  SceneObject& right = buildItem(engine, &card, 2, "RIGHT OPENING", "Longer, for the next run",
                                 openingTimePrice, "rightOpentimeBuy",
                                 &Panelgecis::rightOpentimeBuy, garage, garage.buy3, garage.onay3);
  SceneObject& left =
      buildItem(engine, &card, 3, "LEFT OPENING", "Longer, for the next run", openingTimePrice,
                "leftOpentimeBuy", &Panelgecis::leftOpentimeBuy, garage, garage.buy4, garage.onay4);
  // The number is 160 wide around x 150 and ends at 230, exactly where the unit label added below
  // begins.
  const Place timeSpot{{160.0F, 70.0F}, {0.0F, 0.0F}, {150, 55}};
  garage.rightT = &ui_kit::label(engine, "rightT", &right, timeSpot,
                                 std::string(Panelgecis::kNormalOpeningText), 46.0F, palette::kInk,
                                 TextAlignment::kCentre, true);
  garage.leftT =
      &ui_kit::label(engine, "leftT", &left, timeSpot, std::string(Panelgecis::kNormalOpeningText),
                     46.0F, palette::kInk, TextAlignment::kCentre, true);
  // The unit labels take their names from the rows, which gives "mekanItem3Unit" and
  // "mekanItem4Unit".
  for (SceneObject* row : {&right, &left}) {
    ui_kit::label(engine, row->name() + "Unit", row, {{300.0F, 60.0F}, {0.0F, 0.0F}, {380, 55}},
                  "seconds open", 34.0F, palette::kInk, TextAlignment::kLeft);
  }

  opButton(engine, "mekanKapa", &card, {{520.0F, 130.0F}, {0.5F, 0.0F}, {0, 100}}, "BACK",
           ui_kit::secondaryLook(), garage, &Panelgecis::mekanKapa);
  screen.setActive(false);
}

// ---- Cutters on the car --------------------------------------------------------------------

// A cutter's trigger volume, carrying its pair's wear counter.
template <class Wear>
Wear& addCutterTrigger(platform::Engine& engine, SceneObject& cutter, Vec3 size, Vec3 centre) {
  // The volume is a child of the cutter, so it switches on and off with it and a cutter that isn't
  // fitted detects nothing. The counter sits on the same object as the collider whose contacts it
  // counts.
  SceneObject& volume = engine.createObject(cutter.name() + "Trigger", &cutter);
  auto& trigger = volume.addComponent<platform::BoxCollider>(size);
  trigger.setCenter(centre);
  trigger.setTrigger(true);
  return volume.addComponent<Wear>();
}

}  // namespace

// Makes both pairs in one loop, right side first, and then links them in a second pass. The front
// cutters hang from the car; the side cutters hang from the sliding sections and so travel
// outwards with them.
CutterParts buildCutters(platform::Engine& engine, SceneObject& car, SceneObject& aracSag,
                         SceneObject& aracSol, const CarPaint& paint) {
  CutterParts parts;
  for (int i = 0; i < 2; ++i) {
    // Index 0 is the right side with factor 1, index 1 the left with -1. The factor is applied to
    // x alone, so height and length match on both sides.
    const float side = i == 0 ? 1.0F : -1.0F;
    SceneObject& front = engine.createObject(i == 0 ? "frontR" : "frontL", &car);
    front.setLocalPosition(
        {side * tuning::kFrontCutterAt.x, tuning::kFrontCutterAt.y, tuning::kFrontCutterAt.z});
    meshes::visual(engine, front.name() + "Blade", &front, meshes::unitWedge(), paint.front,
                   {0.0F, -0.06F, 0.0F}, {0.5F, 0.16F, 0.34F});
    meshes::visual(engine, front.name() + "Arm", &front, meshes::unitBox(), paint.front,
                   {0.0F, 0.0F, -0.25F}, {0.08F, 0.08F, 0.3F});
    parts.frontWear[static_cast<std::size_t>(i)] = &addCutterTrigger<Fronttr>(
        engine, front, tuning::kFrontCutterTriggerSize, tuning::kFrontCutterTriggerCentre);
    // Switching off the cutter also covers its blade, arm and trigger, which are all its children.
    front.setActive(false);

    SceneObject& section = i == 0 ? aracSag : aracSol;
    SceneObject& sideCutter = engine.createObject(i == 0 ? "sideR" : "sideL", &section);
    const Vec3 sectionSize = tuning::kSectionSize;
    meshes::visual(engine, sideCutter.name() + "Blade", &sideCutter, meshes::unitBox(), paint.side,
                   {side * tuning::kSideCutterFlankX, -0.02F, 0.1F},
                   {0.05F, sectionSize.y * 0.3F, sectionSize.z * 0.85F});
    // The tip is centred at half the section's length plus the same 0.1 forward shift as the
    // blade, which puts it at the blade's front end.
    meshes::visual(engine, sideCutter.name() + "Tip", &sideCutter, meshes::unitWedge(), paint.side,
                   {side * tuning::kSideCutterFlankX, -0.02F, sectionSize.z * 0.5F + 0.1F},
                   {0.08F, sectionSize.y * 0.3F, 0.3F});
    parts.sideWear[static_cast<std::size_t>(i)] = &addCutterTrigger<Sidetr>(
        engine, sideCutter, tuning::kSideCutterTriggerSize, tuning::kSideCutterTriggerCentre);
    sideCutter.setActive(false);

    (i == 0 ? parts.frontR : parts.frontL) = &front;
    (i == 0 ? parts.sideR : parts.sideL) = &sideCutter;
  }
  // This can't be folded into the loop above: while the right side is being built, the left
  // pointers are still null. Each counter learns both cutters of its pair, so whichever one is
  // triggered can act on the two together.
  for (Fronttr* wear : parts.frontWear) {
    wear->frontR = parts.frontR;
    wear->frontL = parts.frontL;
  }
  for (Sidetr* wear : parts.sideWear) {
    wear->sideR = parts.sideR;
    wear->sideL = parts.sideL;
  }
  return parts;
}

GarageParts buildGarage(platform::Engine& engine, const MenuParts& menus, const CarParts& car,
                        SceneObject& kamera) {
  GarageParts parts;
  // The garage comes before its screens because their buttons hold references to it.
  auto& garage = engine.createObject("garage").addComponent<Panelgecis>();
  parts.panelgecis = &garage;

  buildDoors(engine, menus, garage);
  garage.store = &buildStore(engine, menus.canvas, garage, parts);
  garage.setting = &buildSettings(engine, menus.canvas, garage, parts);
  garage.shop = &buildShop(engine, menus.canvas, garage);
  buildPaintShop(engine, menus.canvas, garage);
  // This call creates the wear marks, so it has to run before the counters are given them at the
  // end of this function.
  buildEquipmentShop(engine, menus.canvas, garage);
  buildPreviewCameras(engine, *car.car, garage);

  garage.anamenu = menus.anaMenu;
  garage.anamenubt = menus.anamenubt;
  garage.anamenupm = menus.anamenupm;
  garage.anamenurp = menus.anamenurp;
  garage.anamenuds = menus.anamenuds;
  garage.anamenubest = menus.anamenubest;
  // The menu has one cups label and one coin label: the cups label is also the run
  // controller's, and the coin label the shop panel refreshes is the menu's own, so the menu
  // never shows a balance older than the last panel closed.
  garage.anamenucp = menus.anamenucpp;
  garage.bttxt = menus.anamenubt;
  garage.anaKamera = &kamera;

  // These are shared pointers to the car's own materials, not copies, so a colour set through the
  // garage changes what is on the car. Note that rearMat receives the paint of the side cutters.
  garage.cylenderMat = car.paint.cylinder;
  garage.bodyMat = car.paint.body;
  garage.rimMat = car.paint.rim;
  garage.fronMat = car.paint.front;
  garage.rearMat = car.paint.side;
  garage.exhertMat = car.paint.exhaust;

  const CutterParts& cutters = car.cutters;
  // The cutters are still inactive at this point; the garage receives the objects themselves so
  // that it can show them once fitted.
  garage.sagfrontCut = cutters.frontR;
  garage.solfrontCut = cutters.frontL;
  garage.sagsideCut = cutters.sideR;
  garage.solsideCut = cutters.sideL;
  // Both counters of a pair get the same four marks, so the shop shows one wear state for the
  // pair, whichever side was hit. Done before the equipment shop is built, this would hand out
  // empty fields.
  for (Fronttr* wear : cutters.frontWear) {
    wear->fc1 = garage.fc1;
    wear->fc2 = garage.fc2;
    wear->fck1 = garage.fck1;
    wear->fck2 = garage.fck2;
  }
  for (Sidetr* wear : cutters.sideWear) {
    wear->sc1 = garage.sc1;
    wear->sc2 = garage.sc2;
    wear->sck1 = garage.sck1;
    wear->sck2 = garage.sck2;
  }
  // Gives the caller the garage component and the two groups that are still to be filled, for the
  // store's offers and the settings.
  return parts;
}

}  // namespace scenes
