/*
 * Builds the sound settings and ties them to one Soundsc component. Its pointers to audio objects,
 * sliders and the privacy panel are filled in here, and slider changes and button presses call its
 * methods through handlers that hold a reference to it. The last step walks the scene and gives
 * the buttons found there a click sound, so this has to run after the builders whose buttons
 * should click; one made later needs addSettingsClick().
 */
#include "scenes/settings_prefab.h"

#include <string>
#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "scenes/menus.h"
#include "scenes/palette.h"
#include "scenes/sound_bank.h"
#include "scenes/ui_kit.h"
#include "session/tuning.h"
#include "settings/soundsc.h"

namespace scenes {
namespace {

using platform::SceneObject;
using platform::TextAlignment;
using ui_kit::Place;

constexpr float kRowWidth = 760.0F;
constexpr float kRowPitch = 150.0F;
constexpr float kButtonPitch = 140.0F;

constexpr const char* kPrivacyText =
    "Sidecut keeps your progress, balances,\n"
    "paint, equipment and volume settings\n"
    "on this device only. The game itself\n"
    "sends none of it anywhere.\n"
    "\n"
    "Adverts come from an advertising\n"
    "network. When you agree to personal\n"
    "adverts, it may use your device's\n"
    "advertising identifier to choose\n"
    "them; when you decline, it shows\n"
    "general adverts only. You can change\n"
    "the advertising identifier in your\n"
    "device's settings at any time.\n"
    "\n"
    "The social buttons open the maker's\n"
    "pages in your browser, where those\n"
    "sites' own policies apply.";

// A captioned volume slider, the row's top `top` pixels below the rows' top edge.
platform::Slider& volumeRow(platform::Engine& engine, SceneObject& rows, const char* name,
                            const char* caption, float top) {
  // A row's caption covers 0 to 50 below `top` and its slider 60 to 120, as both are placed by
  // their centres. With rows 150 apart, 30 stay free before the next caption.
  ui_kit::label(engine, std::string(name) + "Caption", &rows,
                {{kRowWidth, 50.0F}, {0.5F, 1.0F}, {0, -top - 25.0F}}, caption, 40.0F,
                palette::kInk, TextAlignment::kLeft, true);
  return ui_kit::slider(engine, name, &rows, {{kRowWidth, 60.0F}, {0.5F, 1.0F}, {0, -top - 90.0F}},
                        0.0F, 1.0F, 1.0F);
}

// The privacy-policy panel: a dimmed screen over everything with the text and a close button.
// The shade and the card are siblings, so the shade's alpha does not fade the card.
SceneObject& buildPrivacyPanel(platform::Engine& engine, const MenuParts& menus, Soundsc& sounds) {
  SceneObject& panel = ui_kit::group(engine, "gizlilikPanel", menus.canvas, {tuning::kCanvas});
  ui_kit::panel(engine, "gizlilikShade", &panel, {tuning::kCanvas}, palette::kPanelDim);
  SceneObject& card =
      ui_kit::panel(engine, "gizlilikCard", &panel, {{920.0F, 1250.0F}}, palette::kPanel).object();
  ui_kit::label(engine, "gizlilikTitle", &card, {{800.0F, 110.0F}, {0.5F, 1.0F}, {0, -100}},
                "PRIVACY POLICY", 72.0F, palette::kInk, TextAlignment::kCentre, true);
  ui_kit::label(engine, "gizlilikText", &card, {{800.0F, 800.0F}, {0.5F, 1.0F}, {0, -570}},
                kPrivacyText, 40.0F, palette::kInk, TextAlignment::kTopLeft);
  ui_kit::button(engine, "closePrivacy", &card, {{500.0F, 130.0F}, {0.5F, 0.0F}, {0, 120}}, "CLOSE",
                 ui_kit::primaryLook(), [&sounds] { sounds.closePrivacy(); });
  panel.setActive(false);
  return panel;
}

// Every button of the subtree under `object` also plays the settings' click.
void addClicks(SceneObject& object, platform::Engine& engine) {
  // The object itself is tested before its children, so a root that is a button counts too. The
  // handler is added beside existing ones, so a second walk over the same tree would make a press
  // click twice.
  if (auto* button = object.getComponent<platform::Button>()) {
    addSettingsClick(*button, engine);
  }
  for (SceneObject* child : object.children()) {
    addClicks(*child, engine);
  }
}

}  // namespace

void connectVolumeSliders(Soundsc& sounds) {
  // Pairs a slider with the method to run when it changes. All five pointers are dereferenced
  // without a check, so they must be set beforehand, including the in-game one, which comes from
  // the menus.
  const std::pair<platform::Slider*, void (Soundsc::*)()> sliders[] = {
      {sounds.playsoundic, &Soundsc::onvaluePlayOyunici},
      {sounds.playsound, &Soundsc::onvaluePlay},
      {sounds.enginesound, &Soundsc::onvalueEngine},
      {sounds.effectsound, &Soundsc::onvalueEffect},
      {sounds.musicsound, &Soundsc::onvalueMusic},
  };
  for (const auto& [slider, operation] : sliders) {
    // The new value is dropped and the method called without it. `op` is a copy because the array
    // is gone when the handler runs, while `sounds` is held by reference and must outlive the
    // sliders.
    slider->addOnValueChanged([&sounds, op = operation](float /*value*/) { (sounds.*op)(); });
  }
}

void addSettingsClick(platform::Button& button, platform::Engine& engine) {
  button.addOnClick([&engine] {
    // The component is looked up at press time, so a button can be wired before it exists; with
    // none found, this handler does nothing.
    if (auto* sounds = engine.findComponent<Soundsc>()) {
      sounds->buttonSound();
    }
  });
}

void buildSoundSettings(platform::Engine& engine, const MenuParts& menus, SceneObject& rows,
                        const std::array<SceneObject*, 6>& audio) {
  auto& sounds = engine.createObject("soundsc").addComponent<Soundsc>();
  // Not on the camera itself, which the paint shop hides while its preview cameras show the
  // car: the click needs a source that is active on every screen. Sounds carry no position, so
  // it need not sit where the listener is.
  SceneObject& click = engine.createObject("kameraClick");
  click.addComponent<platform::AudioSource>();
  sounds.kamera = &click;
  sounds.click = SoundBank::instance().clip("click");
  // The array is read by position, from audio[0] for mp1 to audio[5] for mp6, so the caller's
  // order matters.
  sounds.mp1 = audio[0];
  sounds.mp2 = audio[1];
  sounds.mp3 = audio[2];
  sounds.mp4 = audio[3];
  sounds.mp5 = audio[4];
  sounds.mp6 = audio[5];

  sounds.playsoundic = menus.oyuniciPlay;
  sounds.playsound = &volumeRow(engine, rows, "playsound", "VOLUME", 0.0F);
  sounds.enginesound = &volumeRow(engine, rows, "enginesound", "ENGINE", kRowPitch);
  sounds.musicsound = &volumeRow(engine, rows, "musicsound", "MUSIC", 2.0F * kRowPitch);
  sounds.effectsound = &volumeRow(engine, rows, "effectsound", "EFFECTS", 3.0F * kRowPitch);
  connectVolumeSliders(sounds);

  const struct {
    const char* name;
    const char* caption;
    void (Soundsc::*operation)();
  } buttons[] = {
      {"privacyPolicy", "PRIVACY POLICY", &Soundsc::privacyPolicy},
      {"faceOpen", "FACEBOOK", &Soundsc::faceOpen},
      {"instaOpen", "INSTAGRAM", &Soundsc::instaOpen},
  };
  // Four slider rows take 600, and 40 more set the buttons apart: their tops lie at 640, 780 and
  // 920. At 110 high and 140 apart they leave gaps of 30.
  float top = 4.0F * kRowPitch + 40.0F;
  for (const auto& entry : buttons) {
    ui_kit::button(engine, entry.name, &rows,
                   {{kRowWidth, 110.0F}, {0.5F, 1.0F}, {0, -top - 55.0F}}, entry.caption,
                   ui_kit::secondaryLook(), [&sounds, op = entry.operation] { (sounds.*op)(); });
    top += kButtonPitch;
  }

  // Built before the walk below, so that its close button already exists by then.
  sounds.gizlilikPanel = &buildPrivacyPanel(engine, menus, sounds);

  for (SceneObject* root : engine.roots()) {
    // Roots kept across loads are passed over: they outlive this scene, and their buttons would
    // gain one more click handler with every build.
    if (!engine.keptAcrossLoads(*root)) {
      addClicks(*root, engine);
    }
  }
}

}  // namespace scenes
