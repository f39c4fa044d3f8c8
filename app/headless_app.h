#pragma once

#include <ostream>

#include "app/app_options.h"

namespace app {

// Runs the game without a window, driven by the options' script; returns the exit code.
int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
