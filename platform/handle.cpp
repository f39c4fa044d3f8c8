#include "platform/handle.h"

#include <vector>

namespace platform {
namespace {

struct Slot {
  Trackable* target = nullptr;
  std::uint32_t generation = 1;
};

// One registry for the process: single-instance statics outlive any one scene, so their
// handles must resolve without knowing which engine made the target. Main thread only.
struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<std::uint32_t> freeSlots;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

Trackable::Trackable() {
  Registry& reg = registry();
  std::uint32_t index = 0;
  if (!reg.freeSlots.empty()) {
    index = reg.freeSlots.back();
    reg.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(reg.slots.size());
    reg.slots.emplace_back();
  }
  reg.slots[index].target = this;
  handle_ = Handle{index, reg.slots[index].generation};
}

Trackable::~Trackable() {
  Registry& reg = registry();
  Slot& slot = reg.slots[handle_.index];
  slot.target = nullptr;
  ++slot.generation;
  reg.freeSlots.push_back(handle_.index);
}

Trackable* Trackable::resolve(Handle handle) {
  const Registry& reg = registry();
  if (handle.index == 0 || handle.index >= reg.slots.size()) {
    return nullptr;
  }
  const Slot& slot = reg.slots[handle.index];
  return slot.generation == handle.generation ? slot.target : nullptr;
}

}  // namespace platform
