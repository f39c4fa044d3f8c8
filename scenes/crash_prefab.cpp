/*
 * Builds the objects that pickups and crashes use, then fills the fields of three components with
 * them: the contact handler on the car, the crash component and the countdown. The entry point is
 * buildContact; the other functions each make one piece and return pointers to it, which own
 * nothing. Most pieces are made once, up front, and left inactive, so play has to show them rather
 * than create them. The broken sections, the magnet and the continue buttons are shared: two
 * components receive the same pointers and so act on the same objects. The crash component has to
 * exist before its panel, because the panel's buttons capture it by reference.
 */
#include "scenes/crash_prefab.h"

#include <string>

#include "contact/break_apart.h"
#include "contact/carpma.h"
#include "contact/coin.h"
#include "contact/pickup_effect.h"
#include "endrun/yandin.h"
#include "platform/engine.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "scenes/car_prefab.h"
#include "scenes/menus.h"
#include "scenes/meshes.h"
#include "scenes/palette.h"
#include "scenes/sound_bank.h"
#include "scenes/ui_kit.h"
#include "session/tuning.h"

namespace scenes {
namespace {

using platform::Colour;
using platform::SceneObject;
using platform::TextAlignment;
using platform::Vec3;
using ui_kit::Place;

constexpr Colour kCoinSpark{1.0F, 0.84F, 0.25F, 1.0F};
constexpr Colour kCoinSparkDeep{0.96F, 0.62F, 0.10F, 1.0F};
constexpr Colour kPalmLeaf{0.36F, 0.80F, 0.32F, 1.0F};
constexpr Colour kPalmLeafDeep{0.16F, 0.55F, 0.22F, 1.0F};
constexpr Colour kMagnetSpark{0.35F, 0.62F, 1.0F, 1.0F};
constexpr Colour kMagnetSparkDeep{0.85F, 0.25F, 0.30F, 1.0F};

// One pre-built burst, hidden until a pickup moves it into place and shows it.
SceneObject& burst(platform::Engine& engine, const std::string& name, SceneObject* parent,
                   const Colour& a, const Colour& b) {
  SceneObject& effect = engine.createObject(name, parent);
  auto& system = effect.addComponent<platform::ParticleSystem>(32);
  platform::ParticleSettings& settings = system.settings();
  // With the emission rate at zero, all particles come from the single burst of 24. They live 0.55
  // s, inside the 0.6 s duration, and at a speed of 3.2 they get at most about 1.76 units from
  // where they started, before gravity bends their path.
  settings.duration = 0.6F;
  settings.looping = false;
  settings.playOnStart = false;
  settings.emissionRate = 0.0F;
  settings.burstCount = 24;
  settings.lifetime = 0.55F;
  settings.startSpeed = 3.2F;
  settings.startSize = 0.16F;
  settings.gravityModifier = 0.4F;
  settings.shape = platform::EmissionShape::kSphere;
  settings.shapeRadius = 0.15F;
  settings.fadeOut = true;
  system.setStartColour(a, b);
  effect.addComponent<PickupEffect>();
  // The effect itself is switched off, not its parent, so showing it again means activating this
  // very object.
  effect.setActive(false);
  return effect;
}

// An effect holder with the two copies that alternate.
SceneObject& effectPair(platform::Engine& engine, const std::string& name, const Colour& a,
                        const Colour& b) {
  // The holder stays active and draws nothing itself; its two children carry the hidden state.
  // "part1" gives the children "part1A" and "part1B", made in that order.
  SceneObject& holder = engine.createObject(name);
  burst(engine, name + "A", &holder, a, b);
  burst(engine, name + "B", &holder, a, b);
  return holder;
}

// A broken side section under `carClon`: seven loose parts in the shape of the section, each a
// rigid body, and a place marker for each at its spot in the assembled section.
struct BrokenSection {
  // The two lists run in parallel: places[i] marks where parts[i] belongs, so they must be filled
  // together and keep the same order.
  SceneObject* root = nullptr;
  std::vector<SceneObject*> parts;
  std::vector<SceneObject*> places;
};

// Lays out the pieces as pairs of position and size first, then makes a part and a marker from
// each pair. `side` is 1 for the right section and -1 for the left, and it mirrors the two
// columns.
BrokenSection buildBrokenSection(platform::Engine& engine, SceneObject& carClon,
                                 const std::string& name, const std::string& partName,
                                 const std::string& placeName, float side,
                                 const std::shared_ptr<platform::Material>& paint) {
  BrokenSection section;
  section.root = &engine.createObject(name, &carClon);
  const Vec3 size = tuning::kSectionSize;
  // Six shell pieces, two across and three along, and the nose. Each is a little larger than
  // its share, so the pieces press apart the moment physics takes them.
  const Vec3 piece{size.x * 0.5F * 0.96F, size.y * 0.96F, size.z / 3.0F * 0.96F};
  std::vector<std::pair<Vec3, Vec3>> layout;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      // The centres lie a quarter of the width either side of the middle, and at minus a third,
      // zero and plus a third of the length. Part 0 is at -0.25 of the width on the right section
      // and at +0.25 on the left, so equal indices are mirror images. At 0.96 of its share, a
      // piece leaves a gap of 4% of a share to its neighbour.
      layout.push_back({{side * (column == 0 ? -0.25F : 0.25F) * size.x, 0.0F,
                         (static_cast<float>(row) - 1.0F) * size.z / 3.0F},
                        piece});
    }
  }
  // The nose has to be the last entry: the loop below recognises it by position and gives it the
  // wedge mesh.
  layout.emplace_back(tuning::kSectionNoseAt, tuning::kSectionNoseSize);
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const auto& [at, extent] = layout[i];
    SceneObject& part = engine.createObject(partName + std::to_string(i), section.root);
    part.setLocalPosition(at);
    auto& body = part.addComponent<platform::RigidBody>();
    body.setMass(tuning::kLoosePartMass);
    body.setDrag(tuning::kLoosePartDrag);
    body.setAngularDrag(tuning::kLoosePartAngularDrag);
    // The collider takes the full extent of the piece as a box, also for the nose, whose visible
    // shape is a wedge.
    part.addComponent<platform::BoxCollider>().setSize(extent);
    // With seven entries this is true for i = 6 alone.
    const bool nose = i + 1 == layout.size();
    meshes::visual(engine, part.name() + "Shape", &part,
                   nose ? meshes::unitWedge() : meshes::unitBox(), paint, {0, 0, 0}, extent);
    section.parts.push_back(&part);

