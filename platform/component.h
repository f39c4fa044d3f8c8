#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/operations.h"
#include "platform/routine.h"

namespace platform {

class Collider;
class Engine;
class SceneObject;
class StateHash;

// A pointer field that a component needs its scene to wire, by name, with where it points now
// (an object or a component). Fields left empty by design are not declared.
struct WiredField {
  WiredField(std::string_view fieldName, const SceneObject* target)
      : name(fieldName), object(target) {}
  WiredField(std::string_view fieldName, const Component* target)
      : name(fieldName), component(target), toComponent(true) {}

  std::string_view name;
  const SceneObject* object = nullptr;
  const Component* component = nullptr;
  bool toComponent = false;
};

// A slice of behaviour attached to a scene object. The engine calls the virtual steps at
// fixed moments of the frame (docs/architecture.md gives the order):
//  - awake: once, when the component first sits on an object that is active in the scene
//    (for a loaded scene: after the whole scene is built);
//  - onEnable: each time it becomes enabled on an active object (after awake);
//  - start: once, before its first update, and for a loaded scene after every awake;
//  - fixedUpdate / update / lateUpdate: each physics step / frame / frame after all updates,
//    while enabled on an active object;
//  - onTriggerEnter / onCollisionEnter: a trigger entered / a solid contact begun, with the
//    other collider; delivered while the object is active, even when the component is
//    disabled, as engines usually do;
//  - onApplicationFocus: the application's window lost (false) or regained (true) focus;
//  - onApplicationQuit: once when the application quits.
class Component : public Trackable {
 public:
  // The per-frame passes of the engine, in frame order.
  enum class Pass : std::uint8_t { kFixedUpdate, kUpdate, kLateUpdate };
  static constexpr std::size_t kPassCount = 3;

  Component() = default;
  ~Component() override;

  [[nodiscard]] SceneObject& object() const { return *object_; }
  [[nodiscard]] Engine& engine() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  // Enabling on an active object runs onEnable (and awake first if it has not run).
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in the scene.
  [[nodiscard]] bool isActiveAndEnabled() const;

  // Schedules this component's operation `name` after `seconds` of game time.
  void invoke(std::string_view name, float seconds);
  // Drops every pending delayed call of this component.
  void cancelInvoke();
  // True while a delayed call of this component is pending.
  [[nodiscard]] bool isInvoking() const;
  // Runs the operation `name` now; false (and a log line) when there is none.
  bool callOperation(std::string_view name);
  // Starts a waiting routine owned by this component; it runs to its first wait now and
  // resumes once per frame from the next frame on.
  void startRoutine(Routine routine);

  // The class's named operations; components with operations override this.
  [[nodiscard]] virtual const OperationTable& operations() const;
  // The class name shown in log lines and driver messages.
  [[nodiscard]] virtual std::string_view typeName() const { return "Component"; }
  // Feeds the fields that decide how the session goes on (timers, counters, modes; not wiring
  // or fixed settings) to the driver's state hash. Components without such fields keep this.
  virtual void hashState(StateHash& /*hash*/) const {}
  // The pointer fields the scene must wire before the component runs (checked by
  // platform::wiringFaults); components that need none keep this.
  [[nodiscard]] virtual std::vector<WiredField> requiredFields() const { return {}; }

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The base versions do nothing and tell the engine to leave the component out of that pass.
  virtual void fixedUpdate() { skipPass(Pass::kFixedUpdate); }
  virtual void update() { skipPass(Pass::kUpdate); }
  virtual void lateUpdate() { skipPass(Pass::kLateUpdate); }
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onCollisionEnter(Collider& /*other*/) {}
  virtual void onApplicationFocus(bool /*hasFocus*/) {}
  virtual void onApplicationQuit() {}

 private:
  friend class Engine;
  friend class SceneObject;

  void skipPass(Pass pass);
  [[nodiscard]] bool skips(Pass pass) const {
    return (skippedPasses_ & (1U << static_cast<unsigned>(pass))) != 0;
  }

  SceneObject* object_ = nullptr;
  std::uint64_t attachOrder_ = 0;   // engine-wide, rising: the order of the engine's passes
  std::uint8_t skippedPasses_ = 0;  // bit per Pass the component does nothing in
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
};

}  // namespace platform
