/*
 * Builds a scene around one conveyor and gives tests short ways to drive and inspect it. A test
 * calls `open` first, because `conveyor`, the object arrays and `markers` stay empty until the
 * scene's build callback has run. From then on, `enter` or a direct call on the conveyor makes it
 * act, and the helpers read the outcome from the object tree: an obstacle or coin counts as placed
 * when it is a child of a position, and as spare when it is a child of its pool. Segments are
 * indexed from 0 here, while object names and tags count from 1.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/simple_car_control.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "test_support/game_statics.h"
#include "track/zemin_olustur.h"

namespace track_test {

using platform::SceneObject;

// A conveyor on three end-to-end segments with every slot, small pools, a few coin positions
// and the magnet positions and objects, wired as the game scene wires them; no physics.
// Markers are tagged trigger boxes handed to the conveyor directly.
class ConveyorTest : public ::testing::Test {
 protected:
  // A pool holds 6 + 4 = 10 coins, so even when all six positions draw a coin, four remain and the
  // pool cannot run out in one pass.
  static constexpr int kCoinPositions = 6;
  static constexpr int kSpareCoins = 4;
  // Positions 0 and 3 are the outer lanes and 1 and 2 the inner ones; the placement tests rely on
  // this index order.
  static constexpr std::array<float, 4> kLanes = {-1.8F, -0.9F, 0.9F, 1.8F};

  ConveyorTest() : engine(quiet()) {}

  static platform::EngineConfig quiet() {
    platform::EngineConfig config;
    config.echoLog = false;
    return config;
  }

  // Opens the scene with pools of `obstacles` per kind and segment; the conveyor's start
  // runs with the speed step `speed`.
  void open(int obstacles = 40, float speed = 0.0F) {
    SimpleCarControl::hiz = speed;
    // `build` runs as the scene's callback, so the conveyor's pointers are filled before its start
    // builds segments from them.
    engine.openScene("conveyor", [&](platform::Engine& e) { build(e, obstacles); });
  }

  void build(platform::Engine& e, int obstacles) {
    SceneObject& road = e.createObject("road");
    conveyor = &e.createObject("conveyor").addComponent<ZeminOlustur>();
    ZeminOlustur& c = *conveyor;
    // Each segment begins where the one before ends: 0, then the first length, then the sum of the
    // first two.
    const std::array<float, 3> starts = {0.0F, ZeminOlustur::kZ1Length,
                                         ZeminOlustur::kZ1Length + ZeminOlustur::kZ2Length};
    for (std::size_t s = 0; s < 3; ++s) {
      const std::string n = std::to_string(s + 1);
      roots[s] = &e.createObject("z" + n, &road);
      roots[s]->setLocalPosition({0.0F, 0.0F, starts[s]});
      // The obstacle pools have no parent, so moving a segment root does not carry the spare
      // obstacles along.
      inner[s] = &e.createObject("yol" + n + "ic");
      outer[s] = &e.createObject("yol" + n + "dis");
      for (int i = 0; i < obstacles; ++i) {
        e.createObject("inner" + n, inner[s]);
        e.createObject("outer" + n, outer[s]);
      }
      // Coin positions hang under the segment and travel with it, while the coin pool beside them
      // stays at the top level.
      coinPositions[s] = &e.createObject("yol" + n + "Coinkonum", roots[s]);
      coinPools[s] = &e.createObject("yol" + n + "coinpool");
      for (int i = 0; i < kCoinPositions; ++i) {
        e.createObject("coinKonum", coinPositions[s]);
      }
      for (int i = 0; i < kCoinPositions + kSpareCoins; ++i) {
        e.createObject("coin" + n + "_" + std::to_string(i), coinPools[s]).setTag("coin" + n);
      }
      // Three positions for two magnets: the magnets start hidden on positions 0 and 1, and
      // position 2 starts free.
      for (int i = 0; i < 3; ++i) {
        magnetPositions[s].push_back(&e.createObject("z" + n + "magnetPool", roots[s]));
      }
      for (int i = 0; i < 2; ++i) {
        SceneObject& magnet = e.createObject("miknatisObj" + n, magnetPositions[s][i]);
        magnet.setActive(false);
        magnets[s].push_back(&magnet);
      }
    }
    std::array<int, 3> rows{};
    for (const ZeminOlustur::NamedSlot& named : ZeminOlustur::slots()) {
      SceneObject& slot = e.createObject(std::string(named.name), roots[named.segment]);
      // `rows` counts slots per segment, so a segment's first slot lies at z 0, its second at 10
      // and its third at 20, in the order `slots()` lists them.
      slot.setLocalPosition({0.0F, 0.0F, 10.0F * static_cast<float>(rows[named.segment]++)});
      for (std::size_t k = 0; k < 4; ++k) {
        SceneObject& position = e.createObject(std::string(named.name) + std::to_string(k), &slot);
        position.setLocalPosition({kLanes[k], 0.0F, 0.0F});
        (c.*named.slot)[k] = &position;
      }
    }
    c.z1 = roots[0];
    c.z2 = roots[1];
    c.z3 = roots[2];
    c.yol1ic = inner[0];
    c.yol2ic = inner[1];
    c.yol3ic = inner[2];
    c.yol1dis = outer[0];
    c.yol2dis = outer[1];
    c.yol3dis = outer[2];
    c.yol1Coinkonum = coinPositions[0];
    c.yol2Coinkonum = coinPositions[1];
    c.yol3Coinkonum = coinPositions[2];
    c.yol1coinpool = coinPools[0];
    c.yol2coinpool = coinPools[1];
    c.yol3coinpool = coinPools[2];
    c.z1magnetPool = magnetPositions[0];
    c.z2magnetPool = magnetPositions[1];
    c.z3magnetPool = magnetPositions[2];
    c.miknatisObj1 = magnets[0];
    c.miknatisObj2 = magnets[1];
    c.miknatisObj3 = magnets[2];
    // The first three tags recycle a segment and the next three show one; "coin1" is there as a
    // tag the conveyor has to ignore.
    for (const char* tag : {"z1", "z2", "z3", "z1o", "z2o", "z3o", "coin1"}) {
      SceneObject& marker = e.createObject(std::string("marker_") + tag);
      marker.setTag(tag);
      markers[tag] = &marker.addComponent<platform::BoxCollider>();
    }
  }

  // The conveyor's collider enters the trigger tagged `tag`.
  void enter(const std::string& tag) { conveyor->onTriggerEnter(*markers.at(tag)); }

  // The names of the slots of `segment` that hold at least one obstacle, in declaration order.
  std::vector<std::string> filledSlots(std::size_t segment) {
    std::vector<std::string> names;
    for (const ZeminOlustur::NamedSlot& named : ZeminOlustur::slots()) {
      if (named.segment != segment) {
        continue;
      }
      for (SceneObject* position : conveyor->*named.slot) {
        if (position->childCount() > 0) {
          names.emplace_back(named.name);
          // A slot can hold two obstacles; stopping at the first one found keeps its name from
          // being listed twice.
          break;
        }
      }
    }
    return names;
  }

  // Obstacles of `segment` on its slots.
  int placedObstacles(std::size_t segment) {
    int count = 0;
    for (const ZeminOlustur::NamedSlot& named : ZeminOlustur::slots()) {
      if (named.segment == segment) {
        for (SceneObject* position : conveyor->*named.slot) {
          count += static_cast<int>(position->childCount());
        }
      }
    }
    return count;
  }

  // Coins of `segment` on its coin positions.
  int placedCoins(std::size_t segment) {
    int count = 0;
    for (SceneObject* position : coinPositions[segment]->children()) {
      count += static_cast<int>(position->childCount());
    }
    return count;
  }

  // Declared before `engine`, so it is constructed first and destroyed last; keep this order.
  test_support::LaunchStatics launch;
  platform::Engine engine;
  ZeminOlustur* conveyor = nullptr;
  std::array<SceneObject*, 3> roots{};
  std::array<SceneObject*, 3> inner{};
  std::array<SceneObject*, 3> outer{};
  std::array<SceneObject*, 3> coinPositions{};
  std::array<SceneObject*, 3> coinPools{};
  // Vectors rather than arrays, since they are handed to the conveyor's magnet lists as they are;
  // `build` appends to them, so `open` is meant to be called once per test.
  std::array<std::vector<SceneObject*>, 3> magnetPositions;
  std::array<std::vector<SceneObject*>, 3> magnets;
  std::map<std::string, platform::Collider*> markers;
};

}  // namespace track_test
