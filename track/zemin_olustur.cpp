/*
 * Rebuilds road segments in a cycle driven by trigger contacts and constant tables. onTriggerEnter
 * picks a segment, recycle moves it, and build empties it and then refills it from the pools. The
 * truncated speed selects a row of bits; each set bit runs one entry of kOperations, which draws
 * where obstacles go. kSlots, kSegmentStart, kOperations and kSegments are tied together by index,
 * so a change to one has to be matched in the others.
 */
#include "track/zemin_olustur.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/simple_car_control.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace {

using platform::SceneObject;
using Variant = ZeminOlustur::Variant;

// A pattern row: bit k - 1 set calls slot operation k of the segment; calls go in ascending k.
using Row = std::uint32_t;

// Operations count from 1 and bits from 0, so row({1, 4}) sets bits 0 and 3 and gives 9. A number
// below 1 or above 32 is an invalid shift, which stops the constexpr tables from compiling.
constexpr Row row(std::initializer_list<int> operations) {
  Row bits = 0;
  for (const int k : operations) {
    bits |= Row{1} << (k - 1);
  }
  return bits;
}

// Speeds with a row of their own; every other speed takes the default row.
constexpr int kFirstRowSpeed = 11;
constexpr int kLastRowSpeed = 24;
// The default row first, then the rows for speeds 11 to 24.
using Table = std::array<Row, 1 + kLastRowSpeed - kFirstRowSpeed + 1>;

// Entry 0 is the default, entry 1 is speed 11 and entry 14 is speed 24, so the order of the rows
// matters. A row missing at the end would still compile and read as 0, which places no obstacles.
constexpr Table kSegment1Rows = {
    row({1, 4, 6, 9, 11, 12, 14, 15}),        row({1, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 16}),
    row({1, 3, 5, 6, 7, 9, 10, 11, 14, 16}),  row({1, 2, 3, 5, 6, 7, 9, 10, 11, 14, 16}),
    row({1, 3, 5, 7, 9, 10, 11, 13, 14, 16}), row({2, 3, 5, 6, 8, 10, 11, 12, 14, 16}),
    row({1, 3, 6, 9, 11, 13, 15, 16}),        row({1, 3, 5, 7, 9, 10, 11, 14, 15, 16}),
    row({2, 4, 6, 7, 9, 11, 12, 14, 16}),     row({1, 3, 5, 6, 8, 10, 11, 12, 14, 15}),
    row({1, 3, 5, 7, 9, 10, 11, 14, 15, 16}), row({2, 4, 6, 9, 10, 11, 14, 16}),
    row({1, 5, 6, 8, 11, 12, 14, 15, 16}),    row({2, 4, 6, 9, 10, 11, 13, 16}),
    row({1, 3, 6, 9, 10, 14, 15, 16}),
};

// Numbers run to 19 here, and operation 19 fills slot h, not the last letter. Speeds 16, 17 and 19
// share one pattern.
constexpr Table kSegment2Rows = {
    row({1, 3, 5, 7, 9, 11, 13, 14, 16, 17, 19}),
    row({1, 2, 3, 5, 6, 7, 8, 10, 11, 13, 14, 16, 18, 19}),
    row({2, 4, 5, 6, 7, 9, 10, 11, 15, 16, 17, 19}),
    row({1, 2, 3, 5, 7, 8, 10, 11, 13, 14, 16, 18, 19}),
    row({1, 3, 6, 7, 8, 11, 13, 14, 16, 18, 19}),
    row({1, 4, 6, 7, 8, 10, 13, 15, 18, 19}),
    row({2, 3, 5, 6, 7, 8, 10, 12, 14, 16, 17, 19}),
    row({2, 3, 5, 6, 7, 8, 10, 12, 14, 16, 17, 19}),
    row({1, 2, 4, 6, 7, 8, 10, 13, 15, 18, 19}),
    row({2, 3, 5, 6, 7, 8, 10, 12, 14, 16, 17, 19}),
    row({3, 6, 7, 8, 10, 12, 14, 16, 19}),
    row({1, 2, 3, 6, 9, 11, 13, 14, 16, 18, 19}),
    row({2, 6, 8, 10, 11, 14, 16, 18}),
    row({2, 4, 6, 8, 10, 11, 14, 16, 18}),
    row({3, 6, 7, 8, 10, 11, 13, 14, 16, 17, 19}),
};

