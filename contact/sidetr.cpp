/*
 * Turns a side cutter's trigger contacts with obstacles into wear, leaving the counting and the
 * marks to cutter_wear::countCut, and takes both cutters off the car when yokEt is called.
 */
#include "contact/sidetr.h"

#include "contact/coin.h"
#include "garage/cutter_wear.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"
#include "session/saved_keys.h"

namespace {

constexpr cutter_wear::Pair kPair{keys::kSideCutters, keys::kSideCutterUses, 0.2F};

}  // namespace

void Sidetr::onTriggerEnter(platform::Collider& other) {
  if (!other.object().compareTag("engel") || !sideL->activeInHierarchy()) {
    return;
  }
  cutter_wear::countCut(*this, kPair, {sc1, sc2, sck1, sck2});
}

void Sidetr::yokEt() {
  sideR->setActive(false);
  sideL->setActive(false);
  Coin::sidekir(engine()) = false;
}

// Pairs the text "yokEt" with the method, so that a call by name can reach it; a rename has to
// change both.
const platform::OperationTable& Sidetr::operations() const {
  static const auto table = platform::operationsOf<Sidetr>({{"yokEt", &Sidetr::yokEt}});
  return table;
}

std::vector<platform::WiredField> Sidetr::requiredFields() const {
  return {
      {"sideR", sideR}, {"sideL", sideL}, {"sc1", sc1},
      {"sc2", sc2},     {"sck1", sck1},   {"sck2", sck2},
  };
}
