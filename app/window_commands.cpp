#include "app/window_commands.h"

#include <string>

#include "app/window_app.h"

namespace app {

void addScreenshotCommand(AutomationDriver& driver, WindowApp* window) {
  driver.addCommand("screenshot", [window](const AutomationDriver::Arguments& args) {
    if (args.size() != 1) {
      throw ScriptError("usage: screenshot FILE");
    }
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