// Numbers run to 10 here; build reads only as many bits as the segment has operations, so a larger
// number would be ignored.
constexpr Table kSegment3Rows = {
    row({1, 2, 4, 5, 7, 8, 10}),       row({1, 2, 3, 5, 6, 8, 9, 10}),
    row({1, 2, 3, 4, 6, 7, 8, 10}),    row({1, 3, 4, 5, 7, 8, 9, 10}),
    row({1, 2, 3, 5, 6, 7, 8, 9, 10}), row({1, 2, 4, 6, 7, 8, 9, 10}),
    row({1, 2, 3, 5, 7, 8, 9}),        row({2, 3, 5, 7, 8, 10}),
    row({2, 3, 5, 7, 8, 10}),          row({1, 2, 3, 5, 7, 8, 9}),
    row({1, 2, 3, 4, 6, 7, 8, 10}),    row({1, 2, 3, 4, 7, 8, 10}),
    row({1, 3, 5, 6, 7, 8, 9}),        row({1, 2, 4, 5, 6, 7, 8, 10}),
    row({1, 2, 5, 7, 8, 9, 10}),
};

// The row for a speed value: its own for 11 to 24, the default otherwise.
Row rowFor(const Table& table, std::int32_t speed) {
  if (speed < kFirstRowSpeed || speed > kLastRowSpeed) {
    return table[0];
  }
  // Speed 11 gives index 1 and speed 24 gives 14, the last entry. The range check above also keeps
  // the unsigned subtraction from wrapping.
  return table[static_cast<std::size_t>(speed) - kFirstRowSpeed + 1];
}

// The speed step as the builds read it: truncated toward zero. Values no row could ever take
// (far out of range, or not a number) read as 0 rather than overflow the conversion.
std::int32_t truncatedSpeed(float speed) {
  constexpr float kLimit = 1.0e6F;
  // The negated less-than also catches NaN, for which the comparison is false. Converting a float
  // outside the integer's range is undefined behaviour, which the limit rules out.
  if (!(std::abs(speed) < kLimit)) {
    return 0;
  }
  return static_cast<std::int32_t>(speed);
}

// One placement: from the inner or the outer pool to a slot position.
struct Placement {
  // Must agree with the position: true goes with 0 and 3, false with 1 and 2. engelTemizlik picks
  // the return pool from the position alone, so a mismatch would put an obstacle into the wrong
  // pool.
  bool outer;
  std::size_t position;
};
// Only the first `count` entries are meant. With a count of 1 the second is zero-filled and would
// otherwise read as an inner obstacle at position 0.
struct Placements {
  std::array<Placement, 2> list;
  std::size_t count;
};

// Draws 0 to 3 are the same for every operation; draws 4 and 5 place one obstacle by variant.
Placements placementsFor(std::int32_t draw, Variant variant) {
  constexpr Placement kInner1{false, 1};
  constexpr Placement kInner2{false, 2};
  constexpr Placement kOuter0{true, 0};
  constexpr Placement kOuter3{true, 3};
  switch (draw) {
    case 0:
      return {{kOuter3, kInner1}, 2};
    case 1:
      return {{kOuter0, kInner2}, 2};
    case 2:
      return {{kOuter0, kOuter3}, 2};
    case 3:
      return {{kInner1, kInner2}, 2};
    default:
      break;
  }
  // Only 4 and 5 are left, and a draw other than 4 is treated as 5. With kC, draw 4 puts an inner
  // obstacle at position 2 and draw 5 an outer one at position 0.
  const bool four = draw == 4;
  switch (variant) {
    case Variant::kA:
      return {{four ? kInner2 : kInner1}, 1};
    case Variant::kB:
      return {{four ? kInner1 : kInner2}, 1};
    case Variant::kC:
      return {{four ? kInner2 : kOuter0}, 1};
    case Variant::kD:
      return {{four ? kOuter3 : kInner1}, 1};
  }
  return {{}, 0};
}

