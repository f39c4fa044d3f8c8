/*
 * Ages, moves and emits one emitter's particles in a dense pool capped at maxParticles_. The
 * simulation service found in awake drives simulate, which advances existing particles before
 * emitting, so a new one is first aged on the following step. play and stop steer emission only;
 * particles already alive run out their lifetime.
 */
#include "platform/graphics/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/engine.h"
#include "platform/graphics/particle_simulation.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81F;  // metres per second squared

// A point in the unit disc from two uniform draws (uniform over the area).
Vec2 pointInDisc(float u, float v) {
  // The area inside a radius grows with its square, hence the root: u = 0.25 gives radius 0.5,
  // whose disc holds a quarter of the area.
  const float radius = std::sqrt(u);
  const float angle = 2.0F * std::numbers::pi_v<float> * v;
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

// A unit direction within `halfAngleDegrees` of +z from two uniform draws.
Vec3 directionInCone(float halfAngleDegrees, float u, float v) {
  const float cosMax = std::cos(glm::radians(std::clamp(halfAngleDegrees, 0.0F, 180.0F)));
  // A cosine drawn evenly between cosMax and 1 spreads directions evenly over the spherical cap.
  // At 180 degrees it is 1 - 2u, covering the whole sphere.
  const float cosTheta = 1.0F - u * (1.0F - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0F, 1.0F - cosTheta * cosTheta));
  const float angle = 2.0F * std::numbers::pi_v<float> * v;
  return {sinTheta * std::cos(angle), sinTheta * std::sin(angle), cosTheta};
}

}  // namespace

ParticleSystem::ParticleSystem(std::size_t maxParticles) : maxParticles_(maxParticles) {
  particles_.reserve(maxParticles_);
}

// The service holds a raw pointer to this system, so it must be dropped before the object goes
// away.
ParticleSystem::~ParticleSystem() {
  if (simulation_ != nullptr) {
    simulation_->remove(*this);
  }
}

void ParticleSystem::setMaxParticles(std::size_t maxParticles) {
  maxParticles_ = maxParticles;
  if (particles_.size() > maxParticles_) {
    particles_.resize(maxParticles_);
  }
  particles_.reserve(maxParticles_);
}

// Restarts the cycle and discards any fraction owed; the burst waits for the next simulate.
void ParticleSystem::play() {
  playing_ = true;
  cycleTime_ = 0.0F;
  owedParticles_ = 0.0F;
  burstDue_ = true;
}

void ParticleSystem::stop() {
  playing_ = false;
  burstDue_ = false;
}

void ParticleSystem::simulate(float seconds) {
  const Vec3 gravity(0.0F, -kGravity * settings_.gravityModifier, 0.0F);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& particle = particles_[i];
    particle.age += seconds;
    if (particle.age >= particle.lifetime) {
      // Swap with the last so the pool stays dense.
      particle = particles_.back();
      particles_.pop_back();
      // i stays put because the particle just moved into this slot has not been aged yet.
      continue;
    }
    particle.velocity += gravity * seconds;
    particle.position += particle.velocity * seconds;
    // Starts again from startColour each step so that the fade does not compound: at age 0.5 of
    // lifetime 2, alpha is 0.75 of its starting value.
    particle.colour = particle.startColour;
    if (settings_.fadeOut) {
      particle.colour.a *= 1.0F - particle.age / particle.lifetime;
    }
    ++i;
  }

  if (!playing_) {
    return;
  }
  if (burstDue_) {
    burstDue_ = false;
    emit(settings_.burstCount);
  }
  // A one-shot cycle emits only for the part of this step that lies inside it.
  const float emitting =
      settings_.looping ? seconds : std::clamp(settings_.duration - cycleTime_, 0.0F, seconds);
  // Carries the fraction between steps: a rate of 10 over 0.25 s owes 2.5, so 2 are emitted now
  // and 3 on the next such step.
  owedParticles_ += std::max(settings_.emissionRate, 0.0F) * emitting;
  const float whole = std::floor(owedParticles_);
  owedParticles_ -= whole;
  emit(static_cast<int>(whole));

  cycleTime_ += seconds;
  if (cycleTime_ >= settings_.duration) {
    if (!settings_.looping) {
      playing_ = false;
    } else if (settings_.duration > 0.0F) {
      // Keeps the overshoot so the cycle's timing does not drift: 2.25 s into a 2 s cycle becomes
      // 0.25 s.
      cycleTime_ = std::fmod(cycleTime_, settings_.duration);
      burstDue_ = true;
    } else {
      cycleTime_ = 0.0F;  // a cycle of no length repeats no burst
    }
  }
}

// Particles that do not fit in the pool are dropped, not owed; a zero or negative count emits
// nothing.
void ParticleSystem::emit(int count) {
  for (int i = 0; i < count && particles_.size() < maxParticles_; ++i) {
    emitOne();
  }
}

void ParticleSystem::emitOne() {
  Random& random = engine().random();
  // All six values are drawn whatever the shape, so each particle advances the shared random
  // sequence equally.
  const float u1 = random.value();
  const float u2 = random.value();
  const float u3 = random.value();
  const float u4 = random.value();
  const float u5 = random.value();
  const float colourT = random.value();

  Vec3 offset(0.0F);
  Vec3 direction(0.0F, 0.0F, 1.0F);
  if (settings_.shape == EmissionShape::kCone) {
    const Vec2 disc = pointInDisc(u1, u2) * settings_.shapeRadius;
    offset = Vec3(disc.x, disc.y, 0.0F);
    direction = directionInCone(settings_.coneAngle, u3, u4);
  } else {
    direction = directionInCone(180.0F, u1, u2);
    // The cube root spreads births evenly through the volume: u5 = 0.125 gives half the radius,
    // which encloses an eighth of the sphere.
    offset = direction * (settings_.shapeRadius * std::cbrt(u5));
  }

  const SceneObject& emitter = object();
  Particle particle;
  // Born where the emitter is drawn, so a moving emitter does not shed them ahead of itself.
  particle.position = Vec3(emitter.drawMatrix() * Vec4(offset, 1.0F));
  // Only the rotation applies here, so the emitter's scale does not change the launch speed.
  particle.velocity = emitter.rotation() * direction * settings_.startSpeed;
  particle.size = settings_.startSize;
  particle.startColour = lerp(settings_.startColour.a, settings_.startColour.b, colourT);
  particle.colour = particle.startColour;
  particle.lifetime = settings_.lifetime;
  particles_.push_back(particle);
}

void ParticleSystem::awake() {
  drawn_.join(*this, engine());
  simulation_ = engine().subsystem<ParticleSimulation>();
  if (simulation_ != nullptr) {
    simulation_->add(*this);
  } else {
    engine().log().write("ParticleSystem on \"" + object().name() +
                         "\" will not run: the engine has no ParticleSimulation");
  }
}

void ParticleSystem::start() {
  if (settings_.playOnStart) {
    play();
  }
}

}  // namespace platform
