/*
 * Builds the camera and the scene's light. buildCamera reads the car's position once, sets the
 * camera at the follow offset looking at that point, and bakes an orbit around it into a looping
 * clip. The clip waits in a disabled animator, while the follow component gets the car itself as
 * its target. The car must therefore stand at its start before this runs.
 */
#include "scenes/camera_rig.h"

#include <cmath>
#include <numbers>

#include "core/camera_takip.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/fog.h"
#include "platform/graphics/light.h"
#include "scenes/palette.h"
#include "session/tuning.h"

namespace scenes {
namespace {

// A loop around the car's start: position keys on a circle, each looking at the car.
std::shared_ptr<platform::AnimationClip> orbitClip(platform::Vec3 centre) {
  auto clip = std::make_shared<platform::AnimationClip>("cameradonanim", platform::WrapMode::kLoop);
  // The loop below includes both ends, so 24 steps give 25 keys 15 degrees apart; the last lands
  // back on the first pose and the clip repeats without a jump.
  constexpr int kKeys = 24;
  std::vector<platform::Key> xs;
  std::vector<platform::Key> ys;
  std::vector<platform::Key> zs;
  std::vector<platform::RotationKey> turns;
  for (int i = 0; i <= kKeys; ++i) {
    const float t = tuning::kOrbitSeconds * static_cast<float>(i) / kKeys;
    // Start behind the car, where the follow camera will take over.
    const float angle = std::numbers::pi_v<float> * 2.0F * static_cast<float>(i) / kKeys;
    // At i = 0 this is z - radius, behind the car; at i = 6, a quarter turn, it is x + radius.
    const platform::Vec3 at =
        centre + platform::Vec3(std::sin(angle) * tuning::kOrbitRadius, tuning::kOrbitHeight,
                                -std::cos(angle) * tuning::kOrbitRadius);
    xs.push_back({t, at.x});
    ys.push_back({t, at.y});
    zs.push_back({t, at.z});
    turns.push_back({t, glm::quatLookAtLH(glm::normalize(centre - at), platform::Vec3(0, 1, 0))});
  }
  clip->addTrack("", platform::AnimatedProperty::kLocalPositionX, xs);
  clip->addTrack("", platform::AnimatedProperty::kLocalPositionY, ys);
  clip->addTrack("", platform::AnimatedProperty::kLocalPositionZ, zs);
  clip->addRotationTrack("", turns);
  return clip;
}

}  // namespace

platform::SceneObject& buildCamera(platform::Engine& engine, platform::SceneObject& car) {
  platform::SceneObject& kamera = engine.createObject("kamera");
  const platform::Vec3 carAt = car.position();
  kamera.setPosition(carAt + tuning::kFollowOffset);
  kamera.lookAt(carAt);
  auto& camera = kamera.addComponent<platform::Camera>();
  camera.setClearColour(palette::kSky);
  // The haze closes before the far end of the next segment, where hidden segments appear.
  auto& fog = kamera.addComponent<platform::Fog>();
  fog.setColour(palette::kFog);
  fog.setStartDistance(tuning::kFogStart);
  fog.setEndDistance(tuning::kFogEnd);

  auto& animator = kamera.addComponent<platform::Animator>();
  animator.addClip(orbitClip(carAt));
  // Left on, the orbit would overwrite the starting position set above.
  animator.setEnabled(false);

  auto& follow = kamera.addComponent<CameraTakip>();
  follow.target = &car;
  follow.offset = tuning::kFollowOffset;

  // Created without a parent, so the light keeps its direction while the camera turns.
  platform::SceneObject& sun = engine.createObject("sun");
  sun.setRotation(platform::eulerDegrees(52, -30, 0));
  sun.addComponent<platform::Light>();
  return kamera;
}

}  // namespace scenes
