#pragma once

// The speed ramp: the speed step for a distance driven, in display kilometres.
namespace speed_table {

// The speed step for `distance` (compared as a 32-bit float); `current` when the car has not
// yet passed 2.0. A distance equal to a threshold belongs to the row that starts at it.
float speedStepFor(float distance, float current);

}  // namespace speed_table
