#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  std::filesystem::path script;
  std::uint64_t seed = 1;
  std::filesystem::path prefs;
  double frameMs = 1000.0 / 60.0;
};

// The outcome of reading the command line: options to run with, or an exit code when
// the command line was answered (--help, --version) or refused.
struct ParsedCommandLine {
  std::optional<AppOptions> options;
  int exitCode = 0;
};

// Reads the command line; help, version and errors are written to `out` / `err`.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err);

// The game's version string.
const char* versionString();

}  // namespace app
