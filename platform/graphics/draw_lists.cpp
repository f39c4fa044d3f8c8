/*
 * Ranks scene objects by a depth-first count and sorts the per-kind lists by it. The work is lazy:
 * each read goes through putInSceneOrder, which returns at once unless a join cleared sorted_ or
 * the engine's hierarchy stamp has moved.
 */
#include "platform/graphics/draw_lists.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/graphics/blob_shadow.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/fog.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/particle_simulation.h"
#include "platform/graphics/particle_system.h"

namespace platform {
namespace {

// Room for the game scene, whose pooled pieces first join mid-run, so joining does not allocate
// in steady play.
constexpr std::size_t kRoom = 2048;

// A linear search by address; components on the same object are ordered by this position.
std::size_t placeAmongComponents(const Component& component) {
  const auto& components = component.object().components();
  return static_cast<std::size_t>(
      std::find_if(components.begin(), components.end(),
                   [&](const auto& each) { return each.get() == &component; }) -
      components.begin());
}

}  // namespace

DrawLists::DrawLists() {
  std::apply([](auto&... list) { (list.reserve(kRoom), ...); }, lists_);
  placeBySlot_.reserve(4 * kRoom);
}

DrawLists* DrawLists::of(const Engine& engine) {
  auto* simulation = engine.subsystem<ParticleSimulation>();
  return simulation != nullptr ? &simulation->drawLists() : nullptr;
}

// Numbers a parent before its children and finishes one child's subtree before the next: a root
// with children A and B, where A has a child C, gets root 0, A 1, C 2, B 3.
void DrawLists::number(const SceneObject& object, std::uint32_t& next) {
  const std::uint32_t slot = object.handle().index;
  if (slot >= placeBySlot_.size()) {
    placeBySlot_.resize(slot + 1);
  }
  placeBySlot_[slot] = next++;
  for (const SceneObject* child : object.children()) {
    number(*child, next);
  }
}

bool DrawLists::comesBefore(const Component& a, const Component& b) const {
  if (&a.object() == &b.object()) {
    return placeAmongComponents(a) < placeAmongComponents(b);
  }
  return placeBySlot_[a.object().handle().index] < placeBySlot_[b.object().handle().index];
}

void DrawLists::putInSceneOrder(const Engine& engine) {
  // Removal leaves sorted_ alone because erasing keeps the remaining entries in order.
  if (sorted_ && sortedAtHierarchy_ == engine.hierarchyStamp()) {
    return;
  }
  // Numbering has to finish before the sort, since comesBefore reads placeBySlot_.
  std::uint32_t next = 0;
  for (const SceneObject* root : engine.roots()) {
    number(*root, next);
  }
  const auto before = [this](const Component* a, const Component* b) {
    return comesBefore(*a, *b);
  };
  std::apply([&](auto&... list) { (std::sort(list.begin(), list.end(), before), ...); }, lists_);
  sorted_ = true;
  sortedAtHierarchy_ = engine.hierarchyStamp();
}

}  // namespace platform
