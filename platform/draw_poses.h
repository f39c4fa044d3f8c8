#pragma once

#include <cstdint>

namespace platform {

// Which moves are the physics steps' own motion, so that frames between steps can draw it
// smoothly. Steps come at 50 Hz and frames at any rate: an object that moves with the steps is
// drawn at its pose interpolated between the last two steps, by the frame clock's step fraction
// (SceneObject::drawMatrix). Moves made while a Motion lives (components' fixedUpdate, the
// physics world writing its bodies back) are motion; any other move (an event callback, update,
// a delayed call, a new parent, SceneObject::snapDrawPose) is a jump, and the object is drawn
// where it is until a step moves it again. Drawing only: the game reads the stepped poses.
class DrawPoses {
 public:
  // Counts the moves made while it lives as the steps' motion.
  class Motion {
   public:
    explicit Motion(DrawPoses& poses) : poses_(&poses) { ++poses_->motionDepth_; }
    ~Motion() { --poses_->motionDepth_; }
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;

   private:
    DrawPoses* poses_;
  };

  // A fixed step begins.
  void beginStep() { ++step_; }
  // The number of the latest step; objects that never moved with one hold 0.
  [[nodiscard]] std::uint64_t step() const { return step_; }
  [[nodiscard]] bool inMotion() const { return motionDepth_ > 0; }

 private:
  std::uint64_t step_ = 1;
  int motionDepth_ = 0;
};

}  // namespace platform
