/*
 * Builds the road as three segments under one parent, the second and third starting where the one
 * before ends. A segment has one box collider for its whole ground; the asphalt, lines, kerbs,
 * sand and roadside pieces are plain visuals over or beside it. Positions within a segment are
 * local to its root, so moving the root moves collider and visuals together.
 */
#include "scenes/road_prefab.h"

#include <string>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "scenes/meshes.h"
#include "scenes/palette.h"
#include "session/tuning.h"
#include "track/zemin_olustur.h"

namespace scenes {
namespace {

// One set of materials serves all three segments, so recolouring one of them shows along the whole
// road.
struct RoadLook {
  std::shared_ptr<platform::Material> asphalt = meshes::material("Asphalt", palette::kAsphalt);
  std::shared_ptr<platform::Material> mark = meshes::material("LaneMark", palette::kLaneMark);
  std::shared_ptr<platform::Material> kerb = meshes::material("Kerb", palette::kKerb);
  std::shared_ptr<platform::Material> sand = meshes::material("Sand", palette::kSand);
  std::shared_ptr<platform::Material> rock = meshes::material("Rock", palette::kCarRim);
  std::shared_ptr<platform::Material> cactus = meshes::material("Cactus", palette::kGrass);
};

// One segment: its root sits at the segment's start and the ground runs along local +z.
platform::SceneObject& buildSegment(platform::Engine& engine, platform::SceneObject& road,
                                    const RoadLook& look, int number, float length, float z) {
  platform::SceneObject& segment = engine.createObject("z" + std::to_string(number), &road);
  segment.setLocalPosition({0, 0, z});
  const std::string prefix = "z" + std::to_string(number);
  const float half = length * 0.5F;

  platform::SceneObject& ground = engine.createObject(prefix + "Ground", &segment);
  // Sunk by half its thickness, the box has its top face at y = 0, the driving surface; half the
  // length forward puts its near end at the segment's root. The asphalt below repeats the same
  // numbers, so that what is seen matches what is hit.
  ground.setLocalPosition({0, -tuning::kGroundThickness * 0.5F, half});
  auto& floor = ground.addComponent<platform::BoxCollider>(
      platform::Vec3{tuning::kRoadWidth, tuning::kGroundThickness, length});
  floor.setLayer(tuning::kRoadLayer);
  meshes::visual(engine, prefix + "Asphalt", &segment, meshes::unitBox(), look.asphalt,
                 {0, -tuning::kGroundThickness * 0.5F, half},
                 {tuning::kRoadWidth, tuning::kGroundThickness, length});
  // Lane lines between the lanes and at the centre; kerbs along both edges; sand beyond.
  for (const float x : {-1.35F, 0.0F, 1.35F}) {
    // Centred at 0.005 with a height of 0.01, the line has its top 0.01 above the asphalt, so the
    // two surfaces do not flicker through each other.
    meshes::visual(engine, prefix + "Line", &segment, meshes::unitBox(), look.mark,
                   {x, 0.005F, half}, {x == 0.0F ? 0.08F : 0.05F, 0.01F, length});
  }
  for (const float side : {-1.0F, 1.0F}) {
    // The kerb is 0.3 wide and centred 0.15 outside the road, so its inner face meets the
    // asphalt's edge. The sand, 12 wide and centred 6.3 out, starts where the kerb ends.
    meshes::visual(engine, prefix + "Kerb", &segment, meshes::unitBox(), look.kerb,
                   {side * (tuning::kRoadWidth * 0.5F + 0.15F), 0.02F, half},
                   {0.3F, 0.12F, length});
    meshes::visual(engine, prefix + "Sand", &segment, meshes::unitBox(), look.sand,
                   {side * (tuning::kRoadWidth * 0.5F + 6.3F), -0.06F, half},
                   {12.0F, 0.1F, length});
  }
  // Roadside rocks and cacti, spaced so they stream past and show the speed.
  for (int place = 0; 9.0F + 18.0F * static_cast<float>(place) < length; ++place) {
    const float at = 9.0F + 18.0F * static_cast<float>(place);
    // Places lie at 9, 27, 45 and so on; dividing by 18 gives 0, 1, 2, so the sides alternate,
    // starting at -x. The remainder by 5 varies the distance from the road: 9 adds 4, 27 adds 2,
    // 45 adds 0.
    const float side = (static_cast<int>(at) / 18) % 2 == 0 ? -1.0F : 1.0F;
    const float x =
        side * (tuning::kRoadWidth * 0.5F + 2.2F + static_cast<float>(static_cast<int>(at) % 5));
    if (static_cast<int>(at) % 3 == 0) {
      meshes::visual(engine, prefix + "Rock", &segment, meshes::unitSphere(), look.rock,
                     {x, 0.25F, at}, {1.2F, 0.7F, 1.0F});
    } else {
      platform::SceneObject& cactus =
          meshes::visual(engine, prefix + "Cactus", &segment, meshes::unitCylinderY(), look.cactus,
                         {x, 1.0F, at}, {0.45F, 2.0F, 0.45F});
      meshes::visual(engine, prefix + "CactusArm", &cactus, meshes::unitCylinderY(), look.cactus,
                     {0.7F, 0.05F, 0}, {0.6F, 0.35F, 0.6F});
    }
  }
  return segment;
}

}  // namespace

RoadParts buildRoad(platform::Engine& engine) {
  RoadParts parts;
  const RoadLook look;
  platform::SceneObject& road = engine.createObject("road");
  parts.road = &road;
  parts.segments[0] = &buildSegment(engine, road, look, 1, ZeminOlustur::kZ1Length, 0.0F);
  parts.segments[1] =
      &buildSegment(engine, road, look, 2, ZeminOlustur::kZ2Length, ZeminOlustur::kZ1Length);
  parts.segments[2] = &buildSegment(engine, road, look, 3, ZeminOlustur::kZ3Length,
                                    ZeminOlustur::kZ1Length + ZeminOlustur::kZ2Length);
  return parts;
}

}  // namespace scenes