    // The marker is a sibling of the part, not its child, and has no rigid body. It therefore
    // keeps the assembled position while physics carries the part away.
    SceneObject& place = engine.createObject(placeName + std::to_string(i), section.root);
    place.setLocalPosition(at);
    section.places.push_back(&place);
  }
  section.root->addComponent<BreakApart>();
  // Switching off the root takes all seven bodies and their shapes with it, so one call shows or
  // hides the whole section.
  section.root->setActive(false);
  return section;
}

// The in-game coin and palm counts, under the top bar.
std::pair<platform::Label*, platform::Label*> buildCounts(platform::Engine& engine,
                                                          SceneObject& inGame) {
  // Coins take the left half and palms the right. In a group 420 wide, the two columns of 200
  // leave 20 between them.
  SceneObject& counts =
      ui_kit::group(engine, "pickupCounts", &inGame, {{420.0F, 110.0F}, {0.0F, 1.0F}, {250, -260}});
  ui_kit::label(engine, "coinCaption", &counts, {{200.0F, 40.0F}, {0.0F, 1.0F}, {100, -20}},
                "COINS", 30.0F, palette::kInkLight);
  auto& coins =
      ui_kit::label(engine, "toplanancTxt", &counts, {{200.0F, 70.0F}, {0.0F, 0.0F}, {100, 35}},
                    "0", 52.0F, palette::kAccent, TextAlignment::kCentre, true);
  ui_kit::label(engine, "palmCaption", &counts, {{200.0F, 40.0F}, {1.0F, 1.0F}, {-100, -20}},
                "PALMS", 30.0F, palette::kInkLight);
  auto& palms =
      ui_kit::label(engine, "toplananpTxt", &counts, {{200.0F, 70.0F}, {1.0F, 0.0F}, {-100, 35}},
                    "0", 52.0F, kPalmLeaf, TextAlignment::kCentre, true);
  // Both labels have the same type, so swapping them would still compile; the caller unpacks coins
  // first, then palms.
  return {&coins, &palms};
}

// Carries the panel's objects from buildCrashPanel to buildContact, which shares them out between
// the crash component and the countdown.
struct CrashPanel {
  SceneObject* yandinPanel = nullptr;
  SceneObject* yandinPanelget = nullptr;
  SceneObject* loadPanel = nullptr;
  SceneObject* panelAc = nullptr;
  SceneObject* rpeir = nullptr;
  SceneObject* yetrp = nullptr;
  SceneObject* rpbtn = nullptr;
  SceneObject* rekbtn = nullptr;
  SceneObject* rp2btn = nullptr;
  platform::Label* timee = nullptr;
};

