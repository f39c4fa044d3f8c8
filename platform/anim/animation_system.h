#pragma once

#include <cstddef>
#include <vector>

#include "platform/subsystem.h"

namespace platform {

class Animator;

// The service that runs animation players: in step 5 of each frame it advances every running
// Animator by the frame's game time (so a time scale of 0 freezes them). Players register
// themselves on awake and leave when destroyed.
class AnimationSystem : public Subsystem {
 public:
  // A service with room for a few hundred players.
  AnimationSystem();

  // Takes `player` into the frame (called by Animator::awake).
  void add(Animator& player);
  // Drops `player` (called by its destructor).
  void remove(Animator& player);
  // Players taking part in the frame.
  [[nodiscard]] std::size_t playerCount() const { return players_.size(); }

  void animate(float seconds) override;

 private:
  std::vector<Animator*> players_;
};

}  // namespace platform
