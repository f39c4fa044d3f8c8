/*
 * Builds the card that shows a finished run: a dim cover over the whole canvas, then a title,
 * score, three figure tiles, a cups row, an offer button and two ways out. Parents are created
 * before their children, and the labels and the button that the Yandingecis component works with
 * are stored in it as pointers. Animations are attached here but not started. The screen is
 * switched off as the last step, once its parts are wired.
 */
#include "scenes/results_prefab.h"

#include <memory>
#include <string>

#include "core/toplu_scr.h"
#include "endrun/yandingecis.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "scenes/menus.h"
#include "scenes/palette.h"
#include "scenes/sound_bank.h"
#include "scenes/ui_kit.h"
#include "session/tuning.h"

namespace scenes {
namespace {

using platform::AnimatedProperty;
using platform::Ease;
using platform::TextAlignment;
using ui_kit::Place;

constexpr platform::Vec2 kCardSize{920.0F, 1380.0F};
constexpr platform::Vec2 kTileSize{270.0F, 300.0F};
// Tiles are 270 wide, so a pitch of 295 leaves gaps of 25. Three of them span 860 of the card's
// 920, with 30 left on either side.
constexpr float kTileSpacing = 295.0F;

// A label grows in from half size with a little overshoot while it fades in.
std::shared_ptr<platform::AnimationClip> popIn(const char* name) {
  auto clip = std::make_shared<platform::AnimationClip>(name);
  // Scale passes full size to reach 1.15 at 0.25 and settles at 1.0 at 0.4. The fade ends at 0.3,
  // so the label is opaque before it settles.
  const std::vector<platform::Key> scale = {
      {0.0F, 0.5F, Ease::kInOut}, {0.25F, 1.15F, Ease::kInOut}, {0.4F, 1.0F}};
  clip->addTrack("", AnimatedProperty::kLocalScaleX, scale);
  clip->addTrack("", AnimatedProperty::kLocalScaleY, scale);
  clip->addTrack("", AnimatedProperty::kAlpha, {{0.0F, 0.0F}, {0.3F, 1.0F}});
  return clip;
}

// A visible label swells and settles, to say its count comes next.
std::shared_ptr<platform::AnimationClip> punch(const char* name) {
  // The scale starts and ends at 1.0, so a label already on show does not jump.
  auto clip = std::make_shared<platform::AnimationClip>(name);
  const std::vector<platform::Key> scale = {
      {0.0F, 1.0F, Ease::kInOut}, {0.15F, 1.3F, Ease::kInOut}, {0.35F, 1.0F}};
  clip->addTrack("", AnimatedProperty::kLocalScaleX, scale);
  clip->addTrack("", AnimatedProperty::kLocalScaleY, scale);
  return clip;
}

// A label with an animation player holding `clip`; hidden labels wait for their clip to
// fade them in.
platform::Label& animatedLabel(platform::Label& label,
                               std::shared_ptr<platform::AnimationClip> clip, bool hidden) {
  label.object().addComponent<platform::Animator>().addClip(std::move(clip));
  // Hide a label only if its clip raises alpha, as popIn's does; with punch, which has no alpha
  // track, it would stay invisible.
  if (hidden) {
    label.setAlpha(0.0F);
  }
  return label;
}

// One of the three figures of the run: a blue tile with a caption over a big value label.
platform::Label& tile(platform::Engine& engine, platform::SceneObject& card, float x,
                      const char* caption, const std::string& valueName, const char* unit) {
  // The names grow out of valueName: "distance" gives distanceTile, distanceCaption and
  // distanceUnit, while the value label keeps the plain name. The caption hangs from the tile's
  // top edge and the unit stands on its bottom edge; a null unit leaves that line out.
  platform::SceneObject& holder =
      ui_kit::panel(engine, valueName + "Tile", &card, {kTileSize, {0.5F, 1.0F}, {x, -560}},
                    palette::kSecondary)
          .object();
  ui_kit::label(engine, valueName + "Caption", &holder, {{250.0F, 50.0F}, {0.5F, 1.0F}, {0, -45}},
                caption, 36.0F, palette::kInkLight);
  if (unit != nullptr) {
    ui_kit::label(engine, valueName + "Unit", &holder, {{250.0F, 50.0F}, {0.5F, 0.0F}, {0, 45}},
                  unit, 36.0F, palette::kInkLight);
  }
  return ui_kit::label(engine, valueName, &holder, {{250.0F, 130.0F}, {0.5F, 0.5F}, {0, -5}}, "0",
                       104.0F, palette::kInkLight, TextAlignment::kCentre, true);
}

// The free-coin offer's button, in the green of a reward. Its click belongs to the offer, which
// adds its own handler.
platform::Button& freeCoinButton(platform::Engine& engine, platform::SceneObject& card) {
  const Place place{{680.0F, 120.0F}, {0.5F, 1.0F}, {0, -950}};
  // Assembled from a bare group and a Button, with no handler attached here. The pressed colour is
  // the normal green moved a fifth of the way to black, and the caption takes the button's full
  // size.
  platform::SceneObject& object = ui_kit::group(engine, "freeBtn", &card, place);
  auto& button = object.addComponent<platform::Button>();
  button.setNormalColour(palette::kGrass);
  button.setPressedColour(platform::lerp(palette::kGrass, platform::Colour::black(), 0.2F));
  button.setDisabledColour(palette::kDisabled);
  ui_kit::label(engine, "freeBtnText", &object, Place{place.size}, "+50 FREE COINS", 50.0F,
                palette::kInkLight, TextAlignment::kCentre, true);
  return button;
}

}  // namespace

// `menus` must already hold its canvas and score label, because both are used here. The two
// buttons keep a reference to `run` and the component keeps the address of `mp5`, so both must
// outlive this screen.
void buildResults(platform::Engine& engine, TopluScr& run, const MenuParts& menus,
                  platform::SceneObject& mp5) {
  const Place wholeScreen{tuning::kCanvas};
  platform::SceneObject& screen = ui_kit::group(engine, "yandiPanel", menus.canvas, wholeScreen);
  // A dim cover under the card, so the run behind can no longer be touched. It is the card's
  // sibling: a panel's alpha also fades everything below it.
  ui_kit::panel(engine, "yandiCover", &screen, wholeScreen, palette::kPanelDim);
  platform::SceneObject& card = ui_kit::panel(engine, "yandiCard", &screen,
                                              {kCardSize, {0.5F, 0.5F}, {0, 40}}, palette::kPanel)
                                    .object();
  ui_kit::label(engine, "yandiTitle", &card, {{820.0F, 130.0F}, {0.5F, 1.0F}, {0, -110}},
                "RUN OVER", 104.0F, palette::kInk, TextAlignment::kCentre, true);

  auto& results = screen.addComponent<Yandingecis>();
  results.scOku = menus.score;
  results.score = &animatedLabel(
      ui_kit::label(engine, "resultsScore", &card, {{840.0F, 110.0F}, {0.5F, 1.0F}, {0, -260}},
                    "SCORE : 0", 84.0F, palette::kAccent, TextAlignment::kCentre, true),
      popIn("scoreanim"), true);
  results.distance = &animatedLabel(tile(engine, card, -kTileSpacing, "DISTANCE", "distance", "KM"),
                                    popIn("distancean"), true);
  // Coins and palms show their "0" from the start, so they take a punch and stay visible, unlike
  // the score and the distance, which wait at alpha 0 for their pop-in.
  results.bt = &animatedLabel(tile(engine, card, 0.0F, "COINS", "bt", nullptr),
                              punch("disatnceanim"), false);
  results.pm = &animatedLabel(tile(engine, card, kTileSpacing, "PALMS", "pm", nullptr),
                              punch("pmanim"), false);

  platform::SceneObject& cups =
      ui_kit::panel(engine, "resultsCups", &card, {{560.0F, 110.0F}, {0.5F, 1.0F}, {0, -790}},
                    palette::kBarTrack)
          .object();
  ui_kit::label(engine, "resultsCupsCaption", &cups, {{300.0F, 110.0F}, {0.0F, 0.5F}, {190, 0}},
                "CUPS", 48.0F, palette::kInk, TextAlignment::kLeft, true);
  results.anamenucp =
      &ui_kit::label(engine, "resultsCp", &cups, {{200.0F, 110.0F}, {1.0F, 0.5F}, {-130, 0}}, "0",
                     64.0F, palette::kInk, TextAlignment::kRight, true);

  results.freeBtn = &freeCoinButton(engine, card);

  ui_kit::ButtonLook again = ui_kit::primaryLook();
  again.fontSize = 66.0F;
  // Both buttons are placed from the card's bottom edge: this one spans 185 to 335 above it and
  // the next 45 to 165, which leaves a gap of 20.
  ui_kit::button(engine, "restart2", &card, {{680.0F, 150.0F}, {0.5F, 0.0F}, {0, 260}},
                 "PLAY AGAIN", again, [&run] { run.restart(); });
  ui_kit::button(engine, "mainMneu2", &card, {{680.0F, 120.0F}, {0.5F, 0.0F}, {0, 105}},
                 "MAIN MENU", ui_kit::secondaryLook(), [&run] { run.mainMneu(); });

  results.mp5 = &mp5;
  results.say = SoundBank::instance().clip("say");
  // Hides the whole subtree at once, cover and card alike, so the cover does not lie over the
  // menus before a run has ended.
  screen.setActive(false);
}

}  // namespace scenes
