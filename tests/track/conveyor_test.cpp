/*
 * Checks how the conveyor recycles, fills and clears its three road segments. Tests enter markers
 * or call build operations, some of them by name through `callOperation`, then compare which
 * objects hang under slots, coin positions and pools. Public fields such as `a`, `objrnd` and
 * `mikKonum` tell which random draw was made, so the expected placement can be worked out
 * afterwards. Where the draws themselves matter, a test either counts many of them or seeds a
 * second generator like the engine's and follows along. Opening the scene already builds segments
 * 2 and 3, so tests that need an untouched segment use the first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/simple_car_control.h"
#include "platform/random.h"
#include "tests/track/conveyor_fixture.h"
#include "track/zemin_olustur.h"

namespace {

using platform::SceneObject;
using platform::Vec3;
using track_test::ConveyorTest;

// The length of all three segments together, which is how far a segment must jump to land ahead of
// the other two.
constexpr float kLap = ZeminOlustur::kZ1Length + ZeminOlustur::kZ2Length + ZeminOlustur::kZ3Length;
// Indexed by segment from 0, to be run through `callOperation`.
constexpr std::array<const char*, 3> kBuilders = {"z1Olustur", "z2Olustur", "z3Olustur"};

// The slot names of a segment, from the letters of its slots.
std::vector<std::string> slotNames(std::size_t segment, const std::string& letters) {
  // Segment index 1 with letter c gives "engelcZ2d": the number in the name is the index plus one.
  std::vector<std::string> names;
  for (const char letter : letters) {
    names.push_back(std::string("engel") + letter + "Z" + std::to_string(segment + 1) + "d");
  }
  return names;
}

// Everything a marker may change, to compare before and after an entry.
auto markerState(const ZeminOlustur& c) {
  // `make_tuple` copies the values, so a state taken earlier is not altered by a later entry.
  // `aracHizi` is included because a marker that wrongly fired again would store the new speed
  // there.
  return std::make_tuple(c.z1->localPosition(), c.z2->localPosition(), c.z3->localPosition(),
                         c.z1->activeSelf(), c.z2->activeSelf(), c.z3->activeSelf(), c.Z1, c.Z2,
                         c.Z3, c.o1, c.o2, c.o3, c.aracHizi);
}

TEST_F(ConveyorTest, StartBuildsAndHidesSegmentsTwoAndThreeButLeavesSegmentOne) {
  // The speed is 0 here, so the start builds with the default rows: 11 slots on segment 2 and 7 on
  // segment 3.
  open();
  EXPECT_TRUE(roots[0]->activeSelf());
  EXPECT_FALSE(roots[1]->activeSelf());
  EXPECT_FALSE(roots[2]->activeSelf());
  EXPECT_TRUE(filledSlots(0).empty());
  EXPECT_EQ(placedCoins(0), 0);
  EXPECT_EQ(filledSlots(1), slotNames(1,
                                      "acegh"
                                      "jlnors"))
      << "the default row at speed 0";
  EXPECT_EQ(filledSlots(2), slotNames(2, "abdeghk"));
  EXPECT_TRUE(conveyor->Z1 && conveyor->Z2 && conveyor->Z3);
  // Only the show flag of segment 2 is armed, as that is the next segment the car reaches.
  EXPECT_TRUE(!conveyor->o1 && conveyor->o2 && !conveyor->o3);
}

TEST_F(ConveyorTest, MarkersRecycleEachSegmentOncePerLapByTheWholeRoadLength) {
  open();
  struct Marker {
    const char* tag;
    int recycled;  // the segment moved ahead, or -1
    int shown;     // the segment shown, or -1
  };
  // The order in which a car meets the markers. Entering segment 1 moves segment 3 ahead, then
  // segment 2 is shown; entering 2 moves 1 and shows 3; entering 3 moves 2 and shows 1. Indices
  // are from 0, so "z1" with 2 means segment 3.
  const std::array<Marker, 6> lap = {{{"z1", 2, -1},
                                      {"z2o", -1, 1},
                                      {"z2", 0, -1},
                                      {"z3o", -1, 2},
                                      {"z3", 1, -1},
                                      {"z1o", -1, 0}}};
  // The z of each segment after its latest recycle; it is updated only when that segment moves, so
  // each difference spans one whole lap.
  std::array<float, 3> lastZ = {roots[0]->localPosition().z, roots[1]->localPosition().z,
                                roots[2]->localPosition().z};
  std::array<int, 3> recycles{};
  for (int round = 0; round < 5; ++round) {
    for (const Marker& marker : lap) {
      SCOPED_TRACE(std::string(marker.tag) + " in lap " + std::to_string(round));
      // Each lap has its own speed, 11 to 15, so `aracHizi` proves that the recycle read the
      // current value and not one kept from the lap before.
      SimpleCarControl::hiz(engine) = static_cast<float>(11 + round);
      enter(marker.tag);
      if (marker.recycled >= 0) {
        const auto s = static_cast<std::size_t>(marker.recycled);
        const Vec3 at = roots[s]->localPosition();
        EXPECT_FALSE(roots[s]->activeSelf());
        EXPECT_EQ(at.x, 0.0F);
        EXPECT_EQ(at.y, 0.0F);
        // Segment 3's first recycle puts it where it already lies; every other one moves a
        // segment by the whole road length.
        const float expected = s == 2 && recycles[s] == 0 ? 0.0F : kLap;
        EXPECT_NEAR(at.z - lastZ[s], expected, 0.01F);
        EXPECT_EQ(conveyor->aracHizi, 11 + round);
        lastZ[s] = at.z;
        ++recycles[s];
      } else {
        EXPECT_TRUE(roots[static_cast<std::size_t>(marker.shown)]->activeSelf());
      }
      const int shown = static_cast<int>(roots[0]->activeSelf()) +
                        static_cast<int>(roots[1]->activeSelf()) +
                        static_cast<int>(roots[2]->activeSelf());
      // The number of shown segments alternates: one is visible at the start, "z1" leaves one,
      // "z2o" makes it two, "z2" hides segment 1 and leaves one again, and so on round the lap.
      EXPECT_LE(shown, 2) << "the segment after next stays hidden";

      // Touching the same marker again, even at another speed, changes nothing.
      const auto before = markerState(*conveyor);
      // 20 differs from each lap speed, so a second recycle would show up in `aracHizi` as well as
      // in the position.
      SimpleCarControl::hiz(engine) = 20.0F;
      enter(marker.tag);
      EXPECT_EQ(markerState(*conveyor), before);
    }
  }
  // Five laps with one recycle per segment in each; the repeated entries must not have added to
  // this.
  EXPECT_EQ(recycles, (std::array<int, 3>{5, 5, 5}));
}

TEST_F(ConveyorTest, DisarmedShowMarkersAndOtherTagsChangeNothing) {
  open();
  const auto shown = markerState(*conveyor);
  enter("z1o");
  enter("z3o");
  enter("coin1");
  EXPECT_EQ(markerState(*conveyor), shown);

  // While segment 1 is visible, a "z1o" that wrongly fired could not be told from its active flag.
  // Hiding the segment first makes such an entry visible.
  roots[0]->setActive(false);
  const auto hidden = markerState(*conveyor);
  enter("z1o");
  EXPECT_EQ(markerState(*conveyor), hidden);
}

TEST_F(ConveyorTest, ThePatternRowFollowsTheTruncatedSpeedStep) {
  open();
  const std::array<std::vector<std::string>, 3> defaults = {slotNames(0, "adfiklno"),
                                                            slotNames(1,
                                                                      "acegh"
                                                                      "jlnors"),
                                                            slotNames(2, "abdeghk")};
  struct Case {
    float speed;
    bool takesDefault;
  };
  // The speed is cut toward zero before a row is chosen: 10.99 becomes 10 and takes the default
  // row, 11.9 becomes 11 and takes the same row as 11.0. For -11.5 the result is -11, where
  // rounding down would give -12; the check on `aracHizi` tells the two apart.
  const std::array<Case, 8> cases = {{{0.0F, true},
                                      {10.0F, true},
                                      {10.99F, true},
                                      {25.0F, true},
                                      {26.0F, true},
                                      {-3.0F, true},
                                      {-11.5F, true},
                                      {11.9F, false}}};
  for (std::size_t s = 0; s < 3; ++s) {
    SimpleCarControl::hiz(engine) = 11.0F;
    conveyor->callOperation(kBuilders[s]);
    // The slots for exactly 11, kept as the reference for 11.9. It must differ from the default
    // row, or the cases below could not tell the two apart.
    const std::vector<std::string> row11 = filledSlots(s);
    EXPECT_NE(row11, defaults[s]);
    for (const Case& c : cases) {
      SCOPED_TRACE("segment " + std::to_string(s + 1) + " at " + std::to_string(c.speed));
      SimpleCarControl::hiz(engine) = c.speed;
      // Built again and again without a clean-up in between, so the slot comparison also shows
      // that a build removes the previous row.
      conveyor->callOperation(kBuilders[s]);
      EXPECT_EQ(conveyor->aracHizi, static_cast<int>(std::trunc(c.speed)));
      EXPECT_EQ(filledSlots(s), c.takesDefault ? defaults[s] : row11);
      // Obstacles only change parent: those on slots plus those left in both pools must add up to
      // 40 of each kind.
      EXPECT_EQ(placedObstacles(s) + static_cast<int>(inner[s]->childCount()) +
                    static_cast<int>(outer[s]->childCount()),
                2 * 40)
          << "no obstacle lost or made";
    }
  }
  // The largest rows: 12, 14 and 9 slot operations.
  const std::array<std::pair<std::size_t, float>, 3> largest = {
      {{0, 11.0F}, {1, 11.0F}, {2, 14.0F}}};
  const std::array<std::size_t, 3> counts = {12, 14, 9};
  for (std::size_t i = 0; i < largest.size(); ++i) {
    SimpleCarControl::hiz(engine) = largest[i].second;
    conveyor->callOperation(kBuilders[largest[i].first]);
    EXPECT_EQ(filledSlots(largest[i].first).size(), counts[i]);
  }
  // Segment 2's eighth slot belongs to its last operation: rows with 19 and without 8 use h.
  SimpleCarControl::hiz(engine) = 12.0F;
  // Row 12 is such a row: slot h is filled and slot i, which the eighth operation fills, stays
  // empty.
  conveyor->z2Olustur();
  EXPECT_THAT(filledSlots(1), testing::Contains("engelhZ2d"));
  EXPECT_THAT(filledSlots(1), testing::Not(testing::Contains("engeliZ2d")));
}

// Which positions a draw fills: outer ones at 0 and 3, inner ones at 1 and 2.
using Filled = std::array<bool, 4>;

// Draws 0 to 3 place two obstacles and are the same for all variants; draws 4 and 5 place one, and
// where it goes depends on the variant. Draw 0 fills positions 1 and 3, one inner and one outer.
// Variant C with draw 5 reads row 2, column 1 of `kSingle`, which is position 0.
Filled expectedFill(int draw, ZeminOlustur::Variant variant) {
  constexpr std::array<Filled, 4> kShared = {{{false, true, false, true},
                                              {true, false, true, false},
                                              {true, false, false, true},
                                              {false, true, true, false}}};
  if (draw < 4) {
    return kShared[static_cast<std::size_t>(draw)];
  }
  // Draw 4, then draw 5, of variants A to D.
  constexpr std::array<std::array<std::size_t, 2>, 4> kSingle = {{{2, 1}, {1, 2}, {2, 0}, {3, 1}}};
  // Value-initialised, so the three positions not set below stay false.
  Filled one{};
  one[kSingle[static_cast<std::size_t>(variant)][static_cast<std::size_t>(draw - 4)]] = true;
  return one;
}

// The variant each operation should have: A all over segment 1; on segments 2 and 3 the first
// operation is B, the second C and the rest D.
ZeminOlustur::Variant expectedVariant(std::size_t segment, std::size_t k) {
  // `k` is the operation's number and counts from 1, unlike `segment`, which counts from 0.
  if (segment == 0) {
    return ZeminOlustur::Variant::kA;
  }
  return k == 1 ? ZeminOlustur::Variant::kB
                : (k == 2 ? ZeminOlustur::Variant::kC : ZeminOlustur::Variant::kD);
}

TEST_F(ConveyorTest, EveryOperationFillsItsOwnSlotInTheConfigurationOfEachDraw) {
  open();
  // The spellings are part of the operation names looked up by `callOperation`, so "fiveteen" and
  // "eightteen" must stay as they are.
  const std::array<const char*, 19> words = {
      "one",      "two",     "three",     "four",      "five",    "six",      "seven",
      "eight",    "nine",    "ten",       "eleven",    "twelve",  "thirteen", "fourteen",
      "fiveteen", "sixteen", "seventeen", "eightteen", "nineteen"};
  // Letter n of a string is the slot that operation n fills. Segment 2 leaves h until the end, so
  // its operation "eight" fills slot i and "nineteen" fills slot h; segment 3 goes from i straight
  // to k.
  const std::array<std::vector<std::string>, 3> slotsInOrder = {slotNames(0, "abcdefghijklmnop"),
                                                                slotNames(1, "abcdefgijklmnoprsth"),
                                                                slotNames(2, "abcdefghik")};
  for (std::size_t s = 0; s < 3; ++s) {
    for (std::size_t k = 1; k <= slotsInOrder[s].size(); ++k) {
      const std::string name = "yol" + std::to_string(s + 1) + "Engel" + words[k - 1];
      SCOPED_TRACE(name);
      const ZeminOlustur::Slot& slot = *conveyor->slot(slotsInOrder[s][k - 1]);
      std::array<bool, 6> seen{};
      // Draws 4 and 5 are the ones that tell the variants apart, so the loop runs until both have
      // come up. With even draws, 400 attempts without a given one are practically impossible; the
      // limit only stops the loop if a draw never comes.
      for (int attempt = 0; attempt < 400 && !(seen[4] && seen[5]); ++attempt) {
        // All segments are emptied before each attempt, so what is found on the slots afterwards
        // comes from the one operation under test.
        conveyor->Yol1Temizlik();
        conveyor->Yol2Temizlik();
        conveyor->Yol3Temizlik();
        const std::size_t innerBefore = inner[s]->childCount();
        const std::size_t outerBefore = outer[s]->childCount();
        ASSERT_TRUE(conveyor->callOperation(name));
        ASSERT_EQ(filledSlots(s), std::vector<std::string>{slotsInOrder[s][k - 1]});
        // `a` keeps the draw of the last operation, which picks the expected fill.
        const int draw = conveyor->a;
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 6);
        seen[static_cast<std::size_t>(draw)] = true;
        const Filled fill = expectedFill(draw, expectedVariant(s, k));
        std::size_t innerTaken = 0;
        std::size_t outerTaken = 0;
        for (std::size_t p = 0; p < 4; ++p) {
          // The exact count matters: one obstacle on each filled position, none on the others.
          ASSERT_EQ(slot[p]->childCount(), fill[p] ? 1U : 0U)
              << "draw " << draw << " position " << p;
          if (fill[p]) {
            const bool outerPosition = p == 0 || p == 3;
            EXPECT_EQ(slot[p]->child(0)->name(),
                      (outerPosition ? "outer" : "inner") + std::to_string(s + 1));
            // The obstacle must sit exactly on its position, with no offset left from where it was
            // before.
            EXPECT_EQ(slot[p]->child(0)->localPosition(), Vec3(0.0F));
            (outerPosition ? outerTaken : innerTaken) += 1;
          }
        }
        // Two from one pool are two obstacles: each left the pool before the next draw.
        EXPECT_EQ(inner[s]->childCount(), innerBefore - innerTaken);
        EXPECT_EQ(outer[s]->childCount(), outerBefore - outerTaken);
      }
      EXPECT_TRUE(seen[4] && seen[5]) << "both single placements drawn";
    }
  }
}

TEST_F(ConveyorTest, EveryDrawComesUpForEachVariant) {
  open();
  // One operation per variant, in the order A, B, C, D: segment 1 uses A throughout, operation one
  // of segment 2 is B, operation two of segment 3 is C and the later ones are D.
  for (const char* name : {"yol1Engelfive", "yol2Engelone", "yol3Engeltwo", "yol2Engelnineteen"}) {
    std::array<int, 6> draws{};
    for (int i = 0; i < 600; ++i) {
      conveyor->callOperation(name);
      ++draws[static_cast<std::size_t>(conveyor->a)];
      // Taking the obstacles back each time keeps the pools full; 600 operations would otherwise
      // use up the 40 of each kind.
      conveyor->Yol1Temizlik();
      conveyor->Yol2Temizlik();
      conveyor->Yol3Temizlik();
    }
    for (const int count : draws) {
      // 600 draws over six values give 100 each, with a standard deviation of about 9, so 35
      // allows nearly four deviations. A narrower limit would fail now and then by chance.
      EXPECT_NEAR(count, 100, 35) << name;
    }
  }
}

TEST_F(ConveyorTest, CleanUpSendsEachObstacleToItsKindsPoolAtTheOriginKeepingItsFlag) {
  open();
  SimpleCarControl::hiz(engine) = 11.0F;
  conveyor->z2Olustur();
  SceneObject* hidden = nullptr;
  // Which positions of the slot are filled depends on the draw, so the first one with an obstacle
  // is used.
  for (SceneObject* position : conveyor->engelcZ2d) {
    if (position->childCount() > 0 && hidden == nullptr) {
      hidden = position->child(0);
    }
  }
  ASSERT_NE(hidden, nullptr) << "engelcZ2d is in row 11";
  hidden->setActive(false);  // as a cutter leaves it
  // A slot that stays empty in this row makes the clean-up pass over positions without children
  // too.
  const ZeminOlustur::Slot empty = conveyor->engeldZ2d;
  ASSERT_EQ(empty[0]->childCount() + empty[1]->childCount() + empty[2]->childCount() +
                empty[3]->childCount(),
            0U)
      << "engeldZ2d is not in row 11";

  conveyor->Yol2Temizlik();
  EXPECT_EQ(placedObstacles(1), 0);
  EXPECT_EQ(inner[1]->childCount(), 40U);
  EXPECT_EQ(outer[1]->childCount(), 40U);
  for (SceneObject* pool : {inner[1], outer[1]}) {
    // The name tells the kind, so an obstacle returned to the wrong pool is caught even when both
    // counts are right.
    for (SceneObject* obstacle : pool->children()) {
      EXPECT_EQ(obstacle->name(), pool == inner[1] ? "inner2" : "outer2");
      EXPECT_EQ(obstacle->position(), Vec3(0.0F));
    }
  }
  // The last obstacle taken back may be of either kind, depending on the draw, so the end of
  // either pool is accepted.
  EXPECT_TRUE(conveyor->nesne == inner[1]->children().back() ||
              conveyor->nesne == outer[1]->children().back())
      << "nesne is the last obstacle taken back";
  EXPECT_FALSE(hidden->activeSelf()) << "a hidden obstacle stays hidden in its pool";
  EXPECT_EQ(hidden->parent(), hidden->name() == "inner2" ? inner[1] : outer[1]);

  conveyor->z2Olustur();
  // This holds whether the new build places the obstacle or leaves it in its pool.
  EXPECT_TRUE(hidden->activeSelf()) << "the build shows it again before drawing";
}

TEST_F(ConveyorTest, CoinsAreTakenFromThePoolsFrontAndGoBackToItsEnd) {
  open();
  SceneObject& pool = *coinPools[0];
  SceneObject& positions = *coinPositions[0];
  // Segment 1 has not been built yet, so its pool still holds the ten coins in the order they were
  // created.
  const std::vector<SceneObject*> original = pool.children();

  constexpr std::uint64_t kSeed = 7;
  // The start has already drawn numbers from the engine's generator, so it is seeded here, right
  // before the pass. The mirror then gives the same sequence as long as `coinGetir` draws exactly
  // once per position, in order.
  engine.random().seed(kSeed);
  platform::Random mirror(kSeed);
  conveyor->coinGetir(&positions, &pool);
  std::size_t next = 0;
  std::vector<SceneObject*> placed;
  for (SceneObject* position : positions.children()) {
    if (mirror.range(0, 2) == 1) {
      ASSERT_EQ(position->childCount(), 1U);
      EXPECT_EQ(position->child(0), original[next++]) << "first in, first out";
      EXPECT_EQ(position->child(0)->localPosition(), Vec3(0.0F));
      placed.push_back(position->child(0));
    } else {
      EXPECT_EQ(position->childCount(), 0U);
    }
  }
  // One coin is taken by the car and at least one must remain for the clean-up to return; with
  // fewer, the order checked below would prove nothing.
  ASSERT_GE(placed.size(), 2U) << "pick another seed";

  // The car takes the first placed coin: it goes to the pool's end; the clean-up then skips
  // its position and sends the others back behind it, in position order.
  placed.front()->setParent(&pool);
  conveyor->coinTemizle(&positions, &pool);
  EXPECT_EQ(placedCoins(0), 0);
  std::vector<SceneObject*> expected(original.begin() + static_cast<std::ptrdiff_t>(next),
                                     original.end());
  // If coins A, B and C were placed, the pool ends as the untouched coins, then A, which the car
  // returned first, then B and C from the clean-up.
  expected.insert(expected.end(), placed.begin(), placed.end());
  EXPECT_EQ(pool.children(), expected);
  EXPECT_EQ(conveyor->coinObje, placed.back());
  for (SceneObject* coin : pool.children()) {
    EXPECT_EQ(coin->localPosition(), Vec3(0.0F));
  }
}

TEST_F(ConveyorTest, ABuildWhoseCoinDrawsAreAllZeroLeavesNoCoins) {
  open();
  std::uint64_t seed = 1;
  // Looks for a seed whose first six draws are all 0. With even draws that happens for about one
  // seed in 64, so the search is short.
  for (;; ++seed) {
    platform::Random mirror(seed);
    bool allZero = true;
    for (int i = 0; i < kCoinPositions; ++i) {
      allZero = allZero && mirror.range(0, 2) == 0;
    }
    if (allZero) {
      break;
    }
  }
  // The engine gets the seed just tried on the mirror, so the pass repeats those six draws.
  engine.random().seed(seed);
  conveyor->coinGetir(coinPositions[0], coinPools[0]);
  EXPECT_EQ(placedCoins(0), 0);
  EXPECT_EQ(conveyor->alfa, 0);
}

TEST_F(ConveyorTest, EveryBuildEndsWithOneCoinPassAndOneMagnetPlacement) {
  open();
  // 0 and 26 lead to the default row, 11 and 17 lie between them, so the ending is checked for
  // different rows.
  for (const float speed : {0.0F, 11.0F, 17.0F, 26.0F}) {
    for (std::size_t s = 0; s < 3; ++s) {
      SCOPED_TRACE("segment " + std::to_string(s + 1) + " at " + std::to_string(speed));
      SimpleCarControl::hiz(engine) = speed;
      // A coin left on the road from the last build goes back before the new draw.
      conveyor->coinTemizle(coinPositions[s], coinPools[s]);
      // The front coin of the pool is put on the first position to stand for one left over from an
      // earlier build.
      SceneObject& leftOver = *coinPools[s]->child(0);
      leftOver.setParent(coinPositions[s]->child(0));
      // The expected order of the pool at the time of the draw: the coins still in it, then the
      // left-over coin, which the build returns to the end before it takes new ones.
      std::vector<SceneObject*> queue = coinPools[s]->children();
      queue.push_back(&leftOver);
      // Remembered before the build, because only the drawn magnet may change its parent.
      const std::vector<SceneObject*> magnetParents = {magnets[s][0]->parent(),
                                                       magnets[s][1]->parent()};
      conveyor->callOperation(kBuilders[s]);

      // One pass: each position holds at most one coin, and the coins placed are the pool's
      // front in position order, the returned coin behind them.
      std::size_t taken = 0;
      for (SceneObject* position : coinPositions[s]->children()) {
        // A second pass in the same build could put two coins on one position.
        ASSERT_LE(position->childCount(), 1U);
        if (position->childCount() == 1) {
          EXPECT_EQ(position->child(0), queue[taken++]);
        }
      }
      // The coins on the road and those in the pool must still add up to ten.
      EXPECT_EQ(taken + coinPools[s]->childCount(),
                static_cast<std::size_t>(kCoinPositions + kSpareCoins));

      // The conveyor keeps its two draws in these fields: which magnet, and on which of the three
      // positions.
      const auto drawn = static_cast<std::size_t>(conveyor->objrnd);
      const auto at = static_cast<std::size_t>(conveyor->mikKonum);
      ASSERT_LT(drawn, 2U);
      ASSERT_LT(at, 3U);
      SceneObject& magnet = *magnets[s][drawn];
      EXPECT_TRUE(magnet.activeSelf());
      EXPECT_EQ(magnet.parent(), magnetPositions[s][at]);
      EXPECT_EQ(magnet.localPosition(), Vec3(0.0F, ZeminOlustur::kMagnetDrop, 0.0F));
      // With two magnets, `1 - drawn` is the index of the other one.
      EXPECT_EQ(magnets[s][1 - drawn]->parent(), magnetParents[1 - drawn])
          << "the magnet not drawn is left where it was";
    }
  }
}

TEST_F(ConveyorTest, MagnetDrawsAreEvenAndTheOtherMagnetIsLeftAlone) {
  open();
  std::array<int, 2> objects{};
  std::array<int, 3> places{};
  bool twoActive = false;
  for (int i = 0; i < 3000; ++i) {
    conveyor->mikOlustur(magnetPositions[0], magnets[0]);
    ++objects[static_cast<std::size_t>(conveyor->objrnd)];
    ++places[static_cast<std::size_t>(conveyor->mikKonum)];
    // Placing one magnet does not hide the other, so both can be active once each has been drawn.
    twoActive = twoActive || (magnets[0][0]->activeSelf() && magnets[0][1]->activeSelf());
    // The car takes the placed magnet now and then; the other one stays out on the road.
    if (i % 3 == 0) {
      magnets[0][static_cast<std::size_t>(conveyor->objrnd)]->setActive(false);
    }
  }
  // 3000 draws give 1500 per magnet with a standard deviation of about 27, and 1000 per position
  // with about 26, so the limits of 120 and 100 leave roughly four deviations.
  EXPECT_NEAR(objects[0], 1500, 120);
  EXPECT_NEAR(objects[1], 1500, 120);
  for (const int count : places) {
    EXPECT_NEAR(count, 1000, 100);
  }
  EXPECT_TRUE(twoActive) << "a segment can carry both magnets";

  // Too few magnet objects or positions: nothing is placed.
  auto magnetState = [&] {
    return std::make_tuple(magnets[1][0]->activeSelf(), magnets[1][0]->parent(),
                           magnets[1][1]->activeSelf(), magnets[1][1]->parent());
  };
  const auto before = magnetState();
  // One magnet where two are needed, and two positions where three are needed; each list is passed
  // with a full one, so each shortage is tested alone.
  const std::vector<SceneObject*> one = {magnets[1][0]};
  const std::vector<SceneObject*> two = {magnetPositions[1][0], magnetPositions[1][1]};
  conveyor->mikOlustur(magnetPositions[1], one);
  conveyor->mikOlustur(two, magnets[1]);
  EXPECT_EQ(magnetState(), before);
}

TEST_F(ConveyorTest, AnEmptyPoolSkipsItsPlacementsAndSaysSoOnce) {
  // With no obstacles at all, the start's own two builds already meet the empty pools and must get
  // through without placing any.
  open(0);
  EXPECT_EQ(placedObstacles(1) + placedObstacles(2), 0);
  SimpleCarControl::hiz(engine) = 11.0F;
  conveyor->z1Olustur();
  conveyor->z2Olustur();
  int said = 0;
  for (const std::string& line : engine.log().lines()) {
    said += static_cast<int>(line.find("empty obstacle pool") != std::string::npos);
  }
  // Four builds have met empty pools by now, two from the start and two here, yet the log may hold
  // the message only once.
  EXPECT_EQ(said, 1);
  EXPECT_GT(placedCoins(0) + placedCoins(1), 0) << "coins and magnets are still placed";
}

}  // namespace
