/*
 * Builds the main menu, the display shown during a run with its pause panel, and a five-card
 * guide, all on one canvas, plus a notice strip on a second canvas. The builders fill one
 * MenuParts with pointers to the objects and labels that other code changes later, so the numbers
 * written here are only starting texts. Button presses go straight to TopluScr through lambdas
 * that hold it by reference, so it has to outlive the buttons. The run's labels get their outline
 * in a separate pass, which needs a MenuParts that is already filled.
 */
#include "scenes/menus.h"

#include <string>

#include "controls/input_words.h"
#include "core/saving_notice.h"
#include "core/toplu_scr.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "scenes/palette.h"
#include "scenes/ui_kit.h"
#include "session/tuning.h"

namespace scenes {
namespace {

using platform::TextAlignment;
using ui_kit::Place;

// The dark rim of the run's labels (reference pixels): white digits stay whole where the
// road's white lines or the sky run behind them.
constexpr float kRunOutline = 4.0F;

// A rounded-looking badge: a panel with a caption above a value label.
platform::Label& badge(platform::Engine& engine, platform::SceneObject& holder, const char* caption,
                       const std::string& valueName, const std::string& value) {
  // The caption hangs from the holder's top edge and the value stands on its bottom edge, so a
  // taller holder only widens the gap. At a height of 150 their centres are 150 - 34 - 44 = 72
  // apart, at 210 they are 132 apart.
  ui_kit::label(engine, std::string(holder.name()) + "Caption", &holder,
                {{220.0F, 50.0F}, {0.5F, 1.0F}, {0, -34}}, caption, 34.0F, palette::kInk);
  return ui_kit::label(engine, valueName, &holder, {{220.0F, 70.0F}, {0.5F, 0.0F}, {0, 44}}, value,
                       56.0F, palette::kInk, TextAlignment::kCentre, true);
}

// A badge of two captioned values, one above the other.
void twoRowBadge(platform::Engine& engine, platform::SceneObject& holder, const char* caption,
                 const std::string& valueName, platform::Label*& value, const char* caption2,
                 const std::string& valueName2, platform::Label*& value2) {
  // Both value labels go back through the pointer references, usually fields of MenuParts. The
  // first pair is measured from the top and the second from the bottom, which is laid out for a
  // holder 210 high: the centres then lie 26, 70, 126 and 174 below the top. At the default height
  // of 150 the second caption would land at 66, on top of the first value.
  const std::string name = holder.name();
  ui_kit::label(engine, name + "Caption", &holder, {{220.0F, 44.0F}, {0.5F, 1.0F}, {0, -26}},
                caption, 30.0F, palette::kInk);
  value = &ui_kit::label(engine, valueName, &holder, {{220.0F, 64.0F}, {0.5F, 1.0F}, {0, -70}}, "0",
                         52.0F, palette::kInk, TextAlignment::kCentre, true);
  ui_kit::label(engine, name + "Caption2", &holder, {{220.0F, 44.0F}, {0.5F, 0.0F}, {0, 84}},
                caption2, 30.0F, palette::kInk);
  value2 = &ui_kit::label(engine, valueName2, &holder, {{220.0F, 64.0F}, {0.5F, 0.0F}, {0, 36}},
                          "0", 52.0F, palette::kInk, TextAlignment::kCentre, true);
}

// Returns the panel's object rather than the panel, because the badge labels are parented to it
// and take their caption names from it. A two-row badge must pass its own height, as the default
// fits a single row.
platform::SceneObject& badgeHolder(platform::Engine& engine, const char* name,
                                   platform::SceneObject* parent, platform::Vec2 anchor,
                                   platform::Vec2 offset, float height = 150.0F) {
  return ui_kit::panel(engine, name, parent, {{240.0F, height}, anchor, offset}, palette::kPanel)
      .object();
}

// The top bar of the run slides down into view.
std::shared_ptr<platform::AnimationClip> slideDown(const char* name, float from) {
  // Moves the animated object's local Y from `from` to 0 in 0.45 seconds, easing in and out. The
  // clip is shared, so it lives on after this function returns for as long as an animator holds
  // it.
  auto clip = std::make_shared<platform::AnimationClip>(name);
  clip->addTrack("", platform::AnimatedProperty::kLocalPositionY,
                 {{0.0F, from, platform::Ease::kInOut}, {0.45F, 0.0F}});
  return clip;
}

// Needs `parts.canvas` to be set already. Fills the badge, play and door fields of `parts`, and
// leaves the three doors as empty groups.
void buildMainMenu(platform::Engine& engine, MenuParts& parts, TopluScr& run) {
  platform::SceneObject& menu = ui_kit::group(engine, "anaMenu", parts.canvas, {tuning::kCanvas});
  parts.anaMenu = &menu;
  ui_kit::label(engine, "gameTitle", &menu, {{1000.0F, 170.0F}, {0.5F, 1.0F}, {0, -330}}, "SIDECUT",
                150.0F, palette::kInkLight, TextAlignment::kCentre, true);
  ui_kit::label(engine, "gameTagline", &menu, {{1000.0F, 70.0F}, {0.5F, 1.0F}, {0, -440}},
                "Swipe to slide. Cut to survive.", 46.0F, palette::kInkLight);

  // Coins and palms share one badge, so it is 210 high while the repair kit badge keeps 150. The
  // different offsets line up their top edges: 140 - 105 and 110 - 75 both give 35.
  parts.coinp = &badgeHolder(engine, "coinp", &menu, {0.0F, 1.0F}, {150, -140}, 210.0F);
  twoRowBadge(engine, *parts.coinp, "COINS", "anamenubt", parts.anamenubt, "PALMS", "anamenupm",
              parts.anamenupm);
  parts.repp = &badgeHolder(engine, "repp", &menu, {1.0F, 1.0F}, {-150, -110});
  parts.anamenurp = &badge(engine, *parts.repp, "REPAIR KITS", "anamenurp", "0");
  // One row in a 210 high holder, to match the two-row badge beside it. The centres at -135 and
  // 135 are 270 apart and each badge is 240 wide, which leaves a gap of 30.
  parts.cupp = &badgeHolder(engine, "cupp", &menu, {0.5F, 1.0F}, {-135, -630}, 210.0F);
  parts.anamenucpp = &badge(engine, *parts.cupp, "CUPS", "anamenucpp", "0");
  parts.disp = &badgeHolder(engine, "disp", &menu, {0.5F, 1.0F}, {135, -630}, 210.0F);
  twoRowBadge(engine, *parts.disp, "BEST SCORE", "anamenubest", parts.anamenubest, "BEST KM",
              "anamenuds", parts.anamenuds);

  platform::SceneObject& play =
      ui_kit::group(engine, "playBtn", &menu, {{640.0F, 200.0F}, {0.5F, 0.0F}, {0, 620}});
  parts.playBtn = &play;
  // A local copy of the look, so the larger font stays with this one button and the other primary
  // buttons keep theirs.
  ui_kit::ButtonLook big = ui_kit::primaryLook();
  big.fontSize = 84.0F;
  parts.tapPlaybtn =
      &ui_kit::button(engine, "tapPlaybtn", &play, {{640.0F, 200.0F}}, "TAP TO PLAY", big, [&run] {
         run.tapToplay();
       }).object();

  // The garage's doors along the bottom: the garage puts the buttons that open its panels
  // into them.
  const char* doors[3] = {"st", "sett", "cutt"};
  // The doors sit at -340, 0 and 340 from the middle, 40 apart at a width of 300. The order of the
  // names must match the chain of conditions that stores each door in its field, or a panel's
  // button ends up in the wrong place.
  for (int i = 0; i < 3; ++i) {
    platform::SceneObject& door =
        ui_kit::group(engine, doors[i], &menu,
                      {{300.0F, 150.0F}, {0.5F, 0.0F}, {static_cast<float>(i - 1) * 340.0F, 330}});
    (i == 0 ? parts.st : i == 1 ? parts.sett : parts.cutt) = &door;
  }
}

// Stacks five cards in the same spot and hides them all, so no more than one should be active at a
// time. Showing the first card and moving on to the next is left to TopluScr, whose methods the
// card buttons call.
void buildGuide(platform::Engine& engine, MenuParts& parts, TopluScr& run) {
  platform::SceneObject& overlay =
      ui_kit::group(engine, "geciciPanel", parts.canvas, {tuning::kCanvas});
  parts.geciciPanel = &overlay;
  // The arrays of this function run in parallel: entry i of each describes card i, so adding,
  // removing or moving a step means changing them all, along with the loop's bound.
  const char* steps[5] = {
      "Hi, I'm Mia. Welcome to the garage! Let me show you around.",
      "Coins and repair kits: coins buy paint and cutters, a kit continues a crashed run.",
      "Tap PLAY and the car drives itself. Your swipes slide its side sections.",
      "The store sells repair kits. Settings hold the volumes.",
      "Cups come with every hundred coins. Beat your best distance!",
  };
  // The steps that say how to play, as told to a player on the keyboard or a gamepad.
  const char* keySteps[5] = {
      "Hi, I'm Mia. Welcome to the garage! Press Enter and I'll show you around.",
      nullptr,
      "Press Space to play. The arrow keys or A, D, W, S slide the side sections; Esc pauses.",
      "The store sells repair kits. Settings hold the volumes. Tab moves between buttons.",
      nullptr,
  };
  // A null here has to stand at the same index as in `keySteps`, because the loop checks only that
  // array before it passes on both texts.
  const char* padSteps[5] = {
      "Hi, I'm Mia. Welcome to the garage! Press A and I'll show you around.",
      nullptr,
      "Press A to play. The stick or the d-pad slides the side sections; Start pauses.",
      "The store sells repair kits. Settings hold the volumes. The d-pad picks a button.",
      nullptr,
  };
  const char* buttons[5] = {"next1", "next2", "next3", "next4", "finish"};
  // Pointers to member functions let one loop wire five different methods: card 1 calls next1 and
  // card 5 calls finish.
  void (TopluScr::*ops[5])() = {&TopluScr::next1, &TopluScr::next2, &TopluScr::next3,
                                &TopluScr::next4, &TopluScr::finish};
  // The cards sit in the upper half, so that their buttons stay clear of the answers of the
  // consent card that a first launch shows over them.
  for (int i = 0; i < 5; ++i) {
    platform::SceneObject& card =
        ui_kit::panel(engine, "women" + std::to_string(i + 1), &overlay,
                      {{920.0F, 380.0F}, {0.5F, 0.5F}, {0, 290}}, palette::kPanel)
            .object();
    ui_kit::panel(engine, "women" + std::to_string(i + 1) + "Face", &card,
                  {{150.0F, 150.0F}, {0.0F, 1.0F}, {110, -110}}, platform::Colour::white())
        .setImageName("guideFace");
    // The text is 680 wide around x = 560, so it spans 220 to 900 inside the card's 920 and stays
    // clear of the face, which ends at 185.
    platform::Label& text = ui_kit::label(engine, "women" + std::to_string(i + 1) + "Text", &card,
                                          {{680.0F, 250.0F}, {0.0F, 1.0F}, {560, -150}}, steps[i],
                                          42.0F, palette::kInk, TextAlignment::kTopLeft);
    // Steps without key wording, the second and the fifth, get no InputWords and keep the same
    // text for every input device.
    if (keySteps[i] != nullptr) {
      auto& words = text.object().addComponent<InputWords>();
      words.label = &text;
      words.pointerWords = steps[i];
      words.keyWords = keySteps[i];
      words.padWords = padSteps[i];
    }
    // `op` is copied into the lambda because `ops` and `i` are gone by the time the button is
    // pressed; only `run` is held by reference.
    ui_kit::button(engine, buttons[i], &card, {{300.0F, 110.0F}, {1.0F, 0.0F}, {-190, 85}},
                   i == 4 ? "GOT IT" : "NEXT", ui_kit::secondaryLook(),
                   [&run, op = ops[i]] { (run.*op)(); });
    card.setActive(false);
    // The array counts from 0 while the names count from 1, so `women[0]` is the card named
    // "women1".
    parts.women[static_cast<std::size_t>(i)] = &card;
  }
  // The tutorial's gesture hint over the road, filled by the tutorial; it shows nothing until
  // a hint plays its clip.
  platform::SceneObject& hint =
      ui_kit::group(engine, "touchKay", &overlay, {{1000.0F, 460.0F}, {0.5F, 0.5F}, {0, 330}});
  hint.addComponent<platform::Animator>();
  hint.setActive(false);
  parts.touchKay = &hint;
}

// Leaves the display itself active and hides only its pause panel. Like the other builders, it
// needs `parts.canvas` to be set first.
void buildInGame(platform::Engine& engine, MenuParts& parts, TopluScr& run) {
  platform::SceneObject& game =
      ui_kit::group(engine, "oyuniciMenu", parts.canvas, {tuning::kCanvas});
  parts.oyuniciMenu = &game;

  // The bar's dim backing is its first child, not the bar itself, so that it does not fade the
  // bar's labels and button with it.
  platform::SceneObject& bar =
      ui_kit::group(engine, "ustBar", &game, {{tuning::kCanvas.x, 190.0F}, {0.5F, 1.0F}, {0, -95}});
  ui_kit::panel(engine, "ustBarBack", &bar, {{tuning::kCanvas.x, 190.0F}}, palette::kPanelDim);
  // The slide starts at 240, which is more than the bar's height of 190, so the bar begins further
  // up than its own height from where it comes to rest.
  bar.addComponent<platform::Animator>().addClip(slideDown("ustKayanim", 240.0F));
  parts.score = &ui_kit::label(engine, "score", &bar, {{400.0F, 120.0F}, {0.5F, 0.5F}, {0, 0}}, "0",
                               96.0F, palette::kInkLight, TextAlignment::kCentre, true);
  ui_kit::label(engine, "rpCaption", &bar, {{160.0F, 50.0F}, {0.0F, 0.5F}, {110, 30}}, "KITS",
                32.0F, palette::kInkLight);
  parts.oyunicirp =
      &ui_kit::label(engine, "oyunicirp", &bar, {{160.0F, 70.0F}, {0.0F, 0.5F}, {110, -25}}, "0",
                     52.0F, palette::kInkLight, TextAlignment::kCentre, true);
  ui_kit::label(engine, "cpCaption", &bar, {{160.0F, 50.0F}, {0.0F, 0.5F}, {270, 30}}, "CUPS",
                32.0F, palette::kInkLight);
  parts.oyuniciCp =
      &ui_kit::label(engine, "oyuniciCp", &bar, {{160.0F, 70.0F}, {0.0F, 0.5F}, {270, -25}}, "0",
                     52.0F, palette::kInkLight, TextAlignment::kCentre, true);
  ui_kit::ButtonLook pauseLook = ui_kit::secondaryLook();
  pauseLook.fontSize = 60.0F;
  parts.pauseBtn =
      &ui_kit::button(engine, "pauseBtn", &bar, {{140.0F, 140.0F}, {1.0F, 0.5F}, {-100, 0}}, "II",
                      pauseLook, [&run] { run.oyunPause(); })
           .object();

  // Speed readings are anchored to the left edge and distance to the right, with mirrored offsets
  // of 200 and -200. At a width of 340 each label keeps 30 from its edge, whatever the canvas
  // width.
  platform::SceneObject& gauges =
      ui_kit::group(engine, "gauges", &game, {{tuning::kCanvas.x, 160.0F}, {0.5F, 0.0F}, {0, 110}});
  parts.hiztxt =
      &ui_kit::label(engine, "hiztxt", &gauges, {{340.0F, 80.0F}, {0.0F, 0.5F}, {200, 20}},
                     "0 Km/h", 54.0F, palette::kInkLight, TextAlignment::kLeft, true);
  parts.hizimiz =
      &ui_kit::label(engine, "hizimiz", &gauges, {{340.0F, 60.0F}, {0.0F, 0.5F}, {200, -45}}, "0v",
                     38.0F, palette::kInkLight, TextAlignment::kLeft);
  parts.mesafetxt =
      &ui_kit::label(engine, "mesafetxt", &gauges, {{340.0F, 80.0F}, {1.0F, 0.5F}, {-200, 20}},
                     "0 Km", 54.0F, palette::kInkLight, TextAlignment::kRight, true);

  // The pause panel over everything: resume, the overall volume, and the ways out.
  // The dim backdrop is the card's sibling, not its parent, so it doesn't fade the card.
  platform::SceneObject& pause = ui_kit::group(engine, "oyuniciAyar", &game, {tuning::kCanvas});
  ui_kit::panel(engine, "pauseDim", &pause, {tuning::kCanvas}, palette::kPanelDim);
  parts.oyuniciAyar = &pause;
  platform::SceneObject& card =
      ui_kit::panel(engine, "pauseCard", &pause, {{860.0F, 900.0F}}, palette::kPanel).object();
  ui_kit::label(engine, "pauseTitle", &card, {{700.0F, 120.0F}, {0.5F, 1.0F}, {0, -110}}, "PAUSED",
                90.0F, palette::kInk, TextAlignment::kCentre, true);
  ui_kit::label(engine, "volumeCaption", &card, {{700.0F, 60.0F}, {0.5F, 1.0F}, {0, -250}},
                "VOLUME", 40.0F, palette::kInk);
  // The slider runs from 0 to 1 and starts at full volume. No handler is attached here, so its
  // value has to be read and set through `parts.oyuniciPlay`.
  parts.oyuniciPlay = &ui_kit::slider(engine, "oyuniciPlay", &card,
                                      {{640.0F, 60.0F}, {0.5F, 1.0F}, {0, -320}}, 0.0F, 1.0F, 1.0F);
  ui_kit::button(engine, "oyunResume", &card, {{600.0F, 130.0F}, {0.5F, 0.0F}, {0, 420}}, "RESUME",
                 ui_kit::primaryLook(), [&run] { run.oyunResume(); });
  ui_kit::button(engine, "restart", &card, {{600.0F, 120.0F}, {0.5F, 0.0F}, {0, 260}}, "RESTART",
                 ui_kit::secondaryLook(), [&run] { run.restart(); });
  ui_kit::button(engine, "mainMneu", &card, {{600.0F, 120.0F}, {0.5F, 0.0F}, {0, 110}}, "MAIN MENU",
                 ui_kit::secondaryLook(), [&run] { run.mainMneu(); });
  // The backdrop and the card both hang below `pause`, so this one switch hides or shows them
  // together.
  pause.setActive(false);
}

// Gives `object`'s labels and those below it the run's outline, leaving out `except`.
void outlineLabels(platform::SceneObject& object, const platform::SceneObject* except) {
  // Returns before looking at the children, so everything below `except` is left out as well. With
  // a null `except` nothing matches and the whole tree is outlined.
  if (&object == except) {
    return;
  }
  // Holders and panels without a label give null here and are passed over, but their children are
  // still visited.
  if (auto* label = object.getComponent<platform::Label>()) {
    label->setOutline(palette::kInk, kRunOutline);
  }
  for (platform::SceneObject* child : object.children()) {
    outlineLabels(*child, except);
  }
}

}  // namespace

// Call this after buildMenus, since it dereferences `oyuniciMenu`, and after any other label has
// been added to the run's display, because it reaches only the labels that exist at that moment.
// The pause panel is left out: its title and volume caption are already in the ink colour that the
// outline uses.
void outlineRunLabels(const MenuParts& parts) {
  outlineLabels(*parts.oyuniciMenu, parts.oyuniciAyar);
}

// The canvas comes first because all three builders attach their root group to it. The result is
// returned by value but holds plain pointers into the scene, so they are valid only while those
// objects exist.
MenuParts buildMenus(platform::Engine& engine, TopluScr& run) {
  MenuParts parts;
  parts.canvas = &ui_kit::group(engine, "canvas", nullptr, {tuning::kCanvas});
  buildMainMenu(engine, parts, run);
  buildInGame(engine, parts, run);
  buildGuide(engine, parts, run);
  return parts;
}

// The notice has its own root canvas, so hiding the menu or the run's display doesn't hide it too.
void buildSavingNotice(platform::Engine& engine) {
  platform::SceneObject& canvas = ui_kit::group(engine, "savingCanvas", nullptr, {tuning::kCanvas});
  // A thin strip at the top's middle, between the menu's badges and over the run's score bar
  // edge, clear of every button; it lets presses through.
  platform::Panel& strip =
      ui_kit::panel(engine, "savingNotice", &canvas, {{520.0F, 56.0F}, {0.5F, 1.0F}, {0, -30}},
                    platform::Colour{0.55F, 0.10F, 0.08F, 0.85F});
  strip.setRaycastTarget(false);
  ui_kit::label(engine, "savingNoticeText", &strip.object(), {{500.0F, 50.0F}},
                "Progress is not being saved", 30.0F, palette::kInkLight);
  strip.object().setActive(false);
  // The component sits on the canvas, which stays active, and not on the strip, which starts
  // hidden and is handed over as the object to show.
  canvas.addComponent<SavingNotice>().notice = &strip.object();
}

}  // namespace scenes