using Z = ZeminOlustur;

// SlotOperation::slot is an index into this table, and a segment's entries must stay together to
// match kSegmentStart. Pointers to members let one constant table serve every component.
constexpr std::array<Z::NamedSlot, 45> kSlots = {{
    {"engelaZ1d", &Z::engelaZ1d, 0}, {"engelbZ1d", &Z::engelbZ1d, 0},
    {"engelcZ1d", &Z::engelcZ1d, 0}, {"engeldZ1d", &Z::engeldZ1d, 0},
    {"engeleZ1d", &Z::engeleZ1d, 0}, {"engelfZ1d", &Z::engelfZ1d, 0},
    {"engelgZ1d", &Z::engelgZ1d, 0}, {"engelhZ1d", &Z::engelhZ1d, 0},
    {"engeliZ1d", &Z::engeliZ1d, 0}, {"engeljZ1d", &Z::engeljZ1d, 0},
    {"engelkZ1d", &Z::engelkZ1d, 0}, {"engellZ1d", &Z::engellZ1d, 0},
    {"engelmZ1d", &Z::engelmZ1d, 0}, {"engelnZ1d", &Z::engelnZ1d, 0},
    {"engeloZ1d", &Z::engeloZ1d, 0}, {"engelpZ1d", &Z::engelpZ1d, 0},
    {"engelaZ2d", &Z::engelaZ2d, 1}, {"engelbZ2d", &Z::engelbZ2d, 1},
    {"engelcZ2d", &Z::engelcZ2d, 1}, {"engeldZ2d", &Z::engeldZ2d, 1},
    {"engeleZ2d", &Z::engeleZ2d, 1}, {"engelfZ2d", &Z::engelfZ2d, 1},
    {"engelgZ2d", &Z::engelgZ2d, 1}, {"engelhZ2d", &Z::engelhZ2d, 1},
    {"engeliZ2d", &Z::engeliZ2d, 1}, {"engeljZ2d", &Z::engeljZ2d, 1},
    {"engelkZ2d", &Z::engelkZ2d, 1}, {"engellZ2d", &Z::engellZ2d, 1},
    {"engelmZ2d", &Z::engelmZ2d, 1}, {"engelnZ2d", &Z::engelnZ2d, 1},
    {"engeloZ2d", &Z::engeloZ2d, 1}, {"engelpZ2d", &Z::engelpZ2d, 1},
    {"engelrZ2d", &Z::engelrZ2d, 1}, {"engelsZ2d", &Z::engelsZ2d, 1},
    {"engeltZ2d", &Z::engeltZ2d, 1}, {"engelaZ3d", &Z::engelaZ3d, 2},
    {"engelbZ3d", &Z::engelbZ3d, 2}, {"engelcZ3d", &Z::engelcZ3d, 2},
    {"engeldZ3d", &Z::engeldZ3d, 2}, {"engeleZ3d", &Z::engeleZ3d, 2},
    {"engelfZ3d", &Z::engelfZ3d, 2}, {"engelgZ3d", &Z::engelgZ3d, 2},
    {"engelhZ3d", &Z::engelhZ3d, 2}, {"engeliZ3d", &Z::engeliZ3d, 2},
    {"engelkZ3d", &Z::engelkZ3d, 2},
}};

// Where each segment's slots start in kSlots, and its operations in kOperations (a segment has
// one operation per slot), with the end of both tables last.
constexpr std::array<std::size_t, 4> kSegmentStart = {0, 16, 35, 45};

