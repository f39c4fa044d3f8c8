#include "scenes/tutorial_prefab.h"

#include <memory>
#include <string>

#include "controls/input_words.h"
#include "controls/mobiletouchbas.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "scenes/car_prefab.h"
#include "scenes/menus.h"
#include "scenes/meshes.h"
#include "scenes/palette.h"
#include "scenes/tuning.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

using platform::AnimatedProperty;
using platform::Ease;
using platform::SceneObject;
using platform::Vec3;

// The hand of a hint travels this far (reference pixels) in each loop.
constexpr float kHandTravel = 320.0F;
constexpr float kHandSlideSeconds = 0.8F;
constexpr float kHandLoopSeconds = 1.2F;

constexpr platform::Colour kPracticeColour{0.98F, 0.78F, 0.16F, 1.0F};

// The hand sliding from `from` to `to` (reference pixels from its rest), fading in and out,
// over and over.
std::shared_ptr<platform::AnimationClip> handClip(const char* name, platform::Vec2 from,
                                                  platform::Vec2 to) {
  auto clip = std::make_shared<platform::AnimationClip>(name, platform::WrapMode::kLoop);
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

void addHintClips(platform::Animator& hints) {
  const float half = kHandTravel * 0.5F;
  hints.addClip(handClip("sagKayanim", {-half, 0.0F}, {half, 0.0F}));
  hints.addClip(handClip("solKayanim", {half, 0.0F}, {-half, 0.0F}));
  hints.addClip(handClip("yukariKayanim", {0.0F, -half}, {0.0F, half}));
  hints.addClip(handClip("asagiKayanim", {0.0F, half}, {0.0F, -half}));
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

void buildTutorial(platform::Engine& engine, const CarParts& car, const MenuParts& menus,
                   SceneObject& direc, SceneObject& geciciEngel) {
  buildTutorialRoad(engine, geciciEngel);
  addHintClips(*menus.touchKay->getComponent<platform::Animator>());
  // Under the hand, the hint in words, naming the keys or the pad when the player uses them.
  auto& words = ui_kit::label(engine, "touchKayWords", menus.touchKay,
                              {{1000.0F, 80.0F}, {0.5F, 0.0F}, {0, -60}}, "", 44.0F,
                              palette::kInkLight, platform::TextAlignment::kCentre, true);
  words.object().addComponent<TutorialWords>().label = &words;

  auto& tutorial = direc.addComponent<Mobiletouchbas>();
  tutorial.aracsag = car.aracSag;
  tutorial.aracsol = car.aracSol;
  tutorial.gecicieng = &geciciEngel;
  tutorial.geciciPanel = menus.geciciPanel;
  tutorial.car = car.car;
}

}  // namespace scenes
