#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class Engine;

// A node of the scene: name, tag, active flag, ordered children, a local transform
// (position, rotation, scale relative to the parent) and components. Objects are made and
// owned by the Engine (Engine::createObject) and destroyed at a safe point of the frame.
class SceneObject : public Trackable {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  [[nodiscard]] Engine& engine() const { return *engine_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // The object's own flag.
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  // Active in the scene: this object and every parent are active.
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  // Objects that become active in the scene get their components' awake / onEnable.
  void setActive(bool active);

  [[nodiscard]] SceneObject* parent() const { return parent_; }
  // Moves the object under `parent` (nullptr: the scene root) as its last child. With
  // keepWorldPose the world position, rotation and scale stay as they were.
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  [[nodiscard]] std::size_t childCount() const { return children_.size(); }
  // The child at `index` (0 = first), or nullptr when out of range.
  [[nodiscard]] SceneObject* child(std::size_t index) const;
  [[nodiscard]] const std::vector<SceneObject*>& children() const { return children_; }
  // Makes room for `count` children, so that objects moved here later allocate nothing.
  void reserveChildren(std::size_t count) { children_.reserve(count); }
  // Position among the parent's children (or among the roots).
  [[nodiscard]] std::size_t siblingIndex() const;
  // A direct child by name, or a path of names separated by '/'; nullptr when absent.
  [[nodiscard]] SceneObject* find(std::string_view path) const;
  // The first object of this subtree (this one included) with `name`, depth first.
  [[nodiscard]] SceneObject* findInSubtree(std::string_view name);

  [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 position) {
    if (position != localPosition_) {
      willMove();
      localPosition_ = position;
      touchPose();
    }
  }
  [[nodiscard]] Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat rotation) {
    const Quat normalised = glm::normalize(rotation);
    if (normalised != localRotation_) {
      willMove();
      localRotation_ = normalised;
      touchPose();
    }
  }
  [[nodiscard]] Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 scale) {
    if (scale != localScale_) {
      willMove();
      localScale_ = scale;
      touchPose();
    }
  }
  // Rises (engine-wide counter) each time the world pose may have changed: a transform of this
  // object or of a parent was set to a new value, or the object moved to another parent.
  // Services that mirror poses compare it with the value they last saw.
  [[nodiscard]] std::uint64_t poseStamp() const { return poseStamp_; }

  // World pose, composed through the parents.
  [[nodiscard]] Vec3 position() const;
  void setPosition(Vec3 world);
  [[nodiscard]] Quat rotation() const;
  void setRotation(Quat world);
  [[nodiscard]] Vec3 lossyScale() const;
  // The world matrix, kept until the pose stamp moves.
  [[nodiscard]] Mat4 localToWorld() const;
  // Where the renderer draws the object: its world matrix, with each move the physics steps
  // made to it or to a parent interpolated between the last two steps (DrawPoses). The game
  // never reads it.
  [[nodiscard]] Mat4 drawMatrix() const;
  // From now until a step moves it again, the object is drawn where it is rather than sliding
  // there from its pose of the step before: for a move made in a step that is a jump (a new
  // parent, and every move outside the steps' motion, snap by themselves).
  void snapDrawPose();
  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  // Turns the object so that its forward (+z) points at `target`.
  void lookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));

  // Attaches a new component; outside a scene build it is awoken at once when active.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  // The first component of type T (or derived from it), or nullptr.
  template <class T>
  [[nodiscard]] T* getComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) {
        if (!component->destroyQueued_) {
          return typed;
        }
      }
    }
    return nullptr;
  }
  // The first T on this object or, depth first, below it.
  template <class T>
  [[nodiscard]] T* getComponentInChildren() const {
    if (T* own = getComponent<T>()) {
      return own;
    }
    for (SceneObject* child : children_) {
      if (T* found = child->getComponentInChildren<T>()) {
        return found;
      }
    }
    return nullptr;
  }
  // The first T on this object or the nearest parent that has one.
  template <class T>
  [[nodiscard]] T* getComponentInParent() const {
    for (const SceneObject* node = this; node != nullptr; node = node->parent_) {
      if (T* found = node->getComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
    return components_;
  }

 private:
  friend class Engine;

  void attach(std::unique_ptr<Component> component);
  // The local position / rotation that puts this object at `world` under its parent.
  [[nodiscard]] Vec3 localPositionFor(Vec3 world) const;
  [[nodiscard]] Quat localRotationFor(Quat world) const;
  // Before the local transform changes: notes the pose it had when a step's motion began to
  // move it, or snaps the draw pose for any other move.
  void willMove();
  // Whether the latest step moved this object (not counting its parents).
  [[nodiscard]] bool movesWithSteps() const;
  [[nodiscard]] Mat4 localMatrix() const;
  [[nodiscard]] Mat4 interpolatedLocalMatrix() const;
  // Gives this subtree a new pose stamp.
  void touchPose();
  void stampSubtree(std::uint64_t stamp);
  void refreshActiveInHierarchy(bool parentActive);
  void collectActivated(bool parentActive, std::vector<SceneObject*>& activated);
  [[nodiscard]] std::vector<SceneObject*>& siblings() const;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0.0F};
  Quat localRotation_{1.0F, 0.0F, 0.0F, 0.0F};
  Vec3 localScale_{1.0F};
  std::uint64_t poseStamp_ = 0;
  mutable Mat4 world_{1.0F};
  mutable std::uint64_t worldStamp_ = UINT64_MAX;  // poseStamp_ when world_ was worked out
  // The local pose as the latest step that moved the object began, that step's number and
  // whether a jump came after it.
  struct StepStart {
    Vec3 position{0.0F};
    Quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
    Vec3 scale{1.0F};
    std::uint64_t step = 0;
    bool jumped = false;
  } stepStart_;
};

}  // namespace platform
