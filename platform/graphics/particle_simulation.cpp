#include "platform/graphics/particle_simulation.h"

#include <algorithm>

#include "platform/graphics/particle_system.h"

namespace platform {

ParticleSimulation::ParticleSimulation() {
  // Room for a busy scene, so registering does not allocate in steady play.
  systems_.reserve(256);
}

void ParticleSimulation::add(ParticleSystem& system) { systems_.push_back(&system); }

void ParticleSimulation::remove(ParticleSystem& system) { std::erase(systems_, &system); }

void ParticleSimulation::animate(float seconds) {
  if (seconds <= 0.0F) {
    return;
  }
  for (ParticleSystem* system : systems_) {
    if (system->isActiveAndEnabled()) {
      system->simulate(seconds);
    }
  }
}

}  // namespace platform
