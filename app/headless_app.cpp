/*
 * Runs one script from start to exit code: it opens the script, builds the engine, starts the
 * game, registers the commands and plays the lines. The script is opened first, so an unreadable
 * one ends with 2 before the engine or its store is touched.
 */
#include "app/headless_app.h"

#include <istream>

#include "app/automation_driver.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/input_commands.h"
#include "app/script_file.h"
#include "app/window_commands.h"

namespace app {

int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
  ScriptFile file(options.script);
  if (!file.error().empty()) {
    err << "sidecut: cannot read script " << options.script << ": " << file.error() << '\n';
    return 2;
  }
  std::istream script(&file);
  platform::Engine engine(engineConfig(options));
  if (!storeUsable(engine, err)) {
    return 1;
  }
  announceSeed(options, err);
  startGame(engine, Presentation::kHeadless, options.ads);
  AutomationDriver driver(engine, options.frameMs, out);
  addInputCommands(driver);
  addScreenshotCommand(driver, nullptr);
  addGameState(driver);
  const int code = driver.run(script, err);
  // Runs whether the script succeeded or failed.
  engine.shutdown();
  return code;
}

}  // namespace app
