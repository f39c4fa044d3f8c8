#include "platform/scheduler.h"

#include <algorithm>

#include "platform/component.h"

namespace platform {

Scheduler::Scheduler() {
  // Room for the calls and routines a busy scene keeps pending, so steady frames don't grow.
  calls_.reserve(256);
  dueBuffer_.reserve(256);
  routines_.reserve(16);
}

void Scheduler::post(Component& owner, const OperationTable::Operation& operation, double due) {
  calls_.push_back(Call{owner.handle(), &owner, &operation, due, nextOrder_++});
}

void Scheduler::cancel(const Component& owner) {
  std::erase_if(calls_, [&](const Call& call) { return call.owner == owner.handle(); });
  // Calls already taken for this frame's run are cancelled too.
  for (Call& call : dueBuffer_) {
    if (call.owner == owner.handle()) {
      call.target = nullptr;
    }
  }
}

bool Scheduler::hasPending(const Component& owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& call) { return call.owner == owner.handle(); });
}

void Scheduler::runDue(double now) {
  dueBuffer_.clear();
  std::erase_if(calls_, [&](const Call& call) {
    if (call.due <= now) {
      dueBuffer_.push_back(call);
      return true;
    }
    return false;
  });
  std::sort(dueBuffer_.begin(), dueBuffer_.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // An earlier call may cancel later ones: cancel() clears their target in place.
  for (const Call& call : dueBuffer_) {
    if (call.target != nullptr && Trackable::resolve(call.owner) != nullptr) {
      (*call.operation)(*call.target);
    }
  }
  dueBuffer_.clear();
}

void Scheduler::addRoutine(Component& owner, Routine routine, long long frame) {
  if (!routine.done()) {
    routines_.push_back(RoutineEntry{owner.handle(), std::move(routine), frame});
  }
}

void Scheduler::resumeRoutines(long long frame) {
  // Index loop: a routine may start another one, which then first runs next frame.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (routines_[i].startFrame < frame && Trackable::resolve(routines_[i].owner) != nullptr) {
      Routine routine = std::move(routines_[i].routine);
      routine.resume();
      routines_[i].routine = std::move(routine);
    }
  }
  std::erase_if(routines_, [](const RoutineEntry& entry) {
    return entry.routine.done() || Trackable::resolve(entry.owner) == nullptr;
  });
}

void Scheduler::forget(const Component& owner) {
  cancel(owner);
  std::erase_if(routines_,
                [&](const RoutineEntry& entry) { return entry.owner == owner.handle(); });
}

}  // namespace platform
