/*
 * Collects the scene into an ordered list and two lookup sets, then tests the required fields of
 * each component against them. The sets must be complete before the checks begin, since a field
 * may point at something later in the walk. The list keeps the faults in hierarchy order.
 */
#include "platform/scene_wiring.h"

#include <unordered_set>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace platform {
namespace {

struct SceneContents {
  std::vector<const SceneObject*> inOrder;  // depth first
  std::unordered_set<const SceneObject*> objects;
  std::unordered_set<const Component*> components;
};

// Visits an object before its children: a root A with children B and C gives A, B, C.
void gather(const SceneObject& object, SceneContents& contents) {
  contents.inOrder.push_back(&object);
  contents.objects.insert(&object);
  for (const auto& component : object.components()) {
    contents.components.insert(component.get());
  }
  for (const SceneObject* child : object.children()) {
    gather(*child, contents);
  }
}

}  // namespace

std::vector<std::string> wiringFaults(const Engine& engine) {
  SceneContents contents;
  for (const SceneObject* root : engine.roots()) {
    gather(*root, contents);
  }
  std::vector<std::string> faults;
  for (const SceneObject* object : contents.inOrder) {
    for (const auto& component : object->components()) {
      for (const WiredField& field : component->requiredFields()) {
        const bool wired = field.toComponent ? field.component != nullptr : field.object != nullptr;
        // The sets are searched by address, so the field's pointer is not followed even if its
        // target has left the scene.
        const bool present = field.toComponent ? contents.components.contains(field.component)
                                               : contents.objects.contains(field.object);
        if (wired && present) {
          continue;
        }
        faults.push_back(std::string(component->typeName()) + " on \"" + object->name() +
                         "\": field " + std::string(field.name) +
                         (wired ? " points at nothing in the scene" : " is not wired"));
      }
    }
  }
  return faults;
}

}  // namespace platform