// Slot operation k of segment 2 fills the k-th letter but skips h, which the last one takes.
constexpr std::array<Z::SlotOperation, 45> kOperations = {{
    {"yol1Engelone", 0, 0, Variant::kA},        {"yol1Engeltwo", 1, 0, Variant::kA},
    {"yol1Engelthree", 2, 0, Variant::kA},      {"yol1Engelfour", 3, 0, Variant::kA},
    {"yol1Engelfive", 4, 0, Variant::kA},       {"yol1Engelsix", 5, 0, Variant::kA},
    {"yol1Engelseven", 6, 0, Variant::kA},      {"yol1Engeleight", 7, 0, Variant::kA},
    {"yol1Engelnine", 8, 0, Variant::kA},       {"yol1Engelten", 9, 0, Variant::kA},
    {"yol1Engeleleven", 10, 0, Variant::kA},    {"yol1Engeltwelve", 11, 0, Variant::kA},
    {"yol1Engelthirteen", 12, 0, Variant::kA},  {"yol1Engelfourteen", 13, 0, Variant::kA},
    {"yol1Engelfiveteen", 14, 0, Variant::kA},  {"yol1Engelsixteen", 15, 0, Variant::kA},
    {"yol2Engelone", 16, 1, Variant::kB},        // a
    {"yol2Engeltwo", 17, 1, Variant::kC},        // b
    {"yol2Engelthree", 18, 1, Variant::kD},      // c
    {"yol2Engelfour", 19, 1, Variant::kD},       // d
    {"yol2Engelfive", 20, 1, Variant::kD},       // e
    {"yol2Engelsix", 21, 1, Variant::kD},        // f
    {"yol2Engelseven", 22, 1, Variant::kD},      // g
    {"yol2Engeleight", 24, 1, Variant::kD},      // i
    {"yol2Engelnine", 25, 1, Variant::kD},       // j
    {"yol2Engelten", 26, 1, Variant::kD},        // k
    {"yol2Engeleleven", 27, 1, Variant::kD},     // l
    {"yol2Engeltwelve", 28, 1, Variant::kD},     // m
    {"yol2Engelthirteen", 29, 1, Variant::kD},   // n
    {"yol2Engelfourteen", 30, 1, Variant::kD},   // o
    {"yol2Engelfiveteen", 31, 1, Variant::kD},   // p
    {"yol2Engelsixteen", 32, 1, Variant::kD},    // r
    {"yol2Engelseventeen", 33, 1, Variant::kD},  // s
    {"yol2Engeleightteen", 34, 1, Variant::kD},  // t
    {"yol2Engelnineteen", 23, 1, Variant::kD},   // h
    {"yol3Engelone", 35, 2, Variant::kB},       {"yol3Engeltwo", 36, 2, Variant::kC},
    {"yol3Engelthree", 37, 2, Variant::kD},     {"yol3Engelfour", 38, 2, Variant::kD},
    {"yol3Engelfive", 39, 2, Variant::kD},      {"yol3Engelsix", 40, 2, Variant::kD},
    {"yol3Engelseven", 41, 2, Variant::kD},     {"yol3Engeleight", 42, 2, Variant::kD},
    {"yol3Engelnine", 43, 2, Variant::kD},      {"yol3Engelten", 44, 2, Variant::kD},  // k
}};

// The pool of the kind that belongs at a slot position: inner for 1 and 2, outer for 0 and 3.
SceneObject* poolFor(std::size_t position, SceneObject* inner, SceneObject* outer) {
  return position == 1 || position == 2 ? inner : outer;
}

// The fields one segment's build, clean-up and recycle use.
struct Segment {
  SceneObject* ZeminOlustur::*root;
  SceneObject* ZeminOlustur::*inner;
  SceneObject* ZeminOlustur::*outer;
  SceneObject* ZeminOlustur::*coinPositions;
  SceneObject* ZeminOlustur::*coinPool;
  std::vector<SceneObject*> ZeminOlustur::*magnetPositions;
  std::vector<SceneObject*> ZeminOlustur::*magnetObjects;
  const Table* rows;
};

// Index 0 is segment 1. The initialisers follow the member order of Segment, and several
// neighbours have the same type, so swapping two of them, such as inner and outer, would still
// compile.
constexpr std::array<Segment, 3> kSegments = {{
    {&Z::z1, &Z::yol1ic, &Z::yol1dis, &Z::yol1Coinkonum, &Z::yol1coinpool, &Z::z1magnetPool,
     &Z::miknatisObj1, &kSegment1Rows},
    {&Z::z2, &Z::yol2ic, &Z::yol2dis, &Z::yol2Coinkonum, &Z::yol2coinpool, &Z::z2magnetPool,
     &Z::miknatisObj2, &kSegment2Rows},
    {&Z::z3, &Z::yol3ic, &Z::yol3dis, &Z::yol3Coinkonum, &Z::yol3coinpool, &Z::z3magnetPool,
     &Z::miknatisObj3, &kSegment3Rows},
}};

}  // namespace

