/*
 * Checks a running game's state against its rules and reports the first one broken. check() tests
 * balances and speed in any scene, and the side sections and pools only in the game scene. There
 * attach() first records which objects belong to which pool and which places may hold them;
 * poolBreak() then compares each object's current parent with that record. The record lasts as
 * long as the conveyor it was taken from and is rebuilt when that one is gone.
 */
#include "test_support/game_invariants.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/simple_car_control.h"
#include "core/speed_table.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "session/saved_keys.h"
#include "session/scene_names.h"
#include "session/tuning.h"
#include "track/zemin_olustur.h"

namespace testing_support {
namespace {

using platform::SceneObject;

// Slack on a section's limits for the clip's float keys.
constexpr float kSectionSlack = 1e-4F;
// Only the first magnet objects and magnet positions of a segment are ever used.
constexpr std::size_t kMagnetObjects = 2;
constexpr std::size_t kMagnetPositions = 3;

// A null parent is reported as the root.
std::string nameOf(const SceneObject* object) {
  return object != nullptr ? object->name() : "the root";
}

}  // namespace

GameInvariants::GameInvariants(platform::Engine& engine) : engine_(&engine) {}

std::string GameInvariants::check() {
  std::string fault = balanceBreak();
  if (fault.empty()) {
    fault = speedBreak();
  }
  // Outside the game scene there is no conveyor to look for, so the result so far is final.
  if (!fault.empty() || engine_->sceneName() != scene_names::kGame) {
    return fault;
  }
  // The handle stops existing when its scene is unloaded, which is what triggers a new attach()
  // after a reload. Without it, the raw pointers in the record would refer to the previous scene.
  if (!conveyor_.exists()) {
    auto* conveyor = engine_->findComponent<ZeminOlustur>();
    if (conveyor == nullptr) {
      return "the game scene has no road conveyor";
    }
    attach(*conveyor);
  }
  fault = sectionBreak();
  return fault.empty() ? poolBreak() : fault;
}

// Counts the recorded list, so it is 0 until the game scene has been checked once and keeps its
// value after that scene is left.
std::size_t GameInvariants::obstacleCount() const {
  return static_cast<std::size_t>(
      std::count_if(tracked_.begin(), tracked_.end(),
                    [](const Tracked& t) { return t.kind == Kind::kObstacle; }));
}

// Objects are gathered from two sides: those waiting in a pool and those already sitting on a road
// place. Both are needed, since the conveyor may have placed some before the first check.
void GameInvariants::attach(ZeminOlustur& conveyor) {
  conveyor_ = &conveyor;
  holder_ = engine_->findObject("coinPoolmik");
  sections_ = {engine_->findObject("aracSol"), engine_->findObject("aracSag")};
  pools_.clear();
  tracked_.clear();
  places_.clear();

  // The numbered fields are lined up by segment, so index 0 holds the fields numbered 1. The same
  // index is later compared as Tracked::segment and Place::segment.
  const ZeminOlustur& c = conveyor;
  const std::array<SceneObject*, 3> inner = {c.yol1ic, c.yol2ic, c.yol3ic};
  const std::array<SceneObject*, 3> outer = {c.yol1dis, c.yol2dis, c.yol3dis};
  const std::array<SceneObject*, 3> coinPools = {c.yol1coinpool, c.yol2coinpool, c.yol3coinpool};
  const std::array<SceneObject*, 3> coinPositions = {c.yol1Coinkonum, c.yol2Coinkonum,
                                                     c.yol3Coinkonum};
  const std::array<const std::vector<SceneObject*>*, 3> magnetPositions = {
      &c.z1magnetPool, &c.z2magnetPool, &c.z3magnetPool};
  const std::array<const std::vector<SceneObject*>*, 3> magnets = {&c.miknatisObj1, &c.miknatisObj2,
                                                                   &c.miknatisObj3};
  for (std::size_t s = 0; s < 3; ++s) {
    for (SceneObject* pool : {inner[s], outer[s], coinPools[s]}) {
      if (pool == nullptr) {
        continue;
      }
      pools_.emplace_back(pool);
      // Inner and outer pools both hold obstacles; what tells them apart later is the pool
      // pointer, not the kind.
      const Kind kind = pool == coinPools[s] ? Kind::kCoin : Kind::kObstacle;
      for (SceneObject* object : pool->children()) {
        track(object, pool, s, kind);
      }
    }
    if (coinPositions[s] != nullptr) {
      for (const SceneObject* position : coinPositions[s]->children()) {
        addPlace(position, coinPools[s], s, Kind::kCoin);
      }
    }
    // The lists may be shorter than the limit, so the smaller number is used.
    const std::size_t positions = std::min(kMagnetPositions, magnetPositions[s]->size());
    for (std::size_t k = 0; k < positions; ++k) {
      addPlace((*magnetPositions[s])[k], nullptr, s, Kind::kMagnet);
    }
    const std::size_t objects = std::min(kMagnetObjects, magnets[s]->size());
    for (std::size_t k = 0; k < objects; ++k) {
      track((*magnets[s])[k], nullptr, s, Kind::kMagnet);
    }
  }
  // Each entry names a slot member and its segment. Within a slot, positions 1 and 2 accept
  // objects of the inner pool, and position 0 and those from 3 on accept objects of the outer
  // pool.
  for (const ZeminOlustur::NamedSlot& named : ZeminOlustur::slots()) {
    const ZeminOlustur::Slot& slot = c.*named.slot;
    for (std::size_t k = 0; k < slot.size(); ++k) {
      // Positions 1 and 2 are the inner lanes.
      SceneObject* pool = (k == 1 || k == 2) ? inner[named.segment] : outer[named.segment];
      addPlace(slot[k], pool, named.segment, Kind::kObstacle);
    }
  }
}

// Records what may sit on a place, and takes any object already there as belonging to that place's
// pool, since its parent no longer shows where it came from.
void GameInvariants::addPlace(const SceneObject* place, const SceneObject* pool,
                              std::size_t segment, Kind kind) {
  if (place == nullptr) {
    return;
  }
  places_[place] = {pool, segment, kind};
  if (kind == Kind::kMagnet) {
    return;  // magnets are tracked from the conveyor's own lists
  }
  for (SceneObject* object : place->children()) {
    track(object, pool, segment, kind);
  }
}

// Empty list entries are skipped. The pool is kept as a plain pointer because it is only compared,
// never followed.
void GameInvariants::track(SceneObject* object, const SceneObject* pool, std::size_t segment,
                           Kind kind) {
  if (object == nullptr) {
    return;
  }
  tracked_.push_back({object, pool, segment, kind, object->name()});
}

// Zero is allowed; a coin balance of -1 would be reported with its key and value.
std::string GameInvariants::balanceBreak() const {
  for (const std::string_view key : {keys::kCoins, keys::kPalms, keys::kRepairKits}) {
    const int balance = engine_->prefs().getInt(key);
    if (balance < 0) {
      return std::string(key) + " is " + std::to_string(balance);
    }
  }
  return "";
}

std::string GameInvariants::speedBreak() const {
  const float hiz = SimpleCarControl::hiz(*engine_);
  if (hiz != 0.0F && !speed_table::isSpeedStep(hiz)) {  // 0: no run under way
    return "speed step " + std::to_string(hiz);
  }
  return "";
}

std::string GameInvariants::sectionBreak() const {
  for (std::size_t side = 0; side < sections_.size(); ++side) {
    const SceneObject* section = sections_[side].get();
    if (section == nullptr) {
      return std::string(side == 0 ? "aracSol" : "aracSag") + " is missing";
    }
    // The left section opens towards -x, the right one towards +x.
    const float out = (side == 0 ? -1.0F : 1.0F) * section->localPosition().x;
    // Written as a negated range so that a NaN position, which fails every comparison, is reported
    // too.
    if (!(out >= -kSectionSlack && out <= tuning::kSectionTravel + kSectionSlack)) {
      return section->name() + " at x " + std::to_string(section->localPosition().x);
    }
  }
  return "";
}

// Pools come first, so a destroyed or empty pool is named before any object that it may have
// misplaced.
std::string GameInvariants::poolBreak() const {
  for (const platform::Ref<SceneObject>& ref : pools_) {
    const SceneObject* pool = ref.get();
    if (pool == nullptr) {
      return "a pool was destroyed";
    }
    if (pool->childCount() == 0) {
      return pool->name() + " ran dry";
    }
  }
  for (const Tracked& tracked : tracked_) {
    const SceneObject* object = tracked.object.get();
    if (object == nullptr) {
      return tracked.name + " was destroyed";
    }
    const SceneObject* at = object->parent();
    // The null test matters for magnets: their home is null, so a magnet hanging at the root would
    // otherwise count as being at home.
    if (at == tracked.home && at != nullptr) {
      continue;
    }
    // The null test keeps a coin at the root from matching a holder that was not found.
    if (tracked.kind == Kind::kCoin && at == holder_ && at != nullptr) {
      continue;  // pulled by the magnet
    }
    const auto place = places_.find(at);
    // Kind, segment and pool must all agree. An obstacle of segment 0's inner pool may sit on
    // position 1 of a segment 0 slot, but is reported on position 0, which belongs to the outer
    // pool, or on any place of segment 1. A null parent is not in the map, so an object at the
    // root is reported here as well.
    if (place == places_.end() || place->second.kind != tracked.kind ||
        place->second.segment != tracked.segment || place->second.pool != tracked.home) {
      return object->name() + " is under " + nameOf(at);
    }
    // Two magnets of a segment may share a position: a build moves one of them and leaves
    // the other where an earlier build put it.
    if (tracked.kind != Kind::kMagnet && at->childCount() != 1) {
      return at->name() + " holds " + std::to_string(at->childCount());
    }
  }
  return "";
}

}  // namespace testing_support
