/*
 * Registers a script command whose lambda keeps the raw window pointer, so a non-null window must
 * stay alive for as long as the command can run.
 */
#include "app/window_commands.h"

#include <string>

#include "app/window_app.h"

namespace app {

void addScreenshotCommand(AutomationDriver& driver, WindowApp* window) {
  driver.addCommand("screenshot", [window](const AutomationDriver::Arguments& args) {
    expectArgs(args, 1, "screenshot FILE");
    if (window == nullptr) {
      throw ScriptError("screenshot needs window mode");
    }
    std::string error;
    if (!window->saveScreenshot(args[0], error)) {
      throw ScriptError("screenshot: " + error);
    }
  });
}

}  // namespace app
