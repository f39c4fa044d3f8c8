#include "scenes/ads_prefab.h"

#include <memory>
#include <string>

#include "ads/admob_manager.h"
#include "ads/amob_inter.h"
#include "ads/reklamrp.h"
#include "core/toplu_scr.h"
#include "garage/panelgecis.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/ui/modal_layer.h"
#include "platform/ui/ui_rect.h"
#include "scenes/palette.h"
#include "scenes/settings_prefab.h"
#include "scenes/sound_bank.h"
#include "scenes/ui_kit.h"
#include "session/tuning.h"

namespace scenes {
namespace {

using platform::AnimatedProperty;
using platform::Ease;
using platform::SceneObject;
using platform::TextAlignment;
using ui_kit::Place;

// ---- Clips ---------------------------------------------------------------------------------

// Scales the object from `from` through a small overshoot to full size.
std::shared_ptr<platform::AnimationClip> popClip(const char* name, float from) {
  auto clip = std::make_shared<platform::AnimationClip>(name);
  const std::vector<platform::Key> scale = {
      {0.0F, from, Ease::kInOut}, {0.2F, 1.06F, Ease::kInOut}, {0.35F, 1.0F}};
  clip->addTrack("", AnimatedProperty::kLocalScaleX, scale);
  clip->addTrack("", AnimatedProperty::kLocalScaleY, scale);
  return clip;
}

// The pressed offer sinks a little and stays down until the offer is checked again.
std::shared_ptr<platform::AnimationClip> sinkClip(const char* name) {
  auto clip = std::make_shared<platform::AnimationClip>(name);
  const std::vector<platform::Key> scale = {{0.0F, 1.0F, Ease::kInOut}, {0.25F, 0.9F}};
  clip->addTrack("", AnimatedProperty::kLocalScaleX, scale);
  clip->addTrack("", AnimatedProperty::kLocalScaleY, scale);
  return clip;
}

// A payment notice pops in, rises a little, and fades out again.
std::shared_ptr<platform::AnimationClip> paidClip(const char* name) {
  auto clip = popClip(name, 0.4F);
  clip->addTrack("", AnimatedProperty::kLocalPositionY,
                 {{0.0F, 0.0F}, {0.35F, 0.0F, Ease::kInOut}, {2.2F, 60.0F}});
  clip->addTrack("", AnimatedProperty::kAlpha,
                 {{0.0F, 0.0F}, {0.2F, 1.0F}, {1.6F, 1.0F, Ease::kInOut}, {2.2F, 0.0F}});
  return clip;
}

// A bold notice with an animation player holding `clip`.
SceneObject& paidNotice(platform::Engine& engine, const std::string& name, SceneObject* parent,
                        const Place& place, const std::string& text,
                        std::shared_ptr<platform::AnimationClip> clip) {
  platform::Label& notice = ui_kit::label(engine, name, parent, place, text, 84.0F,
                                          palette::kAccent, TextAlignment::kCentre, true);
  notice.object().addComponent<platform::Animator>().addClip(std::move(clip));
  return notice.object();
}

// ---- Repair-kit offer ----------------------------------------------------------------------

Reklamrp& buildRepairOffer(platform::Engine& engine, SceneObject& offers) {
  auto& offer = engine.createObject("reklamrp").addComponent<Reklamrp>();
  offer.object().addComponent<platform::AudioSource>();
  offer.rpSound = SoundBank::instance().clip("rpSound");

  // The offer card; its face (child 0) holds the picture, the invitation and the badge that a
  // press takes away (child 2 of the face).
  SceneObject& holder =
      ui_kit::group(engine, "rekBtn", &offers, {{760.0F, 460.0F}, {0.5F, 1.0F}, {0, -230}});
  auto& clips = holder.addComponent<platform::Animator>();
  clips.addClip(popClip("reklambtnanim", 0.9F));
  clips.addClip(sinkClip("reklamdusanim"));
  offer.rekBtn = &holder;

  auto& face =
      ui_kit::group(engine, "rekBtnn", &holder, {{760.0F, 300.0F}, {0.5F, 1.0F}, {0, -150}})
          .addComponent<platform::Button>();
  face.setNormalColour(palette::kSecondary);
  face.setPressedColour(palette::kSecondaryPressed);
  face.setDisabledColour(palette::kDisabled);
  face.addOnClick([&offer] { offer.rewardedVideoRepair(); });
  offer.rekBtnn = &face;

  SceneObject& picture = ui_kit::panel(engine, "rpImage", &face.object(),
                                       {{200.0F, 200.0F}, {0.0F, 0.5F}, {140, 0}}, palette::kAccent)
                             .object();
  ui_kit::label(engine, "rpImageText", &picture, {{200.0F, 200.0F}}, "+1", 96.0F,
                palette::kInkLight, TextAlignment::kCentre, true);
  offer.rpImage = &picture;
  offer.watcTxt =
      &ui_kit::label(engine, "watcTxt", &face.object(), {{460.0F, 200.0F}, {1.0F, 0.5F}, {-250, 0}},
                     "WATCH A VIDEO: +1 KIT", 50.0F, palette::kInkLight, TextAlignment::kCentre,
                     true)
           .object();
  SceneObject& badge = ui_kit::panel(engine, "rekBadge", &face.object(),
                                     {{150.0F, 70.0F}, {1.0F, 1.0F}, {-60, -10}}, palette::kGrass)
                           .object();
  ui_kit::label(engine, "rekBadgeText", &badge, {{150.0F, 70.0F}}, "FREE", 40.0F,
                palette::kInkLight, TextAlignment::kCentre, true);

  offer.noTxt = &ui_kit::label(engine, "noTxt", &holder, {{760.0F, 120.0F}, {0.5F, 0.0F}, {0, 60}},
                               "NO VIDEO RIGHT NOW", 44.0F, palette::kInk)
                     .object();
  offer.rekYok =
      &ui_kit::label(engine, "rekYok", &holder, {{760.0F, 120.0F}, {0.5F, 0.0F}, {0, 60}},
                     "THE NEXT FREE KIT COMES SOON", 44.0F, palette::kInk)
           .object();

  SceneObject& paid = paidNotice(engine, "rp", &offers, {{760.0F, 140.0F}, {0.5F, 0.0F}, {0, 90}},
                                 "+1 REPAIR KIT", paidClip("rpkazandi"));
  offer.rp = &paid;
  offer.rpTxt = engine.findObject("strRp")->getComponent<platform::Label>();

  // The garage replays the offer's clip when the paint shop closes.
  if (auto* garage = engine.findComponent<Panelgecis>()) {
    garage->rekBtn = &holder;
  }
  return offer;
}

// ---- Free-coin offer -----------------------------------------------------------------------

void wireFreeCoins(platform::Engine& engine, TopluScr& run) {
  auto* button = engine.findObject("freeBtn")->getComponent<platform::Button>();
  button->addOnClick([&run] { run.freeCoin(); });
  run.freeBtn = button;
  run.altinKazan = SoundBank::instance().clip("altinKazan");
  // Over the button, drawn after it: the payment shows where the player pressed.
  const auto* place = button->object().getComponent<platform::UiRect>();
  run.freeText = &paidNotice(engine, "freeText", button->object().parent(),
                             {place->size(), place->anchor(), place->offset()}, "+50 COINS",
                             paidClip("freeBt"));
}

}  // namespace

platform::AdvertisingSettings advertisingSettings(platform::AdFill fill) {
  platform::AdvertisingSettings settings;
  settings.fill = fill;
  settings.loadSeconds = tuning::kAdLoadSeconds;
  settings.watchSeconds = tuning::kAdWatchSeconds;
  settings.placements = {"video", "videoa"};
  return settings;
}

void buildAdManager(platform::Engine& engine) {
  SceneObject& holder = engine.createObject("admobManager");
  auto& manager = holder.addComponent<AdmobManager>();

  // A card that waits for an answer: consent given by a tap meant for something else is no
  // consent. The dim backdrop (wider than any screen) takes every press until one of the
  // card's own answers is chosen, and the modal layer keeps it above the game scene that loads
  // beneath it. The loading bar stays in view below the card.
  SceneObject& consent = ui_kit::group(engine, "ConsentDisplay", &holder, {tuning::kCanvas});
  consent.addComponent<platform::ModalLayer>();
  ui_kit::panel(engine, "consentDim", &consent, {tuning::kCanvas * 3.0F}, palette::kPanelDim);
  SceneObject& card = ui_kit::panel(engine, "consentCard", &consent,
                                    {{1000.0F, 720.0F}, {0.5F, 0.5F}, {0, 40}}, palette::kPanel)
                          .object();
  ui_kit::label(engine, "consentTitle", &card, {{900.0F, 100.0F}, {0.5F, 1.0F}, {0, -80}},
                "Adverts picked for you?", 64.0F, palette::kInk, TextAlignment::kCentre, true);
  ui_kit::label(engine, "consentText", &card, {{900.0F, 110.0F}, {0.5F, 1.0F}, {0, -200}},
                "Sidecut is free thanks to adverts. May they be picked by what interests you?",
                40.0F, palette::kInk);
  ui_kit::label(engine, "consentNote", &card, {{900.0F, 100.0F}, {0.5F, 0.0F}, {0, 105}},
                "You can play either way. The privacy policy in the settings tells more.", 34.0F,
                palette::kInk);
  // The answers sit apart, one each side of the middle line on which most buttons of the
  // game's screens are centred, at a height where no button off that line lies: no tap meant
  // for a button of any screen lands on an answer.
  ui_kit::ButtonLook look = ui_kit::primaryLook();
  look.fontSize = 44.0F;
  // Kept across loads, the card's buttons click with whichever scene's settings are there.
  addSettingsClick(
      ui_kit::button(engine, "AcceptConsent", &card, {{330.0F, 110.0F}, {0.5F, 0.0F}, {290, 285}},
                     "YES, PLEASE", look, [&manager] { manager.AcceptConsent(); }),
      engine);
  look = ui_kit::secondaryLook();
  look.fontSize = 44.0F;
  addSettingsClick(
      ui_kit::button(engine, "DeclineConsent", &card, {{330.0F, 110.0F}, {0.5F, 0.0F}, {-290, 285}},
                     "NO, THANKS", look, [&manager] { manager.DeclineConsent(); }),
      engine);
  consent.setActive(false);
  manager.ConsentDisplay = &consent;
}

void buildAdverts(platform::Engine& engine, TopluScr& run) {
  engine.createObject("amobInter").addComponent<AmobInter>();
  run.storeOffer = &buildRepairOffer(engine, *engine.findObject("storeOffers"));
  wireFreeCoins(engine, run);
}

}  // namespace scenes
