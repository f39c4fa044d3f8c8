#pragma once

namespace platform {

// An engine service that takes part in the frame (input, physics, animation, audio...).
// Services run in the order they were added to the Engine, at these points of the frame:
class Subsystem {
 public:
  virtual ~Subsystem() = default;

  // Step 1: take this frame's input.
  virtual void frameInput() {}
  // Step 2, each fixed step, after the components' fixedUpdate: advance by `seconds`.
  virtual void physicsStep(float /*seconds*/) {}
  // Step 2, each fixed step, after every service's physicsStep.
  virtual void afterPhysicsStep() {}
  // Step 5: advance animation by the frame's game time.
  virtual void animate(float /*seconds*/) {}
  // After step 7: the frame is complete.
  virtual void frameEnd() {}
  // Before a scene load destroys the current scene's objects.
  virtual void sceneUnloading() {}
};

}  // namespace platform
