#pragma once

#include "platform/input/input.h"
#include "platform/math.h"
#include "tests/track/autopilot.h"

namespace track_test {

// A finger on the real input: down and dragged past the dead zone in one frame (the swipe
// controller sees it in the next physics step), lifted two frames later.
class Hand {
 public:
  explicit Hand(platform::Input& input) : input_(&input) {}

  [[nodiscard]] bool busy() const { return framesLeft_ > 0; }

  // Starts `swipe` (nothing for kNone).
  void start(Swipe swipe) {
    platform::Vec2 direction(0.0F);
    switch (swipe) {
      case Swipe::kNone:
        return;
      case Swipe::kLeft:
        direction = {-1.0F, 0.0F};
        break;
      case Swipe::kRight:
        direction = {1.0F, 0.0F};
        break;
      case Swipe::kUp:
        direction = {0.0F, 1.0F};
        break;
      case Swipe::kDown:
        direction = {0.0F, -1.0F};
        break;
    }
    const platform::Vec2 centre = input_->screen().centre();
    end_ = centre + direction * 160.0F;
    input_->feed(platform::InputEvent::fingerDown(0, centre));
    input_->feed(platform::InputEvent::fingerMotion(0, end_));
    framesLeft_ = 3;
  }

  // Call before each frame, the swipe's first frame included.
  void beforeFrame() {
    if (framesLeft_ > 0 && --framesLeft_ == 0) {
      input_->feed(platform::InputEvent::fingerUp(0, end_));
    }
  }

 private:
  platform::Input* input_;
  platform::Vec2 end_{0.0F};
  int framesLeft_ = 0;
};

}  // namespace track_test
