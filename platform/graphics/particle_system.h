#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/colour.h"
#include "platform/component.h"
#include "platform/graphics/draw_lists.h"
#include "platform/math.h"

namespace platform {

class ParticleSimulation;

// Where new particles appear and which way they fly, in the emitter object's space.
enum class EmissionShape {
  kCone,    // from a disc of the shape radius, within the cone angle around the forward (+z)
  kSphere,  // from inside a sphere of the shape radius, outwards in every direction
};

// Each new particle's start colour is lerp(a, b, t) with t drawn per particle; a == b gives
// one colour.
struct ColourRange {
  Colour a;
  Colour b;
};

// How a particle system emits and moves its particles.
struct ParticleSettings {
  // Seconds of one emission cycle.
  float duration = 1.0F;
  // Cycles repeat; otherwise emission stops after one cycle.
  bool looping = true;
  // Starts playing when the component starts.
  bool playOnStart = true;
  // Particles per second while playing.
  float emissionRate = 10.0F;
  // Particles emitted at once at the start of each cycle.
  int burstCount = 0;
  // Seconds each particle lives.
  float lifetime = 1.0F;
  // Metres per second at emission.
  float startSpeed = 5.0F;
  // Billboard size in metres.
  float startSize = 1.0F;
  // Multiple of gravity (9.81 m/s² down) acting on the particles.
  float gravityModifier = 0.0F;
  EmissionShape shape = EmissionShape::kCone;
  // Metres: the cone's base radius or the sphere's radius.
  float shapeRadius = 0.0F;
  // Degrees between the cone's axis and its side.
  float coneAngle = 25.0F;
  ColourRange startColour{Colour::white(), Colour::white()};
  // Alpha falls linearly from the start colour's to 0 over each particle's life.
  bool fadeOut = false;
};

// One live particle, in world space.
struct Particle {
  Vec3 position{0.0F};  // metres
  Vec3 velocity{0.0F};  // metres per second
  float size = 0.0F;    // metres
  Colour startColour;
  Colour colour;          // this frame's colour
  float age = 0.0F;       // seconds since emission
  float lifetime = 0.0F;  // seconds it lives in all
};

// A particle emitter simulated in world space (particles stay where they were emitted when the
// emitter moves). Its pool of particles is allocated up front and never grows: while it is
// full, no new particle appears. The ParticleSimulation advances it in step 5 of the frame by
// the frame's game time, only while it is enabled on an active object. Random draws come from
// the engine's random source.
class ParticleSystem : public Component {
 public:
  // A system whose pool holds `maxParticles` particles.
  explicit ParticleSystem(std::size_t maxParticles = 1000);
  // Leaves the ParticleSimulation.
  ~ParticleSystem() override;

  // The settings; changes apply to particles emitted afterwards (and to fading live ones).
  [[nodiscard]] ParticleSettings& settings() { return settings_; }
  [[nodiscard]] const ParticleSettings& settings() const { return settings_; }
  // One start colour for the particles emitted from now on.
  void setStartColour(Colour colour) { settings_.startColour = {colour, colour}; }
  // A start colour drawn between `a` and `b` for each particle emitted from now on.
  void setStartColour(Colour a, Colour b) { settings_.startColour = {a, b}; }

  // The pool size; shrinking drops the newest live particles beyond it.
  void setMaxParticles(std::size_t maxParticles);
  [[nodiscard]] std::size_t maxParticles() const { return maxParticles_; }

  // Starts a new emission cycle (with its burst); live particles carry on.
  void play();
  // Stops emitting; live particles live out their lifetime.
  void stop();
  // Removes every live particle.
  void clear() { particles_.clear(); }
  // True while emitting.
  [[nodiscard]] bool isPlaying() const { return playing_; }

  // The live particles, for the renderer to draw as billboards.
  [[nodiscard]] std::span<const Particle> particles() const { return particles_; }

  // Ages, moves and retires particles, then emits, over `seconds` (the simulation's step).
  void simulate(float seconds);

  // Joins the engine's ParticleSimulation (one log line when there is none) and its DrawLists.
  void awake() override;
  // Plays when playOnStart is set.
  void start() override;
  [[nodiscard]] std::string_view typeName() const override { return "ParticleSystem"; }

 private:
  void emit(int count);
  void emitOne();

  ParticleSimulation* simulation_ = nullptr;
  DrawListEntry<ParticleSystem> drawn_;
  ParticleSettings settings_;
  std::vector<Particle> particles_;
  std::size_t maxParticles_;
  float cycleTime_ = 0.0F;
  float owedParticles_ = 0.0F;
  bool playing_ = false;
  bool burstDue_ = false;
};

}  // namespace platform