// z2 and z3 must be set before this runs. Of the show markers only o2 starts armed, so segment 3
// stays hidden until the z2 marker sets o3.
void ZeminOlustur::start() {
  z2Olustur();
  z3Olustur();
  z2->setActive(false);
  z3->setActive(false);
}

// Entering a segment's marker disarms it and rearms that of the segment just recycled, so touching
// it again does nothing until its own segment has been moved. One lap runs z2o, z2, z3o, z3, z1o,
// z1: z2 sends segment 1 past 3, z3 sends 2 past 1, and z1 sends 3 past 2.
void ZeminOlustur::onTriggerEnter(platform::Collider& other) {
  const std::string& tag = other.object().tag();
  if (tag == "z2" && Z2) {
    Z1 = true;
    Z2 = false;
    recycle(0, z3, kZ3Length);
    // Arms the show marker of segment 3, the next one ahead, not of segment 1, which recycle has
    // just hidden.
    o3 = true;
  }
  if (tag == "z3" && Z3) {
    Z2 = true;
    Z3 = false;
    recycle(1, z1, kZ1Length);
    o1 = true;
  }
  if (tag == "z1" && Z1) {
    Z1 = false;
    Z3 = true;
    recycle(2, z2, kZ2Length);
    o2 = true;
  }
  if (tag == "z2o" && o2) {
    z2->setActive(true);
    o2 = false;
  }
  if (tag == "z3o" && o3) {
    z3->setActive(true);
    o3 = false;
  }
  if (tag == "z1o" && o1) {
    z1->setActive(true);
    o1 = false;
  }
}

void ZeminOlustur::recycle(std::size_t segment, const SceneObject* after, float offset) {
  SceneObject* root = this->*kSegments[segment].root;
  // The offset is the length of the segment being followed, not of the one moved. With the three
  // laid end to end from 0, segment 3 starts at 258.84 + 245.98 = 504.82, so segment 1 goes to
  // 504.82 + 136.9 = 641.72.
  root->setLocalPosition({0.0F, 0.0F, after->localPosition().z + offset});
  build(segment);
  root->setActive(false);
}

// Method names count segments from 1, the tables from 0.
void ZeminOlustur::z1Olustur() { build(0); }
void ZeminOlustur::z2Olustur() { build(1); }
void ZeminOlustur::z3Olustur() { build(2); }

void ZeminOlustur::build(std::size_t segment) {
  const Segment& fields = kSegments[segment];
  // Read at build time, so the pattern follows the speed when the segment is rebuilt, not when the
  // car reaches it.
  aracHizi = truncatedSpeed(SimpleCarControl::hiz(engine()));
  // Slots are emptied before they are filled: engelTemizlik takes one child per holder, so a
  // second obstacle on the same holder would stay behind at the next clean-up.
  cleanUp(segment);
  // Comes after the clean-up so that obstacles just returned in an inactive state are switched on
  // too.
  engelGorunurYap(this->*fields.outer);
  engelGorunurYap(this->*fields.inner);
  coinTemizle(this->*fields.coinPositions, this->*fields.coinPool);
  const Row calls = rowFor(*fields.rows, aracHizi);
  const std::size_t first = kSegmentStart[segment];
  // Bit i - first stands for operation i - first + 1. In segment 2, where first is 16, operation
  // 19 is i = 34 and bit 18, and its entry points at slot 23, engelhZ2d.
  for (std::size_t i = first; i < kSegmentStart[segment + 1]; ++i) {
    if (((calls >> (i - first)) & 1U) != 0) {
      engelKoy(kOperations[i]);
    }
  }
  coinGetir(this->*fields.coinPositions, this->*fields.coinPool);
  mikOlustur(this->*fields.magnetPositions, this->*fields.magnetObjects);
}

