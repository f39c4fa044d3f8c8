/*
 * Checks particle emission, colours, ageing, movement and pausing by ticking a real engine in
 * frames of a sixtieth of a second. The fixture builds a scene with one silent emitter, and a test
 * then sets a rate or a burst, starts the system and ticks. The results are read from the live
 * particle list. The engine's seed drives the random choices, so runs with equal seeds can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "platform/engine.h"
#include "platform/graphics/particle_simulation.h"
#include "platform/graphics/particle_system.h"

namespace {

using platform::Colour;
using platform::Engine;
using platform::ParticleSimulation;
using platform::ParticleSystem;

constexpr float kFrame = 1.0F / 60;

// Ticks frames of kFrame for about `seconds`.
void run(Engine& engine, float seconds) {
  // Rounds to the nearest frame, because 0.5 s divided by the frame time may come out just below
  // 30 and would be cut to 29.
  const long frames = std::lround(seconds / kFrame);
  for (long i = 0; i < frames; ++i) {
    engine.tick(kFrame);
  }
}

// An engine with the simulation and one emitter at `position` that emits nothing by itself
// until a test sets its rate or burst.
class ParticleTest : public testing::Test {
 protected:
  explicit ParticleTest(std::uint64_t seed = 7) : engine_(config(seed)) {
    engine_.addSubsystem<ParticleSimulation>();
    engine_.openScene("t", [&](Engine& e) {
      emitter_ = &e.createObject("emitter");
      emitter_->setPosition({10.0F, 0.0F, 0.0F});
      system_ = &emitter_->addComponent<ParticleSystem>(64);
      // With no steady rate a burst alone decides how many particles there are. The 10 s lifetime
      // outlasts the tests that keep it, so a changed count there means emission and not death.
      system_->settings().emissionRate = 0.0F;
      system_->settings().lifetime = 10.0F;
    });
  }

  static platform::EngineConfig config(std::uint64_t seed) {
    platform::EngineConfig c;
    c.echoLog = false;
    c.seed = seed;
    return c;
  }

  Engine engine_;
  platform::SceneObject* emitter_ = nullptr;
  ParticleSystem* system_ = nullptr;
};

// Builds its own engine for each call, so two calls share nothing but the seed passed in.
std::vector<Colour> burstColours(std::uint64_t seed) {
  platform::EngineConfig c;
  c.echoLog = false;
  c.seed = seed;
  Engine engine(c);
  engine.addSubsystem<ParticleSimulation>();
  ParticleSystem* system = nullptr;
  engine.openScene("t", [&](Engine& e) {
    system = &e.createObject("e").addComponent<ParticleSystem>(32);
    system->settings().emissionRate = 0.0F;
    system->settings().burstCount = 20;
    system->settings().lifetime = 10.0F;
    system->setStartColour({1, 0, 0, 1}, {0, 0, 1, 0.5F});
  });
  engine.tick(kFrame);
  std::vector<Colour> colours;
  for (const auto& particle : system->particles()) {
    // Colours are copied out because the particles belong to the engine, which is destroyed on
    // return.
    colours.push_back(particle.startColour);
  }
  return colours;
}

TEST(ParticleColours, StartColoursLieBetweenTheTwoColoursAndDifferPerParticle) {
  const std::vector<Colour> colours = burstColours(7);
  ASSERT_EQ(colours.size(), 20U);
  std::set<float> distinct;
  for (const Colour& c : colours) {
    // On the segment from red to half-transparent blue: one t for every channel.
    const float t = c.b;
    EXPECT_GE(t, 0.0F);
    EXPECT_LE(t, 1.0F);
    // Halfway along, t = 0.5 gives red 0.5, blue 0.5 and alpha 0.75. Channels picked independently
    // of each other would break these equations.
    EXPECT_FLOAT_EQ(c.r, 1.0F - t);
    EXPECT_EQ(c.g, 0.0F);
    EXPECT_FLOAT_EQ(c.a, 1.0F - 0.5F * t);
    distinct.insert(t);
  }
  EXPECT_EQ(distinct.size(), colours.size());
  EXPECT_EQ(burstColours(7), colours) << "the engine's seed reproduces them";
  EXPECT_NE(burstColours(8), colours);
}

TEST_F(ParticleTest, NewStartColourAppliesToParticlesEmittedAfterwards) {
  system_->settings().burstCount = 3;
  system_->setStartColour({1, 0, 0, 1});
  system_->play();
  engine_.tick(kFrame);
  system_->setStartColour({0, 1, 0, 1});
  // Playing again fires the burst of 3 a second time. The first three particles are still alive
  // and come first in the list, so indices 0 to 2 stay red and 3 to 5 are green.
  system_->play();
  engine_.tick(kFrame);
  const auto particles = system_->particles();
  ASSERT_EQ(particles.size(), 6U);
  for (std::size_t i = 0; i < particles.size(); ++i) {
    const Colour expected = i < 3 ? Colour{1, 0, 0, 1} : Colour{0, 1, 0, 1};
    EXPECT_EQ(particles[i].startColour, expected);
  }
}

TEST_F(ParticleTest, PoolOfMaxParticlesRefusesToGrow) {
  system_->setMaxParticles(8);
  // At 1000 per second a single frame asks for about 16 particles, twice what the pool of 8 holds.
  system_->settings().emissionRate = 1000.0F;
  system_->play();
  engine_.tick(kFrame);
  ASSERT_EQ(system_->particles().size(), 8U);
  // The address is compared later to show that the storage was not reallocated; it is taken after
  // setMaxParticles so that resizing the pool does not count.
  const auto* storage = system_->particles().data();
  run(engine_, 0.5F);
  EXPECT_EQ(system_->particles().size(), 8U);
  EXPECT_EQ(system_->particles().data(), storage);
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetimeAndFadeOnTheWay) {
  auto& settings = system_->settings();
  settings.burstCount = 5;
  settings.lifetime = 0.5F;
  settings.looping = false;
  settings.duration = 0.1F;
  settings.fadeOut = true;
  system_->play();
  // 15 frames bring the particles to half of their 0.5 s life, so their alpha is near 0.5. The
  // emitter's own 0.1 s cycle is long over by then.
  run(engine_, 0.25F);
  ASSERT_EQ(system_->particles().size(), 5U);
  for (const auto& particle : system_->particles()) {
    EXPECT_NEAR(particle.age, 0.25F, 2 * kFrame);
    EXPECT_NEAR(particle.colour.a, 0.5F, 0.1F);
  }
  EXPECT_FALSE(system_->isPlaying()) << "a one-shot cycle ends after its duration";
  // 18 more frames make about 0.55 s, just past the lifetime.
  run(engine_, 0.3F);
  EXPECT_TRUE(system_->particles().empty());
}

TEST_F(ParticleTest, StopEndsEmissionWhileLiveParticlesMoveOn) {
  system_->settings().emissionRate = 60.0F;
  system_->play();
  run(engine_, 0.5F);
  const std::size_t count = system_->particles().size();
  // About 30 particles are expected after 0.5 s at 60 per second; the lower limit leaves room for
  // how the first frames are counted.
  ASSERT_GT(count, 20U);
  system_->stop();
  EXPECT_FALSE(system_->isPlaying());
  const platform::Vec3 before = system_->particles()[0].position;
  run(engine_, 0.5F);
  EXPECT_EQ(system_->particles().size(), count);
  EXPECT_NE(system_->particles()[0].position, before);
}

TEST_F(ParticleTest, SimulatesInWorldSpaceUnderGravity) {
  auto& settings = system_->settings();
  settings.burstCount = 1;
  settings.startSpeed = 0.0F;
  settings.gravityModifier = 1.0F;
  system_->play();
  engine_.tick(kFrame);
  // Moving the emitter after the emission would drag the particle along to x = -10 if positions
  // were relative to it.
  emitter_->setPosition({-10.0F, 0.0F, 0.0F});
  for (int i = 0; i < 30; ++i) {
    engine_.tick(kFrame);
  }
  ASSERT_EQ(system_->particles().size(), 1U);
  const auto& particle = system_->particles()[0];
  EXPECT_FLOAT_EQ(particle.position.x, 10.0F) << "it stays where it was emitted";
  // There are 31 ticks in all but gravity has acted for 30, or 0.5 s, giving -4.905. The tick that
  // emits the particle does not accelerate it; one more frame would add about 0.16 and fail the
  // check.
  EXPECT_NEAR(particle.velocity.y, -9.81F * 0.5F, 1e-3F);
  EXPECT_LT(particle.position.y, -1.0F);
}

TEST_F(ParticleTest, FrozenByTimeScaleZeroAndWhenNotRunning) {
  struct Case {
    const char* name;
    std::function<void(bool paused)> pause;
  };
  const Case cases[] = {
      {"time scale 0", [this](bool p) { engine_.time().setTimeScale(p ? 0.0F : 1.0F); }},
      {"component disabled", [this](bool p) { system_->setEnabled(!p); }},
      {"object inactive", [this](bool p) { emitter_->setActive(!p); }},
  };
  // At 30 per second a pause of 0.5 s would add about 15 particles if emission went on, and the
  // start speed would shift the first one.
  system_->settings().emissionRate = 30.0F;
  system_->settings().startSpeed = 1.0F;
  system_->play();
  run(engine_, 0.2F);
  // Each case resumes the system before the next one starts, so the three kinds of pause are
  // tested one at a time on the same growing set of particles.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t count = system_->particles().size();
    const platform::Vec3 position = system_->particles()[0].position;
    c.pause(true);
    run(engine_, 0.5F);
    EXPECT_EQ(system_->particles().size(), count);
    EXPECT_EQ(system_->particles()[0].position, position);
    c.pause(false);
    run(engine_, 0.2F);
    EXPECT_GT(system_->particles().size(), count);
  }
}

}  // namespace
