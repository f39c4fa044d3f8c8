/*
 * Assembles the player's car as one object tree and returns pointers to the parts that other code
 * drives. The root carries the only rigid body made here, and the body, floor, reach volumes,
 * wheels, sliding sections and exhausts hang below it or on it. One set of paint materials is made
 * first and passed to each builder. The sections must exist before buildCutters, which takes both
 * of them. Sides are given by sign throughout: positive x is right, negative x is left.
 */
#include "scenes/car_prefab.h"

#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/graphics/blob_shadow.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "scenes/meshes.h"
#include "scenes/palette.h"
#include "session/tuning.h"

namespace scenes {
namespace {

using platform::Vec3;

// The braces fill CarPaint by position, so the order here must follow the order of its fields.
CarPaint makePaint() {
  return {meshes::material("Cylender", palette::kCarCylinder),
          meshes::material("Body", palette::kCarBody),
          meshes::material("Rim", palette::kCarRim),
          meshes::material("Front", palette::kCarFront),
          meshes::material("Side", palette::kCarSide),
          meshes::material("Exhaust", palette::kCarExhaust)};
}

// The slide of one section: out to `travel` (signed) and back to exactly 0.
std::shared_ptr<platform::AnimationClip> slideClip(const std::string& name, float from, float to) {
  auto clip = std::make_shared<platform::AnimationClip>(name);
  // Local X is measured from the section's mount, so 0 is the closed place on either side of the
  // car. Only X is animated; height and length stay as they are.
  clip->addTrack("", platform::AnimatedProperty::kLocalPositionX,
                 {{0.0F, from, platform::Ease::kInOut}, {tuning::kSectionSlideSeconds, to}});
  return clip;
}

// A trigger volume around a solid collider of `size`, reaching `side` beyond it to each side and
// kTriggerReachAhead ahead, so that it meets an obstacle before the solid collider does.
void addReachVolume(platform::Engine& engine, platform::SceneObject& holder, platform::Vec3 size,
                    float side) {
  // A child object of its own, so the trigger moves with its holder and the holder keeps its solid
  // collider unchanged.
  platform::SceneObject& volume = engine.createObject(holder.name() + "Reach", &holder);
  auto& trigger = volume.addComponent<platform::BoxCollider>();
  // The side and up reaches are doubled because a box grows evenly about its centre: a width of
  // 1.0 with a side reach of 0.2 becomes 1.4, 0.2 more on each side. The up reach therefore
  // extends the box downwards as well.
  trigger.setSize(size + Vec3{2.0F * side, 2.0F * tuning::kTriggerReachUp,
                              tuning::kTriggerReachAhead + tuning::kTriggerReachBehind});
  // Ahead and behind differ, so the centre moves by half their difference. With 0.8 ahead and 0.2
  // behind, the box is 1.0 longer and moves 0.3 forward: the front gains 0.5 + 0.3 = 0.8 and the
  // rear 0.5 - 0.3 = 0.2.
  trigger.setCenter(
      {0.0F, 0.0F, 0.5F * (tuning::kTriggerReachAhead - tuning::kTriggerReachBehind)});
  trigger.setTrigger(true);
}

// Builds one sliding side section; `side` is 1 for the right and -1 for the left, and mirrors the
// mount, the stripe and the slide.
platform::SceneObject& buildSection(platform::Engine& engine, platform::SceneObject& car,
                                    const CarPaint& paint, float side, const std::string& name,
                                    const std::string& openClip, const std::string& closeClip) {
  // The mount holds the section's resting place on the car. The clips write the section's own
  // local X, so without the mount playing one would pull the section to the car's middle.
  platform::SceneObject& mount = engine.createObject(name + "Mount", &car);
  mount.setLocalPosition(
      {side * tuning::kSectionMountX, tuning::kSectionMountY, tuning::kSectionMountZ});
  platform::SceneObject& section = engine.createObject(name, &mount);
  section.addComponent<platform::BoxCollider>().setSize(tuning::kSectionSize);
  addReachVolume(engine, section, tuning::kSectionSize, tuning::kSectionReachSide);
  const Vec3 size = tuning::kSectionSize;
  meshes::visual(engine, name + "Shell", &section, meshes::unitBox(), paint.body, {0, 0, 0}, size);
  // The stripe is 0.02 thick and centred 0.005 outside the shell's outer face, so it stands out by
  // 0.015 and does not share a plane with the shell, which would flicker.
  meshes::visual(engine, name + "Stripe", &section, meshes::unitBox(), paint.side,
                 {side * (size.x * 0.5F + 0.005F), 0.02F, 0.0F},
                 {0.02F, size.y * 0.45F, size.z * 0.9F});
  // The nose position is not multiplied by `side`, so an x other than 0 would shift both noses the
  // same way instead of mirroring them.
  meshes::visual(engine, name + "Nose", &section, meshes::unitWedge(), paint.body,
                 tuning::kSectionNoseAt, tuning::kSectionNoseSize);
  auto& animator = section.addComponent<platform::Animator>();
  // The two clips share their end points, so a finished opening leads straight into closing. For
  // the left section the opening runs from 0 to -kSectionTravel.
  animator.addClip(slideClip(openClip, 0.0F, side * tuning::kSectionTravel));
  animator.addClip(slideClip(closeClip, side * tuning::kSectionTravel, 0.0F));
  return section;
}

platform::SceneObject& buildExhaust(platform::Engine& engine, platform::SceneObject& car,
                                    const CarPaint& paint, float x, const std::string& particles) {
  meshes::visual(engine, particles + "Pipe", &car, meshes::unitCylinderZ(), paint.exhaust,
                 {x, -0.02F, -1.38F}, {0.12F, 0.12F, 0.3F});
  platform::SceneObject& emitter = engine.createObject(particles, &car);
  // The pipe is 0.3 long around z = -1.38 and ends at -1.53; the emitter sits 0.02 behind that, so
  // particles start outside the pipe. Move both together.
  emitter.setLocalPosition({x, -0.02F, -1.55F});
  // Half a turn about Y points the emitter's forward axis to the rear of the car.
  emitter.setLocalRotation(platform::eulerDegrees(0, 180, 0));
  auto& system = emitter.addComponent<platform::ParticleSystem>();
  platform::ParticleSettings& settings = system.settings();
  settings.emissionRate = 40.0F;
  settings.lifetime = 0.45F;
  settings.startSpeed = 2.5F;
  settings.startSize = 0.22F;
  settings.coneAngle = 12.0F;
  settings.fadeOut = true;
  system.setStartColour(platform::Colour::white(), platform::Colour::black());
  // At 40 particles a second living 0.45 seconds, about 18 are alive at once, well below this cap.
  // Raising the rate or lifetime needs the product checked against it.
  system.setMaxParticles(64);
  // Starts switched off; whoever holds the returned object must activate it to show the exhaust.
  emitter.setActive(false);
  return emitter;
}

// The body's shape once more, meeting nothing but the road: it holds the car on the road
// while the body itself lets obstacles pass.
void buildFloor(platform::Engine& engine, platform::SceneObject& car) {
  platform::SceneObject& floor = engine.createObject("carFloor", &car);
  floor.addComponent<platform::BoxCollider>(tuning::kBodySize).setLayer(tuning::kCarFloorLayer);
  if (auto* world = engine.subsystem<platform::PhysicsWorld>()) {
    // Sets the floor layer's pairing with every layer, true for the road alone. The setting
    // belongs to the layer, not to this collider, so anything else put on kCarFloorLayer would
    // also meet only the road.
    for (int layer = 0; layer < platform::Collider::kLayerCount; ++layer) {
      world->setLayersMeet(tuning::kCarFloorLayer, layer, layer == tuning::kRoadLayer);
    }
  }
}

}  // namespace

CarParts buildCar(platform::Engine& engine) {
  CarParts parts;
  parts.paint = makePaint();
  const CarPaint& paint = parts.paint;

  platform::SceneObject& car = engine.createObject("car");
  car.setPosition(tuning::kCarStart);
  parts.car = &car;
  auto& body = car.addComponent<platform::RigidBody>();
  body.setMass(tuning::kCarMass);
  body.setDrag(tuning::kCarDrag);
  body.setCenterOfMass(tuning::kCentreOfMass);
  // The car never steers: lock sideways drift, yaw and roll so it runs straight down its lane.
  platform::RigidBodyConstraints locks;
  // Height, forward travel and pitch stay free, so the car can still ride its suspension, drive
  // ahead and tip over its axles.
  locks.freezePositionX = true;
  locks.freezeRotationY = true;
  locks.freezeRotationZ = true;
  body.setConstraints(locks);
  car.addComponent<platform::BoxCollider>().setSize(tuning::kBodySize);
  buildFloor(engine, car);
  auto& shadow = car.addComponent<platform::BlobShadow>();
  shadow.setRadius(1.3F);
  shadow.setOpacity(0.5F);
  addReachVolume(engine, car, tuning::kBodySize, tuning::kBodyReachSide);

  const Vec3 size = tuning::kBodySize;
  meshes::visual(engine, "bodyShell", &car, meshes::unitBox(), paint.body, {0, 0, 0}, size);
  // The wedge is 0.6 deep, so the extra 0.3 puts its back exactly against the front of the body.
  // Change the two numbers together.
  meshes::visual(engine, "bodyNose", &car, meshes::unitWedge(), paint.body,
                 {0.0F, -0.05F, size.z * 0.5F + 0.3F}, {size.x * 0.9F, size.y * 0.6F, 0.6F});
  meshes::visual(engine, "cockpit", &car, meshes::unitBox(),
                 meshes::material("Glass", palette::kGlass), {0.0F, size.y * 0.5F + 0.12F, -0.2F},
                 {size.x * 0.7F, 0.26F, 0.9F});
  // Its radius is 0.14, the same as the lift above the body's top, so the cylinder rests on the
  // body without sinking in.
  meshes::visual(engine, "engineCylinder", &car, meshes::unitCylinderX(), paint.cylinder,
                 {0.0F, size.y * 0.5F + 0.14F, -0.95F}, {size.x * 0.8F, 0.28F, 0.28F});
  meshes::visual(engine, "spoiler", &car, meshes::unitBox(), paint.cylinder,
                 {0.0F, size.y * 0.5F + 0.32F, -1.25F}, {size.x * 1.1F, 0.05F, 0.3F});

  struct WheelSpot {
    const char* collider;
    const char* model;
    float x;
    float z;
  };
  // The order is front left, front right, rear left, rear right, and it becomes the index into
  // both parts.wheels and parts.wheelModels.
  const WheelSpot spots[4] = {
      {"ontekerSol", "ontekerSolob", -tuning::kWheelHalfTrack, tuning::kFrontAxleZ},
      {"ontekerSag", "ontekerSagob", tuning::kWheelHalfTrack, tuning::kFrontAxleZ},
      {"arkatekerSol", "arkatekerSolob", -tuning::kWheelHalfTrack, tuning::kRearAxleZ},
      {"arkatekerSag", "arkatekerSagob", tuning::kWheelHalfTrack, tuning::kRearAxleZ},
  };
  auto tyre = meshes::material("Tyre", palette::kTyre);
  for (std::size_t i = 0; i < 4; ++i) {
    platform::SceneObject& mount = engine.createObject(spots[i].collider, &car);
    mount.setLocalPosition({spots[i].x, tuning::kWheelMountY, spots[i].z});
    auto& wheel = mount.addComponent<platform::WheelCollider>();
    wheel.setRadius(tuning::kWheelRadius);
    wheel.setSuspensionDistance(tuning::kSuspensionDistance);
    wheel.setSuspensionSpring({tuning::kSuspensionSpring, tuning::kSuspensionDamper});
    wheel.setForwardFriction({tuning::kForwardGrip});
    wheel.setSidewaysFriction({tuning::kSidewaysGrip});
    parts.wheels[i] = &wheel;

    // The model is a child of the car, not of the collider's mount, and is given no position here.
    // Its index is what ties it to its wheel collider.
    platform::SceneObject& model = engine.createObject(spots[i].model, &car);
    const float diameter = tuning::kWheelRadius * 2.0F;
    meshes::visual(engine, std::string(spots[i].model) + "Tyre", &model, meshes::unitCylinderX(),
                   tyre, {0, 0, 0}, {0.2F, diameter, diameter});
    // The rim moves outwards by the sign of x. It spans 0.03 to 0.11 from the wheel's middle while
    // the tyre ends at 0.10, so it shows 0.01 beyond the tyre.
    meshes::visual(engine, std::string(spots[i].model) + "Rim", &model, meshes::unitCylinderX(),
                   paint.rim, {spots[i].x < 0 ? -0.07F : 0.07F, 0, 0},
                   {0.08F, diameter * 0.6F, diameter * 0.6F});
    parts.wheelModels[i] = &model;
  }

  parts.aracSag = &buildSection(engine, car, paint, 1.0F, "aracSag", "aracSagac", "aracSagkapa");
  parts.aracSol = &buildSection(engine, car, paint, -1.0F, "aracSol", "aracSolac", "aracSolkapa");
  parts.pt1 = &buildExhaust(engine, car, paint, -0.22F, "pt1");
  parts.pt2 = &buildExhaust(engine, car, paint, 0.22F, "pt2");
  parts.cutters = buildCutters(engine, car, *parts.aracSag, *parts.aracSol, paint);
  return parts;
}

}  // namespace scenes
