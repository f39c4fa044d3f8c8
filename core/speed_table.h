#pragma once

// The speed ramp: the speed step for a distance driven, in display kilometres.
namespace speed_table {

// The step every run sets off with, before the ramp takes over.
inline constexpr float kStartingStep = 11.0F;

// The speed step for `distance` (compared as a 32-bit float); `current` when the car has not
// yet passed 2.0. A distance equal to a threshold belongs to the row that starts at it.
float speedStepFor(float distance, float current);

// True for the starting step and every step the ramp gives.
bool isSpeedStep(float step);

}  // namespace speed_table
