/*
 * Connects a component to its engine: changes of activity are reported to it, and delayed
 * operations and routines go to its scheduler. Named operations are looked up in the table that
 * the virtual operations() returns. The engine is reached through object_, so the component must
 * be attached first, except in setEnabled and skipPass, which then just record the change.
 */
#include "platform/component.h"

#include <string>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace platform {

Component::~Component() = default;

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  enabled_ = enabled;
  if (object_ == nullptr) {
    return;
  }
  engine().activityChanged();
  if (enabled) {
    engine().onComponentEnabled(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ != nullptr && object_->activeInHierarchy();
}

void Component::invoke(std::string_view name, float seconds) {
  const OperationTable::Operation* operation = operations().find(name);
  if (operation == nullptr) {
    engine().log().write(std::string(typeName()) + " has no operation \"" + std::string(name) +
                         "\" to schedule");
    return;
  }
  Engine& e = engine();
  // The due time is absolute: a 2.5 s delay asked for at 10 s is posted for 12.5.
  e.scheduler().post(*this, *operation, e.time().time() + static_cast<double>(seconds));
}

void Component::cancelInvoke() { engine().scheduler().cancel(*this); }

bool Component::isInvoking() const { return engine().scheduler().hasPending(*this); }

bool Component::callOperation(std::string_view name) {
  const OperationTable::Operation* operation = operations().find(name);
  if (operation == nullptr) {
    engine().log().write(std::string(typeName()) + " has no operation \"" + std::string(name) +
                         "\"");
    return false;
  }
  (*operation)(*this);
  return true;
}

void Component::startRoutine(Routine routine) {
  // Between frames the clock already names the coming frame, which should resume it.
  Engine& e = engine();
  // With the count at 8, a routine started inside the frame is registered with 8, one started
  // between frames with 7.
  const long long frame = e.inFrame() ? e.time().frameCount() : e.time().frameCount() - 1;
  e.scheduler().addRoutine(*this, std::move(routine), frame);
}

void Component::skipPass(Pass pass) {
  // Each pass has its own bit: kUpdate is 1, so it sets the value 2. An override that calls the
  // base step marks its pass as skipped too.
  skippedPasses_ |= static_cast<std::uint8_t>(1U << static_cast<unsigned>(pass));
  if (object_ != nullptr) {
    engine().passListsChanged();
  }
}

const OperationTable& Component::operations() const {
  // One empty table is shared by all components without operations; being static, it outlives the
  // returned reference.
  static const OperationTable none;
  return none;
}

}  // namespace platform
