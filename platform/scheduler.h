#pragma once

#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/operations.h"
#include "platform/routine.h"

namespace platform {

class Component;

// Delayed calls by operation name, measured in game time, and the waiting routines that
// resume once per frame. Entries belong to a component and die with it.
class Scheduler {
 public:
  Scheduler();

  // Schedules `operation` of `owner` to run at game time `due`.
  void post(Component& owner, const OperationTable::Operation& operation, double due);
  // Drops every pending call of `owner`.
  void cancel(const Component& owner);
  [[nodiscard]] bool hasPending(const Component& owner) const;
  // Runs the calls due at `now` in order of due time, then of posting. Calls posted while
  // this runs wait for the next frame, even with no delay.
  void runDue(double now);

  // Adds a routine started (and run to its first wait) during frame `frame`.
  void addRoutine(Component& owner, Routine routine, long long frame);
  // Resumes once each routine started before frame `frame`, so a routine first resumes on
  // the frame after the one that started it; finished routines and those of destroyed
  // owners go.
  void resumeRoutines(long long frame);
  // Drops the calls and routines of `owner` (it is being destroyed).
  void forget(const Component& owner);

  [[nodiscard]] std::size_t pendingCount() const { return calls_.size(); }
  [[nodiscard]] std::size_t routineCount() const { return routines_.size(); }

 private:
  struct Call {
    Handle owner;
    Component* target;
    const OperationTable::Operation* operation;
    double due;
    std::uint64_t order;
  };
  struct RoutineEntry {
    Handle owner;
    Routine routine;
    long long startFrame;
  };

  std::vector<Call> calls_;
  std::vector<Call> dueBuffer_;
  std::vector<RoutineEntry> routines_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace platform
