#pragma once

#include "app/automation_driver.h"

namespace app {

// Adds the run's figures to the driver's `state` answer: speed, speed step, distance, score,
// car position, the segments' z, the side sections' local x, the run's coins and palms, and
// the open panels; and to its `hash` answer the game's shared values and run counters besides.
void addGameState(AutomationDriver& driver);

}  // namespace app
