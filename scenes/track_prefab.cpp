/*
 * Builds the playable contents of the road at scene load: obstacle rows, coins, magnets, jump pads
 * and trigger markers, plus the idle pools they are drawn from. buildTrack creates the conveyor
 * component first, then works segment by segment, storing pointers in the conveyor through tables
 * of member pointers indexed by segment. Positions are made before pools, because the coin pool is
 * sized from the coin positions. The opening layout of segment 1 comes after that, as it moves
 * objects out of finished pools into finished slots. The magnet's holder and collector are wired
 * last, from the same pools.
 */
#include "scenes/track_prefab.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "scenes/car_prefab.h"
#include "scenes/meshes.h"
#include "scenes/palette.h"
#include "scenes/road_prefab.h"
#include "session/tuning.h"
#include "track/jump_pickup_refill.h"
#include "track/miknatis_system.h"
#include "track/poolmiknatis.h"
#include "track/zemin_olustur.h"

namespace scenes {
namespace {

using platform::SceneObject;
using platform::Vec3;
using Z = ZeminOlustur;

// Each segment's fields of the conveyor, by segment.
constexpr std::array<SceneObject * Z::*, 3> kRoots = {&Z::z1, &Z::z2, &Z::z3};
constexpr std::array<SceneObject * Z::*, 3> kInnerPools = {&Z::yol1ic, &Z::yol2ic, &Z::yol3ic};
constexpr std::array<SceneObject * Z::*, 3> kOuterPools = {&Z::yol1dis, &Z::yol2dis, &Z::yol3dis};
constexpr std::array<SceneObject * Z::*, 3> kCoinPools = {&Z::yol1coinpool, &Z::yol2coinpool,
                                                          &Z::yol3coinpool};
// Each entry points to one parent object whose children are the coin positions, unlike the magnet
// tables below, whose entries are lists of the positions and magnets themselves.
constexpr std::array<SceneObject * Z::*, 3> kCoinPositions = {&Z::yol1Coinkonum, &Z::yol2Coinkonum,
                                                              &Z::yol3Coinkonum};
constexpr std::array<std::vector<SceneObject*> Z::*, 3> kMagnetPositions = {
    &Z::z1magnetPool, &Z::z2magnetPool, &Z::z3magnetPool};
constexpr std::array<std::vector<SceneObject*> Z::*, 3> kMagnetObjects = {
    &Z::miknatisObj1, &Z::miknatisObj2, &Z::miknatisObj3};

// Colours of the track's own things; the road's and the car's are in palette.h.
constexpr platform::Colour kWood{0.67F, 0.46F, 0.26F, 1.0F};
constexpr platform::Colour kWoodDark{0.45F, 0.29F, 0.15F, 1.0F};
constexpr platform::Colour kGold{0.96F, 0.74F, 0.16F, 1.0F};
constexpr platform::Colour kGoldGlow{0.2F, 0.13F, 0.0F, 1.0F};
constexpr platform::Colour kDrum{0.16F, 0.45F, 0.62F, 1.0F};

// A low-poly cone along y (base radius 0.5 at y -0.5, apex at +0.5) with flat faces.
std::shared_ptr<const platform::Mesh> unitCone() {
  // Built on the first call and kept in a static, so every cone shares one immutable mesh.
  static const auto mesh = [] {
    constexpr int kSides = 10;
    platform::Mesh cone;
    cone.name = "cone";
    const Vec3 apex(0.0F, 0.5F, 0.0F);
    // Corner i of the base ring. Corner kSides comes round to corner 0 again, so the last side
    // closes the cone without a special case.
    auto corner = [](int i) {
      const float angle = 2.0F * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
      return Vec3(0.5F * std::cos(angle), -0.5F, 0.5F * std::sin(angle));
    };
    // Each pass adds one side triangle and one slice of the base. Corners are repeated rather than
    // shared, because a shared vertex could hold only one normal and the faces would no longer
    // look flat.
    for (int i = 0; i < kSides; ++i) {
      const Vec3 a = corner(i);
      const Vec3 b = corner(i + 1);
      // Wound so the side faces outward: apex, then the next corner, then this one.
      const Vec3 normal = glm::normalize(glm::cross(b - apex, a - apex));
      // Taken before the insert, so it is the index of the first of the three vertices about to be
      // added.
      const auto first = static_cast<std::uint32_t>(cone.positions.size());
      cone.positions.insert(cone.positions.end(), {apex, b, a});
      cone.normals.insert(cone.normals.end(), {normal, normal, normal});
      cone.indices.insert(cone.indices.end(), {first, first + 1, first + 2});
      const Vec3 down(0.0F, -1.0F, 0.0F);
      // Read again here because the side triangle has just added three vertices. The slice runs
      // centre, a, b, the opposite turn to the side's b, a, which makes it face down.
      const auto base = static_cast<std::uint32_t>(cone.positions.size());
      cone.positions.insert(cone.positions.end(), {Vec3(0.0F, -0.5F, 0.0F), a, b});
      cone.normals.insert(cone.normals.end(), {down, down, down});
      cone.indices.insert(cone.indices.end(), {base, base + 1, base + 2});
    }
    return std::make_shared<const platform::Mesh>(std::move(cone));
  }();
  return mesh;
}

// The materials of everything built here. buildTrack makes one set and passes it by reference, so
// objects of the same look share a material, and changing one at run time changes them all.
struct TrackLook {
  std::shared_ptr<platform::Material> cone = meshes::material("Cone", palette::kAccent);
  std::shared_ptr<platform::Material> stripe = meshes::material("Stripe", palette::kLaneMark);
  std::shared_ptr<platform::Material> rubber = meshes::material("Rubber", palette::kTyre);
  std::shared_ptr<platform::Material> drum = meshes::material("Drum", kDrum);
  std::shared_ptr<platform::Material> steel = meshes::material("Steel", palette::kCarRim);
  std::shared_ptr<platform::Material> wood = meshes::material("Wood", kWood);
  std::shared_ptr<platform::Material> woodDark = meshes::material("WoodDark", kWoodDark);
  std::shared_ptr<platform::Material> barrier = meshes::material("Barrier", palette::kKerb);
  std::shared_ptr<platform::Material> gold = [] {
    auto coin = meshes::material("Gold", kGold);
    coin->setEmission(kGoldGlow);
    return coin;
  }();
  std::shared_ptr<platform::Material> magnet = meshes::material("Magnet", palette::kKerb);
  std::shared_ptr<platform::Material> jump = meshes::material("JumpPad", palette::kSecondary);
};

// Distance along z between two obstacle rows. Rows sit at half steps and coins, magnets and jump
// pads at whole steps: with spacing s, the first rows are at 0.5s and 1.5s, and gap 1 lies between
// them at s.
float slotSpacing(std::size_t segment) {
  return Z::kLengths[segment] / static_cast<float>(tuning::kSlotCounts[segment]);
}

// An obstacle as the pools keep it: the root moves between pool and slot; child 0 carries the
// tagged solid collider and the model, child 1 marks where the palm effect of a cut shows.
SceneObject& obstacleRoot(platform::Engine& engine, SceneObject& pool, const std::string& name,
                          float halfWidth) {
  SceneObject& root = engine.createObject(name, &pool);
  // Created before the palm so that it becomes child 0. Swapping the two would break the child
  // order described above.
  SceneObject& body = engine.createObject(name + "Engel", &root);
  body.setTag("engel");
  auto& box = body.addComponent<platform::BoxCollider>(
      Vec3(halfWidth * 2.0F, tuning::kObstacleHeight, tuning::kObstacleDepth));
  // Raised by half its height, so the box stands on the root's y 0 instead of being sunk halfway
  // into the road.
  box.setCenter({0.0F, tuning::kObstacleHeight * 0.5F, 0.0F});
  SceneObject& palm = engine.createObject(name + "Palm", &root);
  palm.setLocalPosition({0.0F, tuning::kObstacleHeight + 0.3F, 0.0F});
  // Returns the body, not the root, so the builders hang their models under the object that
  // carries the tag and collider.
  return body;
}

// A traffic cone on a rubber foot, two white bands.
void buildCone(platform::Engine& engine, SceneObject& pool, const TrackLook& look) {
  SceneObject& body = obstacleRoot(engine, pool, "cone", tuning::kInnerHalfWidth);
  const float w = tuning::kInnerHalfWidth * 2.0F;
  meshes::visual(engine, "coneFoot", &body, meshes::unitBox(), look.rubber, {0.0F, 0.03F, 0.0F},
                 {w, 0.06F, w});
  // The shell is 0.94 high and centred at 0.53, so it runs from 0.06, the top of the foot, up to
  // 1.0. These heights are fixed figures: changing kObstacleHeight resizes the collider but not
  // this model.
  meshes::visual(engine, "coneShell", &body, unitCone(), look.cone, {0.0F, 0.53F, 0.0F},
                 {w * 0.9F, 0.94F, w * 0.9F});
  meshes::visual(engine, "coneBand", &body, meshes::unitCylinderY(), look.stripe,
                 {0.0F, 0.42F, 0.0F}, {w * 0.52F, 0.08F, w * 0.52F});
  // Narrower than the lower band because the cone tapers.
  meshes::visual(engine, "coneBand", &body, meshes::unitCylinderY(), look.stripe,
                 {0.0F, 0.68F, 0.0F}, {w * 0.3F, 0.07F, w * 0.3F});
}

// An oil drum with two dark hoops and a steel lid.
void buildDrum(platform::Engine& engine, SceneObject& pool, const TrackLook& look) {
  SceneObject& body = obstacleRoot(engine, pool, "drum", tuning::kInnerHalfWidth);
  const float w = tuning::kInnerHalfWidth * 2.0F;
  const float h = tuning::kObstacleHeight;
  meshes::visual(engine, "drumShell", &body, meshes::unitCylinderY(), look.drum,
                 {0.0F, h * 0.48F, 0.0F}, {w * 0.96F, h * 0.96F, w * 0.96F});
  // The heights are fractions of the drum's height. The hoops take the full width w against the
  // shell's 0.96w, so they stand out from it.
  for (const float y : {0.3F, 0.66F}) {
    meshes::visual(engine, "drumHoop", &body, meshes::unitCylinderY(), look.rubber,
                   {0.0F, h * y, 0.0F}, {w, 0.05F, w});
  }
  meshes::visual(engine, "drumLid", &body, meshes::unitCylinderY(), look.steel,
                 {0.0F, h * 0.965F, 0.0F}, {w * 0.8F, 0.03F, w * 0.8F});
}

// A wooden crate with dark corner posts and a middle plank.
void buildCrate(platform::Engine& engine, SceneObject& pool, const TrackLook& look) {
  SceneObject& body = obstacleRoot(engine, pool, "crate", tuning::kOuterHalfWidth);
  const float w = tuning::kOuterHalfWidth * 2.0F;
  // The crate is modelled a little lower than its collider, which keeps the full kObstacleHeight.
  const float h = tuning::kObstacleHeight * 0.92F;
  const float d = tuning::kObstacleDepth;
  meshes::visual(engine, "crateBox", &body, meshes::unitBox(), look.wood, {0.0F, h * 0.5F, 0.0F},
                 {w * 0.96F, h, d * 0.96F});
  // Two posts give four dark corners, since each runs the full depth d while the box takes only
  // 0.96d. The extra 0.01 of height keeps their tops from lying in the same plane as the box top.
  for (const float x : {-1.0F, 1.0F}) {
    meshes::visual(engine, "cratePost", &body, meshes::unitBox(), look.woodDark,
                   {x * (w * 0.5F - 0.04F), h * 0.5F, 0.0F}, {0.09F, h + 0.01F, d});
  }
  meshes::visual(engine, "cratePlank", &body, meshes::unitBox(), look.woodDark,
                 {0.0F, h * 0.5F, 0.0F}, {w, 0.1F, d});
}

// A road barrier: red and white boards on two posts with wide feet.
void buildBarrier(platform::Engine& engine, SceneObject& pool, const TrackLook& look) {
  SceneObject& body = obstacleRoot(engine, pool, "barrier", tuning::kOuterHalfWidth);
  const float w = tuning::kOuterHalfWidth * 2.0F;
  const float h = tuning::kObstacleHeight;
  for (const float x : {-1.0F, 1.0F}) {
    meshes::visual(engine, "barrierPost", &body, meshes::unitBox(), look.steel,
                   {x * (w * 0.5F - 0.05F), h * 0.5F, 0.0F}, {0.07F, h, 0.07F});
    meshes::visual(engine, "barrierFoot", &body, meshes::unitBox(), look.rubber,
                   {x * (w * 0.5F - 0.05F), 0.04F, 0.0F}, {0.14F, 0.08F, tuning::kObstacleDepth});
  }
  for (const float y : {0.45F, 0.82F}) {
    meshes::visual(engine, "barrierBoard", &body, meshes::unitBox(), look.barrier,
                   {0.0F, h * y, 0.0F}, {w, 0.24F, 0.08F});
    // Slightly taller and deeper than the board it shares a centre with, so its faces lie just
    // outside the board's and do not flicker against them.
    meshes::visual(engine, "barrierStripe", &body, meshes::unitBox(), look.stripe,
                   {0.0F, h * y, 0.0F}, {w * 0.3F, 0.245F, 0.085F});
  }
}

// An idle store: inactive, at the world origin, so what it holds is neither drawn nor touched.
SceneObject& pool(platform::Engine& engine, const std::string& name) {
  SceneObject& store = engine.createObject(name);
  // Switching off the store covers its children too. Moving an object under an active slot is
  // therefore enough to bring it into play, with no flag of its own to change.
  store.setActive(false);
  return store;
}

// Makes one coin under `parent`. Its tag carries the one-based segment number, so segment index 0
// gives "coin1", which tells coins of different segments apart on contact.
SceneObject& buildCoin(platform::Engine& engine, SceneObject& parent, const TrackLook& look,
                       std::size_t segment) {
  SceneObject& coin = engine.createObject("coin", &parent);
  coin.setTag("coin" + std::to_string(segment + 1));
  // A trigger reports the contact without pushing back, so the car drives through a coin instead
  // of hitting it.
  coin.addComponent<platform::SphereCollider>(tuning::kCoinRadius).setTrigger(true);
  meshes::visual(engine, "coinFace", &coin, meshes::unitCylinderZ(), look.gold, {0, 0, 0},
                 {0.56F, 0.56F, 0.08F});
  return coin;
}

// A horseshoe magnet: a red arch with steel tips, standing across the lane.
SceneObject& buildMagnet(platform::Engine& engine, SceneObject& parent, const TrackLook& look,
                         const std::string& name) {
  SceneObject& magnet = engine.createObject(name, &parent);
  magnet.setTag("miknatis");
  magnet.addComponent<platform::SphereCollider>(tuning::kMagnetRadius).setTrigger(true);
  meshes::visual(engine, "magnetArch", &magnet, meshes::unitBox(), look.magnet, {0.0F, 0.18F, 0.0F},
                 {0.5F, 0.12F, 0.12F});
  // Arm centres at 0.19 with a half width of 0.06 put their outer edges at 0.25, flush with the
  // ends of the 0.5 wide arch. An arm ends at -0.15, where its tip begins.
  for (const float x : {-1.0F, 1.0F}) {
    meshes::visual(engine, "magnetArm", &magnet, meshes::unitBox(), look.magnet,
                   {x * 0.19F, 0.0F, 0.0F}, {0.12F, 0.3F, 0.12F});
    meshes::visual(engine, "magnetTip", &magnet, meshes::unitBox(), look.steel,
                   {x * 0.19F, -0.2F, 0.0F}, {0.12F, 0.1F, 0.12F});
  }
  return magnet;
}

// An invisible trigger on the segment's centre line, recognised by its tag. `z` is measured from
// the segment's root, so the marker moves with the segment when it is recycled.
SceneObject& buildMarker(platform::Engine& engine, SceneObject& segment, const std::string& tag,
                         float z) {
  SceneObject& marker = engine.createObject("marker_" + tag, &segment);
  marker.setTag(tag);
  marker.setLocalPosition({0.0F, tuning::kMarkerCentreY, z});
  marker.addComponent<platform::BoxCollider>(tuning::kMarkerSize).setTrigger(true);
  return marker;
}

// A jump pad on the centre line: a ramp with a white arrow.
SceneObject& buildJump(platform::Engine& engine, SceneObject& segment, const TrackLook& look,
                       float z) {
  SceneObject& jump = engine.createObject("jumping", &segment);
  jump.setTag("jumping");
  jump.setLocalPosition({0.0F, 0.0F, z});
  auto& box = jump.addComponent<platform::BoxCollider>(tuning::kJumpSize);
  box.setTrigger(true);
  box.setCenter({0.0F, tuning::kJumpSize.y * 0.5F, 0.0F});
  meshes::visual(engine, "jumpRamp", &jump, meshes::unitWedge(), look.jump, {0.0F, 0.07F, 0.0F},
                 {tuning::kJumpSize.x, 0.14F, tuning::kJumpSize.z});
  // Lifted above the ramp so the arrow shows on top of it, and shifted 0.1 forward.
  meshes::visual(engine, "jumpArrow", &jump, meshes::unitWedge(), look.stripe, {0.0F, 0.1F, 0.1F},
                 {tuning::kJumpSize.x * 0.4F, 0.13F, tuning::kJumpSize.z * 0.5F});
  return jump;
}

// One segment's content under its root, wired into the conveyor.
void buildSegmentContent(platform::Engine& engine, Z& conveyor, SceneObject& root,
                         std::size_t segment, const TrackLook& look) {
  const float spacing = slotSpacing(segment);
  // There are as many gaps as rows, since gap 0 lies at the segment's start and the last row is
  // half a spacing short of its end.
  const auto gaps = static_cast<std::size_t>(tuning::kSlotCounts[segment]);

  // Counts only this segment's rows. The order of entries in slots() thus sets the order along the
  // road, and kSlotCounts must match the number of entries for the segment, or the rows would stop
  // short of its end or run past it.
  std::size_t row = 0;
  for (const Z::NamedSlot& named : Z::slots()) {
    if (named.segment != segment) {
      continue;
    }
    SceneObject& slot = engine.createObject(std::string(named.name), &root);
    slot.setLocalPosition({0.0F, 0.0F, (static_cast<float>(row) + 0.5F) * spacing});
    // The lane index is also the index in the conveyor's slot array: 1 and 2 are the inner lanes
    // and 0 and 3 the outer ones, which furnishFirstSegment relies on when it picks a pool.
    for (std::size_t lane = 0; lane < tuning::kLaneX.size(); ++lane) {
      SceneObject& position =
          engine.createObject(std::string(named.name) + "_" + std::to_string(lane), &slot);
      position.setLocalPosition({tuning::kLaneX[lane], 0.0F, 0.0F});
      position.reserveChildren(1);  // an obstacle moves in on each build
      (conveyor.*named.slot)[lane] = &position;
    }
    ++row;
  }

  // Coin positions midway between rows: two in each lane.
  const std::string number = std::to_string(segment + 1);
  SceneObject& coinPositions = engine.createObject("yol" + number + "Coinkonum", &root);
  // The nesting fixes the child order: by gap, then lane, then coin within the lane.
  // furnishFirstSegment works back from a child's index to its gap and lane, so a change of order
  // here must be matched there.
  for (std::size_t gap = 0; gap < gaps; ++gap) {
    for (const float x : tuning::kLaneX) {
      for (int i = 0; i < tuning::kCoinsPerLane; ++i) {
        SceneObject& position = engine.createObject("coinKonum", &coinPositions);
        position.reserveChildren(1);
        // Spreads a lane's coins evenly about the gap. With two coins, they land at -0.5 and +0.5
        // of the pitch; in gap 0 the first one therefore lies slightly before the segment's start.
        const float along =
            (static_cast<float>(i) - 0.5F * (tuning::kCoinsPerLane - 1)) * tuning::kCoinPitch;
        position.setLocalPosition(
            {x, tuning::kCoinHeight, static_cast<float>(gap) * spacing + along});
      }
    }
  }
  // buildPools counts the children of this object, so it must be set and filled before that call.
  conveyor.*kCoinPositions[segment] = &coinPositions;

  std::vector<SceneObject*>& magnetPositions = conveyor.*kMagnetPositions[segment];
  for (const tuning::MagnetPlace& place : tuning::kMagnetPlaces[segment]) {
    SceneObject& position = engine.createObject("z" + number + "magnetPool", &root);
    position.reserveChildren(2);  // both magnets of the segment may wait at one place
    // Placed lower than the magnet by kMagnetDrop. The magnet's own local offset adds the same
    // amount back, so it ends up at kMagnetHeight.
    position.setLocalPosition({tuning::kLaneX[static_cast<std::size_t>(place.lane)],
                               tuning::kMagnetHeight - Z::kMagnetDrop,
                               static_cast<float>(place.gap) * spacing});
    magnetPositions.push_back(&position);
  }
  // Both magnet objects wait, hidden, at the first two positions until a build draws one.
  std::vector<SceneObject*>& magnets = conveyor.*kMagnetObjects[segment];
  // Indexes the first two positions directly, so every segment needs at least two entries in
  // kMagnetPlaces.
  for (std::size_t i = 0; i < 2; ++i) {
    SceneObject& magnet = buildMagnet(engine, *magnetPositions[i], look, "miknatisObj" + number);
    magnet.setLocalPosition({0.0F, Z::kMagnetDrop, 0.0F});
    // Hidden by its own flag, because its parent belongs to the road and is active, unlike the
    // stores that hold idle obstacles and coins.
    magnet.setActive(false);
    magnets.push_back(&magnet);
  }

  auto& refill = root.addComponent<JumpPickupRefill>();
  // Pads stand at whole gaps, which keeps them half a spacing away from the obstacle rows on
  // either side.
  for (const int gap : tuning::kJumpGaps[segment]) {
    refill.pickups.push_back(&buildJump(engine, root, look, static_cast<float>(gap) * spacing));
  }

  // This segment's marker, and the show marker of the segment that follows it on the road.
  const std::size_t next = (segment + 1) % 3;
  buildMarker(engine, root, "z" + number, tuning::kSegmentMarkerZ);
  buildMarker(engine, root, "z" + std::to_string(next + 1) + "o", tuning::kShowMarkerZ);
}

// The pools of one segment: inner and outer obstacles, alternating two models each, and coins.
void buildPools(platform::Engine& engine, Z& conveyor, std::size_t segment, const TrackLook& look) {
  const std::string number = std::to_string(segment + 1);
  SceneObject& inner = pool(engine, "yol" + number + "ic");
  SceneObject& outer = pool(engine, "yol" + number + "dis");
  // Each pass adds one obstacle to both pools, so the pool size counts inner and outer obstacles
  // separately. An odd size gives one more cone and crate than drums and barriers.
  for (int i = 0; i < tuning::kObstaclePoolSizes[segment]; ++i) {
    if (i % 2 == 0) {
      buildCone(engine, inner, look);
      buildCrate(engine, outer, look);
    } else {
      buildDrum(engine, inner, look);
      buildBarrier(engine, outer, look);
    }
  }
  conveyor.*kInnerPools[segment] = &inner;
  conveyor.*kOuterPools[segment] = &outer;

  SceneObject& coins = pool(engine, "yol" + number + "coinpool");
  // Needs the positions made by buildSegmentContent for this segment. The margin is added so that
  // some coins remain in the pool even when every position is filled.
  const std::size_t positions = (conveyor.*kCoinPositions[segment])->childCount();
  for (std::size_t i = 0; i < positions + tuning::kCoinPoolMargin; ++i) {
    buildCoin(engine, coins, look, segment);
  }
  conveyor.*kCoinPools[segment] = &coins;
}

// Segment 1 is not built at the start: the car's first stretch carries coins in a zig-zag, one
// magnet and the warm-up rows.
void furnishFirstSegment(Z& conveyor) {
  for (const tuning::WarmUpRow& row : tuning::kWarmUpRows) {
    // row.slot is an index into the whole slots() table, not a row number within segment 1, so the
    // warm-up rows must name entries that belong to segment 1.
    const Z::Slot& slot = conveyor.*Z::slots()[static_cast<std::size_t>(row.slot)].slot;
    for (std::size_t k = 0; k < slot.size(); ++k) {
      if (row.filled[k]) {
        // Inner lanes draw from the inner pool and outer lanes from the outer one, as the models
        // differ in width. Taking child 0 each time works because setParent removes it from the
        // pool, leaving another in front; the pool must hold enough for the rows.
        SceneObject& obstacle = *(k == 1 || k == 2 ? conveyor.yol1ic : conveyor.yol1dis)->child(0);
        obstacle.setParent(slot[k]);
        // Puts the obstacle exactly on its slot, whatever offset it had before the move.
        obstacle.setLocalPosition({0.0F, 0.0F, 0.0F});
      }
    }
  }
  SceneObject& positions = *conveyor.yol1Coinkonum;
  SceneObject& coins = *conveyor.yol1coinpool;
  const std::size_t perGap = tuning::kLaneX.size() * tuning::kCoinsPerLane;
  for (std::size_t i = 0; i < positions.childCount(); ++i) {
    // Undoes the nesting of the position loops. With four lanes of two coins, perGap is 8: child
    // 10 is gap 1, lane 1, while child 13 is gap 1, lane 2.
    const std::size_t gap = i / perGap;
    const std::size_t lane = (i % perGap) / tuning::kCoinsPerLane;
    // Gap 0, at the start of the segment, stays empty. After that the parity alternates the lanes:
    // gap 1 fills lanes 1 and 3, gap 2 fills lanes 0 and 2, which makes the zig-zag.
    if (gap > 0 && (gap + lane) % 2 == 0) {
      SceneObject& coin = *coins.child(0);
      coin.setParent(positions.child(i));
      coin.setLocalPosition({0.0F, 0.0F, 0.0F});
    }
  }
  // Only the first magnet is shown, at the first magnet position; the second stays hidden.
  conveyor.miknatisObj1[0]->setActive(true);
}

}  // namespace

// Expects the road's three segment roots and the car to exist already. The returned pointers do
// not own anything: they refer to objects and components made through the engine.
TrackParts buildTrack(platform::Engine& engine, const RoadParts& road, const CarParts& car) {
  TrackParts parts;
  const TrackLook look;

  SceneObject& sensor = engine.createObject("zeminOlustur", car.car);
  sensor.setLocalPosition(tuning::kSensorOffset);
  // Kinematic, so forces and contacts do not move the sensor and it keeps its offset from the car
  // it is parented to.
  sensor.addComponent<platform::RigidBody>().setKinematic(true);
  sensor.addComponent<platform::BoxCollider>(tuning::kSensorSize).setTrigger(true);
  auto& conveyor = sensor.addComponent<ZeminOlustur>();
  parts.conveyor = &conveyor;

  for (std::size_t segment = 0; segment < 3; ++segment) {
    SceneObject& root = *road.segments[segment];
    conveyor.*kRoots[segment] = &root;
    // Must run before buildPools, which sizes the coin pool from the positions made here.
    buildSegmentContent(engine, conveyor, root, segment, look);
    buildPools(engine, conveyor, segment, look);
    parts.coinPools[segment] = conveyor.*kCoinPools[segment];
  }
  // Waits for the loop to finish, since it takes obstacles and coins from segment 1's pools and
  // puts them in slots and positions recorded in the conveyor.
  furnishFirstSegment(conveyor);

  SceneObject& holder = engine.createObject("coinPoolmik");
  std::size_t coins = 0;
  for (const SceneObject* pool : parts.coinPools) {
    coins += pool->childCount();
  }
  holder.reserveChildren(coins);  // every coin may be on its way to the car at once
  auto& pull = holder.addComponent<Poolmiknatis>();
  pull.car = car.car;
  // Pool numbers follow the segment order, the same numbering as the coin tags "coin1" to "coin3".
  pull.pool1 = parts.coinPools[0];
  pull.pool2 = parts.coinPools[1];
  pull.pool3 = parts.coinPools[2];
  pull.a = tuning::kMagnetPullOffset;
  parts.coinPoolmik = &holder;

  // Created without a parent, unlike the sensor, so it does not ride with the car by itself; it
  // gets a starting place kAhead in front and a pointer to the car.
  SceneObject& collector = engine.createObject("miknatisCollider");
  collector.setPosition(
      {0.0F, tuning::kCoinHeight, car.car->position().z + MiknatisSystem::kAhead});
  collector.addComponent<platform::RigidBody>().setKinematic(true);
  collector.addComponent<platform::SphereCollider>(tuning::kMagnetReach).setTrigger(true);
  auto& collect = collector.addComponent<MiknatisSystem>();
  collect.car = car.car;
  collect.coinPoolmik = &holder;
  collector.setActive(false);
  parts.miknatisCollider = &collector;
  return parts;
}

}  // namespace scenes
