/*
 * Parses the command line and runs the game with or without a window; when parsing gives no
 * options, its exit code ends the program.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/headless_app.h"
#include "app/window_app.h"
#include "platform/quit_signals.h"

int main(int argc, char** argv) {
  // Comes first so that a signal during start-up is caught too.
  platform::catchQuitSignals();
  const std::vector<std::string> args(argv, argv + argc);
  const app::ParsedCommandLine parsed = app::parseCommandLine(args, std::cout, std::cerr);
  if (!parsed.options) {
    return parsed.exitCode;
  }
  if (parsed.options->headless) {
    return app::runHeadless(*parsed.options, std::cout, std::cerr);
  }
  return app::runWindow(*parsed.options, std::cout, std::cerr);
}
