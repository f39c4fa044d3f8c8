#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ads/ad_settings.h"

namespace app {

struct AppOptions {
  bool headless = false;
  std::filesystem::path script;
  // The random source's seed: --seed N, else a fresh one for each launch.
  std::uint64_t seed = 0;
  std::filesystem::path prefs;
  double frameMs = 1000.0 / 60.0;
  // How the local advert network answers: adverts, no adverts, or no network at all.
  platform::AdFill ads = platform::AdFill::kFill;
  // The window's size in pixels (portrait by default) and whether it fills the screen.
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  // Most frames a second the window plays (it also waits for the display's refresh).
  int fps = 60;
  // In window mode: after this many seconds of play save a PNG to screenshotFile and quit.
  std::optional<double> screenshotAfter;
  std::filesystem::path screenshotFile;
  // In window mode: when set, each shown frame's wall time in milliseconds is written here, one
  // line a frame, as the game ends.
  std::filesystem::path frameTimesFile;
};

// The outcome of reading the command line: options to run with, or an exit code when
// the command line was answered (--help, --version) or refused.
struct ParsedCommandLine {
  std::optional<AppOptions> options;
  int exitCode = 0;
};

// Reads the command line; help, version and errors are written to `out` / `err`. A number
// out of its range (or not finite, or written with a sign or leading zeros where a whole number
// is asked for) is refused with exit code 2.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err);

// The game's version string.
const char* versionString();

}  // namespace app
