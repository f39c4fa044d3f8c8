#include "scenes/tutorial_prefab.h"

#include <array>
#include <memory>
#include <string>

#include "controls/game_keys.h"
#include "controls/input_words.h"
#include "controls/mobiletouchbas.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"
#include "scenes/car_prefab.h"
#include "scenes/menus.h"
#include "scenes/meshes.h"
#include "scenes/palette.h"
#include "scenes/ui_kit.h"
#include "session/tuning.h"

namespace scenes {
namespace {

using platform::AnimatedProperty;
using platform::Ease;
using platform::SceneObject;
using platform::Vec3;

// The finger of a hint travels this far (reference pixels) in each loop.
constexpr float kHandTravel = 320.0F;
constexpr float kHandSlideSeconds = 0.8F;
constexpr float kHandLoopSeconds = 1.2F;
// How strongly a hint's card shows (its backing's alpha, which fades its words with it).
constexpr float kHintShown = 0.88F;

constexpr platform::Colour kPracticeColour{0.98F, 0.78F, 0.16F, 1.0F};

// One hint: its clip, its card under `touchKay`, the arrow and words it shows, and the
// finger's path (reference pixels from its rest).
struct Hint {
  Swipe swipe;
  const char* clip;
  const char* card;
  const char* arrow;
  const char* words;
  platform::Vec2 from;
  platform::Vec2 to;
};

constexpr float kHalfTravel = kHandTravel * 0.5F;
const std::array<Hint, 4> kHints = {{
    {Swipe::kRight,
     "sagKayanim",
     "hintRight",
     "\u2192",
     "Swipe right to slide the right section out",
     {-kHalfTravel, 0.0F},
     {kHalfTravel, 0.0F}},
    {Swipe::kLeft,
     "solKayanim",
     "hintLeft",
     "\u2190",
     "Swipe left to slide the left section out",
     {kHalfTravel, 0.0F},
     {-kHalfTravel, 0.0F}},
    {Swipe::kUp,
     "yukariKayanim",
     "hintUp",
     "\u2191",
     "Swipe up to slide both sections out",
     {0.0F, -kHalfTravel},
     {0.0F, kHalfTravel}},
    {Swipe::kDown,
     "asagiKayanim",
     "hintDown",
     "\u2193",
     "Swipe down to pull both sections back in",
     {0.0F, kHalfTravel},
     {0.0F, -kHalfTravel}},
}};

// Where the arrow and the finger sit in a hint's card, above its words.
const platform::Vec2 kGestureSpot{0.0F, 70.0F};

// The hint's card shown and every other card hidden for the whole clip, and the finger
// sliding along the arrow, fading in and out, over and over.
std::shared_ptr<platform::AnimationClip> hintClip(const Hint& hint) {
  auto clip = std::make_shared<platform::AnimationClip>(hint.clip, platform::WrapMode::kLoop);
  for (const Hint& other : kHints) {
    const float alpha = &other == &hint ? kHintShown : 0.0F;
    clip->addTrack(other.card, AnimatedProperty::kAlpha,
                   {{0.0F, alpha}, {kHandLoopSeconds, alpha}});
  }
  const platform::Vec2 from = kGestureSpot + hint.from;
  const platform::Vec2 to = kGestureSpot + hint.to;
  clip->addTrack(
      "touchKayHand", AnimatedProperty::kLocalPositionX,
      {{0.0F, from.x, Ease::kInOut}, {kHandSlideSeconds, to.x}, {kHandLoopSeconds, to.x}});
  clip->addTrack(
      "touchKayHand", AnimatedProperty::kLocalPositionY,
      {{0.0F, from.y, Ease::kInOut}, {kHandSlideSeconds, to.y}, {kHandLoopSeconds, to.y}});
  clip->addTrack("touchKayHand", AnimatedProperty::kAlpha,
                 {{0.0F, 0.0F},
                  {0.15F, 1.0F},
                  {kHandSlideSeconds - 0.1F, 1.0F},
                  {kHandSlideSeconds + 0.1F, 0.0F},
                  {kHandLoopSeconds, 0.0F}});
  return clip;
}

// The four hint cards and the finger, all unseen until a hint's clip shows one: a dark card
// under white words reads over any part of the road. Nothing of it takes presses.
void buildHints(platform::Engine& engine, SceneObject& touchKay) {
  const platform::Vec2 size = touchKay.getComponent<platform::UiRect>()->size();
  for (const Hint& hint : kHints) {
    platform::Colour backing = palette::kInk;
    backing.a = 0.0F;
    platform::Panel& card = ui_kit::panel(engine, hint.card, &touchKay, {size}, backing);
    card.setRaycastTarget(false);
    ui_kit::label(engine, std::string(hint.card) + "Arrow", &card.object(),
                  {{300.0F, 220.0F}, {0.5F, 0.5F}, kGestureSpot}, hint.arrow, 180.0F,
                  palette::kInkLight, platform::TextAlignment::kCentre, true);
    platform::Label& words =
        ui_kit::label(engine, std::string(hint.card) + "Text", &card.object(),
                      {{size.x - 80.0F, 130.0F}, {0.5F, 0.0F}, {0, 85}}, hint.words, 52.0F,
                      palette::kInkLight, platform::TextAlignment::kCentre, true);
    // The words name the keys or the pad once the player plays with them.
    auto& wording = words.object().addComponent<InputWords>();
    wording.label = &words;
    wording.pointerWords = hint.words;
    wording.keyWords = game_keys::swipeHint(hint.swipe, platform::InputKind::kKey);
    wording.padWords = game_keys::swipeHint(hint.swipe, platform::InputKind::kPad);
  }
  platform::Colour unseen = platform::Colour::white();
  unseen.a = 0.0F;
  platform::Panel& finger = ui_kit::panel(engine, "touchKayHand", &touchKay,
                                          {{130.0F, 130.0F}, {0.5F, 0.5F}, kGestureSpot}, unseen);
  finger.setImageName("fingerTip");
  finger.setRaycastTarget(false);
  auto& clips = *touchKay.getComponent<platform::Animator>();
  for (const Hint& hint : kHints) {
    clips.addClip(hintClip(hint));
  }
}

// A practice obstacle as the track's obstacles are made: the root, its tagged solid block
// (child 0) and the spot where a cut shows its palm (child 1).
void practiceObstacle(platform::Engine& engine, SceneObject& road, float x, float z,
                      const std::shared_ptr<platform::Material>& look) {
  SceneObject& root = engine.createObject("practiceObstacle", &road);
  root.setLocalPosition({x, 0.0F, z});
  SceneObject& block = engine.createObject("practiceEngel", &root);
  block.setTag("engel");
  const Vec3 size{tuning::kInnerHalfWidth * 2.0F, tuning::kObstacleHeight, tuning::kObstacleDepth};
  block.addComponent<platform::BoxCollider>(size).setCenter({0.0F, size.y * 0.5F, 0.0F});
  meshes::visual(engine, "practiceBlock", &block, meshes::unitBox(), look,
                 {0.0F, size.y * 0.5F, 0.0F}, size);
  engine.createObject("practicePalm", &root)
      .setLocalPosition({0.0F, tuning::kObstacleHeight + 0.3F, 0.0F});
}

// The hint markers across the road, and after hints 1 to 3 an obstacle in the inner lane of
// each section that the hint's swipe opens (right; left; both).
void buildTutorialRoad(platform::Engine& engine, SceneObject& road) {
  for (std::size_t i = 0; i < tuning::kHintMarkerZ.size(); ++i) {
    const std::string tag = "gecici" + std::to_string(i + 1);
    SceneObject& marker = engine.createObject(tag, &road);
    marker.setTag(tag);
    marker.setLocalPosition({0.0F, tuning::kMarkerCentreY, tuning::kHintMarkerZ[i]});
    marker.addComponent<platform::BoxCollider>(tuning::kMarkerSize).setTrigger(true);
  }
  const std::shared_ptr<platform::Material> look = meshes::material("Practice", kPracticeColour);
  const float innerRight = tuning::kLaneX[2];
  const float innerLeft = tuning::kLaneX[1];
  const float ahead = tuning::kPracticeObstacleAhead;
  practiceObstacle(engine, road, innerRight, tuning::kHintMarkerZ[0] + ahead, look);
  practiceObstacle(engine, road, innerLeft, tuning::kHintMarkerZ[1] + ahead, look);
  practiceObstacle(engine, road, innerLeft, tuning::kHintMarkerZ[2] + ahead, look);
  practiceObstacle(engine, road, innerRight, tuning::kHintMarkerZ[2] + ahead, look);
}

}  // namespace

platform::Component& buildTutorial(platform::Engine& engine, const CarParts& car,
                                   const MenuParts& menus, SceneObject& direc,
                                   SceneObject& geciciEngel) {
  buildTutorialRoad(engine, geciciEngel);
  buildHints(engine, *menus.touchKay);

  auto& tutorial = direc.addComponent<Mobiletouchbas>();
  tutorial.aracsag = car.aracSag;
  tutorial.aracsol = car.aracSol;
  tutorial.gecicieng = &geciciEngel;
  tutorial.geciciPanel = menus.geciciPanel;
  tutorial.car = car.car;
  return tutorial;
}

}  // namespace scenes
