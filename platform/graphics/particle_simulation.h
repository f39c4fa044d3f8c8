#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics/draw_lists.h"
#include "platform/subsystem.h"

namespace platform {

class ParticleSystem;

// The service that runs particle systems: in step 5 of each frame it advances every enabled
// ParticleSystem on an active object by the frame's game time; with no game time passing (time
// scale 0) nothing changes. Systems register themselves on awake and leave when destroyed. It
// also keeps the engine's DrawLists.
class ParticleSimulation : public Subsystem {
 public:
  // A service with room for a few hundred systems.
  ParticleSimulation();

  // Takes `system` into the frame (called by ParticleSystem::awake).
  void add(ParticleSystem& system);
  // Drops `system` (called by its destructor).
  void remove(ParticleSystem& system);
  // Systems taking part in the frame.
  [[nodiscard]] std::size_t systemCount() const { return systems_.size(); }
  // What the renderer draws, kept as the components come and go.
  [[nodiscard]] DrawLists& drawLists() { return drawLists_; }

  void animate(float seconds) override;

 private:
  std::vector<ParticleSystem*> systems_;
  DrawLists drawLists_;
};

}  // namespace platform