// The crash panel: the countdown and the continues, shown 0.9 s after the panel opens.
CrashPanel buildCrashPanel(platform::Engine& engine, SceneObject& canvas, Carpma& crash) {
  // Builds three screens side by side on the canvas, all hidden: the crash panel, an empty
  // full-size group and the video loading notice.
  CrashPanel ui;
  ui.yandinPanel =
      &ui_kit::panel(engine, "yandinPanel", &canvas, {tuning::kCanvas}, palette::kPanelDim)
           .object();
  ui_kit::label(engine, "crashTitle", ui.yandinPanel, {{1000.0F, 160.0F}, {0.5F, 1.0F}, {0, -420}},
                "CRASHED!", 130.0F, palette::kInkLight, TextAlignment::kCentre, true);
  // The card has an active flag of its own below the crash panel. Opening the panel alone shows
  // the dimmed screen and the title; the card needs a second activation.
  ui.panelAc = &ui_kit::panel(engine, "panelAc", ui.yandinPanel,
                              {{860.0F, 980.0F}, {0.5F, 0.5F}, {0, -60}}, palette::kPanel)
                    .object();
  ui_kit::label(engine, "continueCaption", ui.panelAc, {{760.0F, 70.0F}, {0.5F, 1.0F}, {0, -90}},
                "CONTINUE?", 60.0F, palette::kInk, TextAlignment::kCentre, true);
  ui.timee =
      &ui_kit::label(engine, "timee", ui.panelAc, {{300.0F, 220.0F}, {0.5F, 1.0F}, {0, -260}}, "5",
                     200.0F, palette::kAccent, TextAlignment::kCentre, true);

  // The repair group and the "no kits" label share this place, so they overlap if both are active.
  // Inside the group the two repair buttons also cover each other, with the same caption and the
  // same handler.
  const Place repairPlace{{640.0F, 140.0F}, {0.5F, 0.0F}, {0, 400}};
  ui.rpeir = &ui_kit::group(engine, "rpeir", ui.panelAc, repairPlace);
  // The click handlers keep a reference to the crash component, which must live as long as these
  // buttons do.
  ui.rpbtn = &ui_kit::button(engine, "rpbtn", ui.rpeir, {repairPlace.size}, "REPAIR  -1 KIT",
                             ui_kit::primaryLook(), [&crash] { crash.rpBtn(); })
                  .object();
  ui.rp2btn = &ui_kit::button(engine, "rp2btn", ui.rpeir, {repairPlace.size}, "REPAIR  -1 KIT",
                              ui_kit::primaryLook(), [&crash] { crash.rpBtn(); })
                   .object();
  ui.yetrp = &ui_kit::label(engine, "yetrp", ui.panelAc, repairPlace, "NO REPAIR KITS LEFT", 48.0F,
                            palette::kInk, TextAlignment::kCentre, true)
                  .object();
  ui.rekbtn =
      &ui_kit::button(engine, "rekbtn", ui.panelAc, {{640.0F, 130.0F}, {0.5F, 0.0F}, {0, 220}},
                      "WATCH A VIDEO", ui_kit::secondaryLook(), [&crash] { crash.rekBtn(); })
           .object();
  // Clearing the card's own flag matters although its parent is hidden next: without it, the card
  // would appear the moment the panel opened.
  ui.panelAc->setActive(false);
  ui.yandinPanel->setActive(false);

  ui.yandinPanelget = &ui_kit::group(engine, "yandinPanelget", &canvas, {tuning::kCanvas});
  ui.yandinPanelget->setActive(false);
  ui.loadPanel =
      &ui_kit::panel(engine, "loadPanel", &canvas, {tuning::kCanvas}, palette::kPanelDim).object();
  ui_kit::label(engine, "loadCaption", ui.loadPanel, {{900.0F, 100.0F}}, "LOADING VIDEO...", 64.0F,
                palette::kInkLight, TextAlignment::kCentre, true);
  ui.loadPanel->setActive(false);
  return ui;
}

}  // namespace

