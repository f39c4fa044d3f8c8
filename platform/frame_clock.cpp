#include "platform/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace platform {

void FrameClock::setTimeScale(float scale) {
  timeScale_ = std::isfinite(scale) && scale > 0.0F ? scale : 0.0F;
}

float FrameClock::beginFrame(float realSeconds) {
  // A frame length that is not a number would never drain the fixed steps: it counts as none.
  unscaledDeltaTime_ = std::isfinite(realSeconds) ? std::max(realSeconds, 0.0F) : 0.0F;
  realtime_ += unscaledDeltaTime_;
  deltaTime_ = std::min(unscaledDeltaTime_ * timeScale_, kMaxFrameStep);
  // The first frame seeds the average so it does not ramp up from zero.
  constexpr float kSmoothing = 0.2F;
  smoothDeltaTime_ = frameCount_ == 0
                         ? deltaTime_
                         : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * kSmoothing;
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
  return deltaTime_;
}

bool FrameClock::takeFixedStep() {
  // A little slack so that 1/60 s frames give exactly the expected steps despite rounding.
  constexpr double kSlack = 1e-6;
  if (accumulator_ + kSlack < kFixedStep) {
    return false;
  }
  accumulator_ = std::max(accumulator_ - kFixedStep, 0.0);
  return true;
}

float FrameClock::stepFraction() const {
  return static_cast<float>(std::clamp(accumulator_ / kFixedStep, 0.0, 1.0));
}

}  // namespace platform