void ZeminOlustur::Yol1Temizlik() { cleanUp(0); }
void ZeminOlustur::Yol2Temizlik() { cleanUp(1); }
void ZeminOlustur::Yol3Temizlik() { cleanUp(2); }

void ZeminOlustur::cleanUp(std::size_t segment) {
  const Segment& fields = kSegments[segment];
  // Visits all the segment's slots, since the row that filled them is not remembered and the next
  // one may differ.
  for (std::size_t i = kSegmentStart[segment]; i < kSegmentStart[segment + 1]; ++i) {
    engelTemizlik(this->*kSlots[i].slot, this->*fields.inner, this->*fields.outer);
  }
}

void ZeminOlustur::engelGorunurYap(SceneObject* engelPool) {
  if (engelPool == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < engelPool->childCount(); ++i) {
    SceneObject* obstacle = engelPool->child(i);
    if (!obstacle->activeInHierarchy()) {
      obstacle->setActive(true);
    }
  }
}

void ZeminOlustur::coinTemizle(SceneObject* coinKonum, SceneObject* coinPool) {
  if (coinKonum == nullptr || coinPool == nullptr) {
    return;
  }
  // Only the coins change parent, so the list of positions being walked stays the same. A position
  // whose coin has moved to the magnet holder has no child and is passed over.
  for (SceneObject* position : coinKonum->children()) {
    if (position->childCount() > 0) {
      coinObje = position->child(0);
      coinObje->setParent(coinPool);
      coinObje->setLocalPosition({0.0F, 0.0F, 0.0F});
    }
  }
}

void ZeminOlustur::coinGetir(SceneObject* coinKonum, SceneObject* coinPool) {
  if (coinKonum == nullptr) {
    return;
  }
  for (SceneObject* position : coinKonum->children()) {
    // The upper bound is exclusive, giving 0 or 1. Drawing before the pool check means each
    // position uses one draw even when the pool is empty.
    alfa = engine().random().range(0, 2);
    if (alfa != 1) {
      continue;
    }
    if (coinPool == nullptr || coinPool->childCount() == 0) {
      reportEmptyPool("coin");
      continue;
    }
    coinGecici = coinPool->child(0);
    coinGecici->setParent(position);
    coinGecici->setLocalPosition({0.0F, 0.0F, 0.0F});
  }
}

void ZeminOlustur::engelTemizlik(const Slot& engelKonum, SceneObject* engelPoolic,
                                 SceneObject* engelPooldis) {
  for (std::size_t position = 0; position < engelKonum.size(); ++position) {
    SceneObject* holder = engelKonum[position];
    if (holder == nullptr || holder->childCount() == 0) {
      continue;
    }
    nesne = holder->child(0);
    nesne->setParent(poolFor(position, engelPoolic, engelPooldis));
    // Where a pooled obstacle rests does not affect later use, because place sets its local
    // position under the new holder.
    nesne->setPosition({0.0F, 0.0F, 0.0F});
  }
}

void ZeminOlustur::mikOlustur(std::span<SceneObject* const> mikkonum,
                              std::span<SceneObject* const> obj) {
  // A segment short of magnet objects or positions gets no magnet.
  if (obj.size() < 2 || mikkonum.size() < 3) {
    return;
  }
  // The draw yields 2 to 5, and the remainder maps 2 and 4 to object 0, 3 and 5 to object 1.
  objrnd = engine().random().range(2, 6) % 2;
  SceneObject* magnet = obj[static_cast<std::size_t>(objrnd)];
  magnet->setActive(true);
  mikKonum = engine().random().range(0, 3);
  magnet->setParent(mikkonum[static_cast<std::size_t>(mikKonum)]);
  magnet->setLocalPosition({0.0F, kMagnetDrop, 0.0F});
}

// Does not clear the slot first; build does that through cleanUp. Each slot belongs to one
// operation and the positions of a draw differ, so within one build a holder receives at most one
// obstacle.
void ZeminOlustur::engelKoy(const SlotOperation& operation) {
  const Segment& segment = kSegments[operation.segment];
  const Slot& target = this->*kSlots[operation.slot].slot;
  a = engine().random().range(0, 6);
  const Placements placements = placementsFor(a, operation.variant);
  for (std::size_t i = 0; i < placements.count; ++i) {
    const Placement& placement = placements.list[i];
    place(target, placement.position,
          placement.outer ? this->*segment.outer : this->*segment.inner);
  }
}

