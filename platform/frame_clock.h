#pragma once

namespace platform {

// Game time: real frame time scaled by the time scale, capped per frame so that a stall
// does not make the fixed-step loop spiral. All values are seconds.
class FrameClock {
 public:
  // The fixed physics step of game time.
  static constexpr float kFixedStep = 0.02F;
  // The most game time one frame may advance (at most this / kFixedStep physics steps).
  static constexpr float kMaxFrameStep = 1.0F / 3.0F;

  // Starts a frame that lasted `realSeconds`; returns the frame's game time.
  float beginFrame(float realSeconds);
  // Takes one fixed step from the accumulator when it holds one.
  bool takeFixedStep();
  // Sets whether the caller is inside the fixed steps (deltaTime then reads kFixedStep).
  void setInFixedStep(bool inFixedStep) { inFixedStep_ = inFixedStep; }

  // The frame's game time (kFixedStep inside a physics step).
  [[nodiscard]] float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  // The frame's real time, unaffected by the time scale.
  [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // An exponentially smoothed frame game time.
  [[nodiscard]] float smoothDeltaTime() const { return smoothDeltaTime_; }
  [[nodiscard]] float fixedDeltaTime() const { return kFixedStep; }
  // After the frame's steps: how far, 0 to 1, its game time has run from the last step towards
  // the next (the accumulator's remainder over the step). Frames draw moving objects this far
  // between their poses of the last two steps.
  [[nodiscard]] float stepFraction() const;
  // Game seconds since start.
  [[nodiscard]] double time() const { return time_; }
  // Real seconds since start.
  [[nodiscard]] double realtime() const { return realtime_; }
  [[nodiscard]] float timeScale() const { return timeScale_; }
  // 0 pauses physics steps and delayed calls; negative and non-finite values read as 0.
  void setTimeScale(float scale);
  [[nodiscard]] long long frameCount() const { return frameCount_; }
  void endFrame() { ++frameCount_; }

 private:
  float deltaTime_ = 0.0F;
  float unscaledDeltaTime_ = 0.0F;
  float smoothDeltaTime_ = 0.0F;
  double accumulator_ = 0.0;
  double time_ = 0.0;
  double realtime_ = 0.0;
  float timeScale_ = 1.0F;
  bool inFixedStep_ = false;
  long long frameCount_ = 0;
};

}  // namespace platform
