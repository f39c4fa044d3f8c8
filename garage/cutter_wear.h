#pragma once

#include <string_view>

namespace platform {
class Component;
class SceneObject;
}  // namespace platform

// How a cutter pair wears: two obstacles and it is gone. Shared by the cutters' triggers on the
// car and the equipment shop, which show the same marks.
namespace cutter_wear {

// A pair's four wear marks: two for charges left, two for charges used.
struct Marks {
  platform::SceneObject* charge1 = nullptr;
  platform::SceneObject* charge2 = nullptr;
  platform::SceneObject* used1 = nullptr;
  platform::SceneObject* used2 = nullptr;
};

// A pair's saved keys and how long its cutters stay on after the last charge (seconds).
struct Pair {
  std::string_view ownedKey;
  std::string_view wearKey;
  float removalSeconds = 0.0F;
};

// Shows `chargesLeft` (0, 1 or 2) on the marks.
void show(const Marks& marks, int chargesLeft);

// Counts one obstacle met by the pair's trigger `trigger`: one charge left after the first;
// from the second on the pair is no longer owned and `trigger` runs "yokEt" after the pair's
// removal delay.
void countCut(platform::Component& trigger, const Pair& pair, const Marks& marks);

}  // namespace cutter_wear