void ZeminOlustur::place(const Slot& slot, std::size_t position, SceneObject* pool) {
  SceneObject* holder = slot[position];
  if (holder == nullptr) {
    return;
  }
  // Checked before the random pick, which needs at least one child to choose from; the operation's
  // other placement still goes ahead.
  if (pool == nullptr || pool->childCount() == 0) {
    reportEmptyPool("obstacle");
    return;
  }
  const int count = static_cast<int>(pool->childCount());
  gecici = pool->child(static_cast<std::size_t>(engine().random().range(0, count)));
  // Takes the obstacle out of its pool, so when draw 2 uses the outer pool twice, the second pick
  // has one fewer to choose from.
  gecici->setParent(holder);
  gecici->setLocalPosition({0.0F, 0.0F, 0.0F});
}

void ZeminOlustur::reportEmptyPool(std::string_view kind) {
  // One flag serves coins and obstacles alike, so the log names just the kind that ran short
  // first.
  if (emptyPoolReported_) {
    return;
  }
  emptyPoolReported_ = true;
  engine().log().write("ZeminOlustur: an empty " + std::string(kind) +
                       " pool; placements from empty pools are skipped");
}

std::span<const ZeminOlustur::NamedSlot> ZeminOlustur::slots() { return kSlots; }

std::span<const ZeminOlustur::SlotOperation> ZeminOlustur::slotOperations() { return kOperations; }

// Compares names exactly. The pointer leads to this component's own field, so writing through it
// changes the slot, and it is valid only while the component lives.
ZeminOlustur::Slot* ZeminOlustur::slot(std::string_view name) {
  const auto* found = std::find_if(kSlots.begin(), kSlots.end(),
                                   [&](const NamedSlot& entry) { return entry.name == name; });
  return found != kSlots.end() ? &(this->*found->slot) : nullptr;
}

const platform::OperationTable& ZeminOlustur::operations() const {
  // Built on the first call and shared by all instances, which is why an entry is handed the
  // component to work on.
  static const platform::OperationTable table = [] {
    platform::OperationTable built = platform::operationsOf<ZeminOlustur>({
        {"z1Olustur", &ZeminOlustur::z1Olustur},
        {"z2Olustur", &ZeminOlustur::z2Olustur},
        {"z3Olustur", &ZeminOlustur::z3Olustur},
        {"Yol1Temizlik", &ZeminOlustur::Yol1Temizlik},
        {"Yol2Temizlik", &ZeminOlustur::Yol2Temizlik},
        {"Yol3Temizlik", &ZeminOlustur::Yol3Temizlik},
    });
    for (const SlotOperation& operation : kOperations) {
      // The captured reference points into kOperations, which has static storage, so it stays
      // valid after the loop. The cast relies on the caller passing a ZeminOlustur.
      built.add(operation.name, [&operation](platform::Component& component) {
        static_cast<ZeminOlustur&>(component).engelKoy(operation);
      });
    }
    return built;
  }();
  return table;
}

// Slot arrays and magnet lists are left out because gaps in them are tolerated: place and
// engelTemizlik skip a null holder, and mikOlustur returns early when a list is too short.
std::vector<platform::WiredField> ZeminOlustur::requiredFields() const {
  return {
      {"yol1ic", yol1ic},
      {"yol1dis", yol1dis},
      {"yol2ic", yol2ic},
      {"yol2dis", yol2dis},
      {"yol3ic", yol3ic},
      {"yol3dis", yol3dis},
      {"yol1coinpool", yol1coinpool},
      {"yol2coinpool", yol2coinpool},
      {"yol3coinpool", yol3coinpool},
      {"yol1Coinkonum", yol1Coinkonum},
      {"yol2Coinkonum", yol2Coinkonum},
      {"yol3Coinkonum", yol3Coinkonum},
      {"z1", z1},
      {"z2", z2},
      {"z3", z3},
  };
}
