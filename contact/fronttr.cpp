/*
 * Counts wear on the front cutters through cutter_wear::countCut, for "engel" triggers met while
 * the left cutter is active, and takes the pair off in yokEt.
 */
#include "contact/fronttr.h"

#include "contact/coin.h"
#include "garage/cutter_wear.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"
#include "session/saved_keys.h"

namespace {

// The saved keys for owning the pair and for its uses, then the delay in seconds before removal.
constexpr cutter_wear::Pair kPair{keys::kFrontCutters, keys::kFrontCutterUses, 0.1F};

}  // namespace

void Fronttr::onTriggerEnter(platform::Collider& other) {
  if (!other.object().compareTag("engel") || !frontL->activeInHierarchy()) {
    return;
  }
  cutter_wear::countCut(*this, kPair, {fc1, fc2, fck1, fck2});
}

void Fronttr::yokEt() {
  frontR->setActive(false);
  frontL->setActive(false);
  // Coin::onTriggerEnter then cuts obstacles only if side cutters are fitted.
  Coin::kiricilar(engine()) = false;
}

const platform::OperationTable& Fronttr::operations() const {
  static const auto table = platform::operationsOf<Fronttr>({{"yokEt", &Fronttr::yokEt}});
  return table;
}

std::vector<platform::WiredField> Fronttr::requiredFields() const {
  return {
      {"frontR", frontR}, {"frontL", frontL}, {"fc1", fc1},
      {"fc2", fc2},       {"fck1", fck1},     {"fck2", fck2},
  };
}
