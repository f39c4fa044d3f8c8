#include "app/headless_app.h"

#include <fstream>

#include "app/automation_driver.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/input_commands.h"
#include "app/window_commands.h"

namespace app {

int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
  std::ifstream script(options.script);
  if (!script) {
    err << "sidecut: cannot read script " << options.script << '\n';
    return 2;
  }
  platform::Engine engine(engineConfig(options));
  if (!storeUsable(engine, err)) return 1;
  startGame(engine, Presentation::kHeadless, options.ads);
  AutomationDriver driver(engine, options.frameMs, out);
  addInputCommands(driver);
  addScreenshotCommand(driver, nullptr);
  addGameState(driver);
  const int code = driver.run(script, err);
  engine.shutdown();
  return code;
}

}  // namespace app
