#pragma once

#include "app/automation_driver.h"

namespace app {

class WindowApp;

// Adds `screenshot FILE`, which saves the window's current frame as a PNG. Without a window
// (nullptr, headless) the command is a script error.
void addScreenshotCommand(AutomationDriver& driver, WindowApp* window);

}  // namespace app
