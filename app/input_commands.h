#pragma once

#include "app/automation_driver.h"

namespace app {

// Adds the commands that play input through the engine's Input service, as the window would:
// click, slider, text, swipe, drag, touch and key.
void addInputCommands(AutomationDriver& driver);

}  // namespace app
