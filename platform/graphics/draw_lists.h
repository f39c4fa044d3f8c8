#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

namespace platform {

class BlobShadow;
class Camera;
class Component;
class Engine;
class Fog;
class Light;
class MeshRenderer;
class ParticleSystem;
class SceneObject;

// The components the renderer reads each frame, by kind, so it need not search the scene:
// cameras, mesh renderers, blob shadows, particle systems, lights and fogs join on awake and
// leave when destroyed (DrawListEntry does both). Each list is read in scene order (depth
// first over the roots; an object's components in attach order), the order the renderer's
// "first Light / Fog / main Camera" rules and its draw order have always followed; it is put
// back in that order only after something joined or an object changed parent. Inactive objects
// and disabled components stay in the lists: readers check isActiveAndEnabled.
class DrawLists {
 public:
  DrawLists();

  template <class T>
  void add(T& component) {
    std::get<std::vector<T*>>(lists_).push_back(&component);
    sorted_ = false;
  }
  template <class T>
  void remove(T& component) {
    std::erase(std::get<std::vector<T*>>(lists_), &component);
  }
  // The components of kind T that joined the lists of `engine`'s scene, in scene order.
  template <class T>
  [[nodiscard]] const std::vector<T*>& inSceneOrder(const Engine& engine) {
    putInSceneOrder(engine);
    return std::get<std::vector<T*>>(lists_);
  }

  // The lists of `engine` (those of its ParticleSimulation), or nullptr without one.
  [[nodiscard]] static DrawLists* of(const Engine& engine);

 private:
  void putInSceneOrder(const Engine& engine);
  void number(const SceneObject& object, std::uint32_t& next);
  [[nodiscard]] bool comesBefore(const Component& a, const Component& b) const;

  std::tuple<std::vector<Camera*>, std::vector<MeshRenderer*>, std::vector<BlobShadow*>,
             std::vector<ParticleSystem*>, std::vector<Light*>, std::vector<Fog*>>
      lists_;
  bool sorted_ = true;
  std::uint64_t sortedAtHierarchy_ = 0;
  // Each object's place depth first, by its handle's slot index, from the last sort.
  std::vector<std::uint32_t> placeBySlot_;
};

// A drawn component's membership of its engine's DrawLists: join() from the component's
// awake, and it leaves with the component.
template <class T>
class DrawListEntry {
 public:
  DrawListEntry() = default;
  DrawListEntry(const DrawListEntry&) = delete;
  DrawListEntry& operator=(const DrawListEntry&) = delete;
  ~DrawListEntry() {
    if (lists_ != nullptr) {
      lists_->remove(*member_);
    }
  }

  void join(T& member, const Engine& engine) {
    if (lists_ != nullptr) {
      return;
    }
    lists_ = DrawLists::of(engine);
    member_ = &member;
    if (lists_ != nullptr) {
      lists_->add(member);
    }
  }

 private:
  DrawLists* lists_ = nullptr;
  T* member_ = nullptr;
};

}  // namespace platform