// Works in dependency order: lookups, broken sections, the crash component and its panel, then the
// wiring of the three components.
void buildContact(platform::Engine& engine, const CarParts& car, const MenuParts& menus,
                  const std::array<SceneObject*, 6>& audio) {
  const SoundBank& sounds = SoundBank::instance();
  SceneObject* direc = engine.findObject("direc");
  SceneObject* magnet = engine.findObject("miknatisCollider");

  // This is a separate object placed at the car's start, not a child of the car, so it doesn't
  // follow the car by itself. The broken sections hang below it and move with it.
  SceneObject& carClon = engine.createObject("carClon");
  carClon.setPosition(car.car->position());
  const BrokenSection right =
      buildBrokenSection(engine, carClon, "sagA", "sagPA", "sagClon", 1.0F, car.paint.body);
  const BrokenSection left =
      buildBrokenSection(engine, carClon, "solA", "solPA", "solClon", -1.0F, car.paint.body);

  auto& crash = engine.createObject("carpma").addComponent<Carpma>();
  const CrashPanel ui = buildCrashPanel(engine, *menus.canvas, crash);

  crash.miknatis = magnet;
  crash.yandinPanel = ui.yandinPanel;
  crash.yandinPanelget = ui.yandinPanelget;
  crash.loadPanel = ui.loadPanel;
  crash.oyuniciMenu = menus.oyuniciMenu;
  crash.rpeir = ui.rpeir;
  crash.yetrp = ui.yetrp;
  // Markers and parts come from the same section, so index i in sagClon belongs to index i in
  // sagPA, and likewise on the left.
  crash.sagClon = right.places;
  crash.solClon = left.places;
  crash.carsolA = car.aracSol;
  crash.carsagA = car.aracSag;
  crash.sagA = right.root;
  crash.solA = left.root;
  crash.carA = car.car;
  crash.sagPA = right.parts;
  crash.solPA = left.parts;
  crash.carparcaCollider = {car.car, car.aracSag, car.aracSol};
  crash.aracSilindir = car.paint.cylinder;
  crash.rpText = menus.oyunicirp;
  // The audio array counts from zero while the fields count from one: mp5 is audio[4] and mp1 is
  // audio[0].
  crash.mp5 = audio[4];
  crash.mp1 = audio[0];
  crash.mp3 = audio[2];
  crash.repairM = sounds.clip("repairM");
  crash.direc = direc;
  crash.rpbtn = ui.rpbtn;
  crash.rekbtn = ui.rekbtn;
  crash.rp2btn = ui.rp2btn;

  // The countdown sits on the crash panel itself. Its field yandiPanel is a different object with
  // a similar name: the results screen, found by name.
  auto& countdown = ui.yandinPanel->addComponent<Yandin>();
  countdown.yandiPanel = engine.findObject("yandiPanel");
  countdown.panelAc = ui.panelAc;
  countdown.rpBtn = ui.rpbtn;
  countdown.adsBtn = ui.rekbtn;
  countdown.rp2Btn = ui.rp2btn;
  countdown.timee = ui.timee;

  auto& contact = car.car->addComponent<Coin>();
  const auto [coins, palms] = buildCounts(engine, *menus.oyuniciMenu);
  contact.toplanancTxt = coins;
  contact.toplananpTxt = palms;
  contact.miknatisCollider = magnet;
  contact.aracSag = car.aracSag;
  contact.aracSol = car.aracSol;
  // Three separate pairs in the same colours, so six coin bursts exist and several can be visible
  // at once.
  contact.part1 = &effectPair(engine, "part1", kCoinSpark, kCoinSparkDeep);
  contact.part2 = &effectPair(engine, "part2", kCoinSpark, kCoinSparkDeep);
  contact.part3 = &effectPair(engine, "part3", kCoinSpark, kCoinSparkDeep);
  contact.palmiyePart = &effectPair(engine, "palmiyePart", kPalmLeaf, kPalmLeafDeep);
  // This one is a single burst without a holder, so the field points at the hidden effect itself,
  // whereas the fields above point at an active holder with two hidden children.
  contact.miknatisPart = &burst(engine, "miknatisPart", nullptr, kMagnetSpark, kMagnetSparkDeep);
  contact.poolC1 = engine.findObject("yol1coinpool");
  contact.poolC2 = engine.findObject("yol2coinpool");
  contact.poolC3 = engine.findObject("yol3coinpool");
  contact.carClon = &carClon;
  // These are the same two roots the crash component holds as sagA and solA, so a change of state
  // made by one is seen by the other.
  contact.sag = right.root;
  contact.sol = left.root;
  contact.car = car.car;
  contact.handlerGame = engine.findObject("handlerGame");
  contact.res = tuning::kPalmEffectOffset;
  contact.touchKay = menus.touchKay;
  contact.geciciPanel = menus.geciciPanel;
  contact.mp2 = audio[1];
  contact.mp4 = audio[3];
  contact.mp1 = audio[0];
  contact.mp6 = audio[5];
  contact.mp3 = audio[2];
  contact.coinM = sounds.clip("coinM");
  contact.engelM = sounds.clip("engelM");
  contact.mikM = sounds.clip("mikM");
  contact.jumM = sounds.clip("jumM");
  contact.palmM = sounds.clip("palmM");
  contact.direc = direc;
}

}  // namespace scenes
