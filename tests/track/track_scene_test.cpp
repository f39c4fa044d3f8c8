/*
 * Checks the track as the real game scene builds it: where markers, slots, obstacles, coins and
 * magnets lie and which objects the handlers share. SetUp opens the game and finds the conveyor,
 * and the tests reach the rest of the track mainly through its fields. No test drives the car;
 * they compare positions and object identities in the opened scene, after showing segments or
 * clearing them where needed. The array of roots is indexed by segment number minus one, and the
 * other per-segment arrays follow the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "contact/coin.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "session/tuning.h"
#include "tests/run/game_fixture.h"
#include "track/miknatis_system.h"
#include "track/poolmiknatis.h"
#include "track/zemin_olustur.h"

namespace {

using platform::SceneObject;

// Climbs the parent chain starting at the object itself, so an object counts as below itself, and
// a null object gives false.
bool below(const SceneObject* object, const SceneObject* ancestor) {
  for (const SceneObject* node = object; node != nullptr; node = node->parent()) {
    if (node == ancestor) {
      return true;
    }
  }
  return false;
}

// The x extent of a box collider on `object` in world space: (min, max).
std::pair<float, float> spanX(const SceneObject& object) {
  // The object must carry a box collider, as the result is used unchecked. Rotation and scale are
  // not considered. For example, position 0.9, box centre 0.1 and width 0.6 give 0.7 to 1.3.
  const auto* box = object.getComponent<platform::BoxCollider>();
  const float centre = object.position().x + box->center().x;
  return {centre - box->size().x * 0.5F, centre + box->size().x * 0.5F};
}

// The comparison is strict, so spans that only touch do not overlap: (0, 1) and (1, 2) give false
// because 1 < 1 fails.
bool overlaps(std::pair<float, float> a, std::pair<float, float> b) {
  return a.first < b.second && b.first < a.second;
}

class TrackSceneTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    openGame();
    conveyor = engine().findComponent<ZeminOlustur>();
    // A fatal check, because the next line and every test read through this pointer.
    ASSERT_NE(conveyor, nullptr);
    roots = {conveyor->z1, conveyor->z2, conveyor->z3};
  }

  ZeminOlustur* conveyor = nullptr;
  std::array<SceneObject*, 3> roots{};
};

TEST_F(TrackSceneTest, TheConveyorRidesOnTheCarAndMeetsSixMarkersPlacedInTurn) {
  SceneObject& sensor = conveyor->object();
  EXPECT_EQ(sensor.parent(), &object("car"));
  EXPECT_TRUE(sensor.getComponent<platform::Collider>()->isTrigger());
  EXPECT_TRUE(sensor.getComponent<platform::RigidBody>()->isKinematic())
      << "its own body: what it touches reaches only the conveyor";
  for (SceneObject* root : roots) {
    EXPECT_EQ(root->parent(), &object("road"));
    root->setActive(true);  // markers are found while active
  }
  for (std::size_t s = 0; s < 3; ++s) {
    const std::string own = "z" + std::to_string(s + 1);
    const std::string show = own + "o";
    const std::vector<SceneObject*> segmentMarkers = engine().findWithTag(own);
    ASSERT_EQ(segmentMarkers.size(), 1U) << own;
    EXPECT_TRUE(below(segmentMarkers[0], roots[s])) << own;
    const std::vector<SceneObject*> showMarkers = engine().findWithTag(show);
    ASSERT_EQ(showMarkers.size(), 1U) << show;
    EXPECT_FALSE(below(showMarkers[0], roots[s])) << show << " stays out while it is needed";
    // (s + 2) % 3 is the segment before s, wrapping round: z1o lies on segment 3, z2o on segment 1
    // and z3o on segment 2.
    EXPECT_TRUE(below(showMarkers[0], roots[(s + 2) % 3])) << show << " lies on the segment before";
    // Both markers are measured along their segment, so the larger z is the one that the car meets
    // later.
    EXPECT_GT(showMarkers[0]->localPosition().z, tuning::kSegmentMarkerZ)
        << "met after that segment's own marker armed it";
  }
}

TEST_F(TrackSceneTest, SlotsSpanTheFourLanesInRowsAtLeastAFullSwipeApart) {
  std::vector<float> rows;
  for (const ZeminOlustur::NamedSlot& named : ZeminOlustur::slots()) {
    // The table names slots by pointer to member, so this picks the conveyor's field for that row;
    // a slot is four places, one for each lane.
    const ZeminOlustur::Slot& slot = conveyor->*named.slot;
    SceneObject* root = roots[named.segment];
    for (std::size_t k = 0; k < 4; ++k) {
      ASSERT_NE(slot[k], nullptr) << named.name;
      EXPECT_TRUE(below(slot[k], root)) << named.name;
      EXPECT_FLOAT_EQ(slot[k]->position().x, tuning::kLaneX[k]) << named.name;
      EXPECT_FLOAT_EQ(slot[k]->position().z, slot[0]->position().z) << named.name;
    }
    // A row must lie strictly inside its own segment, measured from the segment's root.
    const float along = slot[0]->position().z - root->position().z;
    EXPECT_GT(along, 0.0F);
    EXPECT_LT(along, ZeminOlustur::kLengths[named.segment]);
    rows.push_back(slot[0]->position().z);
  }
  // Rows of all three segments are gathered in world z and sorted, so that the gap is checked
  // between true neighbours, also where two segments meet.
  std::sort(rows.begin(), rows.end());
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GT(rows[i] - rows[i - 1], 12.9F) << "rows " << i - 1 << " and " << i;
  }
  // The first row comes round again one lap further on. With a first row at 10, a lap of 300 and a
  // last row at 290, the gap would be 10 + 300 - 290 = 20.
  const float lap = ZeminOlustur::kZ1Length + ZeminOlustur::kZ2Length + ZeminOlustur::kZ3Length;
  EXPECT_GT(rows.front() + lap - rows.back(), 12.9F) << "across the join back to segment 1";
}

TEST_F(TrackSceneTest, EachObstacleHasOneSafeSettingOfItsSide) {
  SceneObject& car = object("car");
  const auto body = spanX(car);
  SceneObject& right = object("aracSag");
  const auto closed = spanX(right);
  // The open section is the closed one shifted outwards by its full travel; its width stays the
  // same.
  const std::pair<float, float> open = {closed.first + tuning::kSectionTravel,
                                        closed.second + tuning::kSectionTravel};
  // Inner pools come first, then outer ones, each in segment order. So p < 3 means inner and p % 3
  // is the segment: p = 4 is yol2dis, with a minimum of 28.
  const std::array<SceneObject*, 6> pools = {conveyor->yol1ic,  conveyor->yol2ic,
                                             conveyor->yol3ic,  conveyor->yol1dis,
                                             conveyor->yol2dis, conveyor->yol3dis};
  const std::array<std::size_t, 3> minimum = {24, 28, 18};
  // Segment 1 starts with a warm-up, and the start built segments 2 and 3 from their pools.
  conveyor->Yol1Temizlik();
  // Clearing must come before the counting: obstacles still standing on the road are not children
  // of their pools, and the loops below would miss them.
  conveyor->Yol2Temizlik();
  conveyor->Yol3Temizlik();
  for (std::size_t p = 0; p < pools.size(); ++p) {
    const bool inner = p < 3;
    SCOPED_TRACE(pools[p]->name());
    EXPECT_FALSE(pools[p]->activeSelf()) << "idle obstacles are neither drawn nor touched";
    EXPECT_GE(pools[p]->childCount(), minimum[p % 3]);
    for (SceneObject* obstacle : pools[p]->children()) {
      ASSERT_GE(obstacle->childCount(), 2U);
      // By convention the first child is the solid part that a crash is tested against; at least
      // one more child must follow it.
      SceneObject& solid = *obstacle->child(0);
      ASSERT_EQ(solid.tag(), "engel");
      ASSERT_FALSE(solid.getComponent<platform::Collider>()->isTrigger());
      // Placed in its lane (right side; the left mirrors it).
      const float lane = tuning::kLaneX[inner ? 2 : 3];
      // Measured while the obstacle rests in its pool, then moved by the lane's x as if it were
      // placed. This relies on the pool itself standing at x 0.
      const auto local = spanX(solid);
      const std::pair<float, float> at = {lane + local.first, lane + local.second};
      // The car's body passes between the obstacles in either setting, so only the sections decide
      // whether there is a hit.
      EXPECT_FALSE(overlaps(at, body));
      EXPECT_EQ(overlaps(at, closed), inner) << "a closed section hits inner obstacles only";
      // Together with the line above, this gives exactly one setting that clears the obstacle:
      // open for inner ones, closed for outer ones.
      EXPECT_EQ(overlaps(at, open), !inner) << "an open section hits outer obstacles only";
      EXPECT_LE(at.second, tuning::kRoadWidth * 0.5F);
      EXPECT_GT(solid.getComponent<platform::BoxCollider>()->size().y, 0.9F);
    }
  }
}

TEST_F(TrackSceneTest, CoinsMagnetsAndJumpsShareThePoolsAndObjectsTheOtherHandlersUse) {
  const auto* contact = engine().findComponent<Coin>();
  ASSERT_NE(contact, nullptr);
  const std::array<SceneObject*, 3> pools = {conveyor->yol1coinpool, conveyor->yol2coinpool,
                                             conveyor->yol3coinpool};
  // Identity matters here: the contact handler and the conveyor have to work on the same pool
  // objects, or coins put back by one would not be there for the other.
  EXPECT_EQ(contact->poolC1, pools[0]);
  EXPECT_EQ(contact->poolC2, pools[1]);
  EXPECT_EQ(contact->poolC3, pools[2]);
  const std::array<SceneObject*, 3> positions = {conveyor->yol1Coinkonum, conveyor->yol2Coinkonum,
                                                 conveyor->yol3Coinkonum};
  for (std::size_t s = 0; s < 3; ++s) {
    SCOPED_TRACE("segment " + std::to_string(s + 1));
    // Coins already laid on the road are added to those in the pool, so the total does not depend
    // on how much the start has built. With 40 positions, 25 pooled and 15 laid coins count as 40,
    // the same as 40 in the pool.
    std::size_t coins = pools[s]->childCount();
    for (SceneObject* position : positions[s]->children()) {
      EXPECT_TRUE(below(position, roots[s]));
      coins += position->childCount();
    }
    EXPECT_GE(coins, positions[s]->childCount() + tuning::kCoinPoolMargin);
    for (SceneObject* coin : pools[s]->children()) {
      // The digit is what leads a coin home: the magnet's holder chooses the pool by this tag.
      EXPECT_EQ(coin->tag(), "coin" + std::to_string(s + 1));
      EXPECT_TRUE(coin->getComponent<platform::Collider>()->isTrigger());
    }
  }

  SceneObject& collector = object("miknatisCollider");
  EXPECT_EQ(contact->miknatisCollider, &collector);
  EXPECT_FALSE(collector.activeSelf()) << "on only while a magnet runs";
  EXPECT_TRUE(collector.getComponent<platform::Collider>()->isTrigger());
  const auto* collect = collector.getComponent<MiknatisSystem>();
  ASSERT_NE(collect, nullptr);
  EXPECT_EQ(collect->car, &object("car"));
  const auto* pull = collect->coinPoolmik->getComponent<Poolmiknatis>();
  ASSERT_NE(pull, nullptr);
  EXPECT_EQ(pull->car, &object("car"));
  EXPECT_EQ(pull->pool1, pools[0]);
  EXPECT_EQ(pull->pool2, pools[1]);
  EXPECT_EQ(pull->pool3, pools[2]);

  // Pointers to the conveyor's own lists, so the loop reads the live fields and not copies.
  const std::array<std::vector<SceneObject*>*, 3> places = {
      &conveyor->z1magnetPool, &conveyor->z2magnetPool, &conveyor->z3magnetPool};
  const std::array<std::vector<SceneObject*>*, 3> magnets = {
      &conveyor->miknatisObj1, &conveyor->miknatisObj2, &conveyor->miknatisObj3};
  for (std::size_t s = 0; s < 3; ++s) {
    // Each segment offers at least three places for at least two magnets. The places must lie on
    // their segment, while the magnets are checked only for tag and trigger.
    ASSERT_GE(places[s]->size(), 3U);
    ASSERT_GE(magnets[s]->size(), 2U);
    for (SceneObject* place : *places[s]) {
      EXPECT_TRUE(below(place, roots[s]));
    }
    for (SceneObject* magnet : *magnets[s]) {
      EXPECT_EQ(magnet->tag(), "miknatis");
      EXPECT_TRUE(magnet->getComponent<platform::Collider>()->isTrigger());
    }
  }

  // Jump pickups hang under the segments, and a search by tag finds only active objects, so all
  // three segments are shown first.
  for (SceneObject* root : roots) {
    root->setActive(true);
  }
  const std::vector<SceneObject*> jumps = engine().findWithTag("jumping");
  EXPECT_GE(jumps.size(), 3U);
  for (SceneObject* jump : jumps) {
    EXPECT_EQ(jump->position().x, 0.0F) << "on the centre line";
    EXPECT_TRUE(jump->getComponent<platform::Collider>()->isTrigger());
  }
}

}  // namespace
