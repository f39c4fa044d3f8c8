#include "app/app_options.h"

#include <CLI/CLI.hpp>

#include <map>
#include <string>
#include <utility>

namespace app {

const char* versionString() { return SIDECUT_VERSION; }

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err) {
  AppOptions options;
  CLI::App cli{"sidecut: an endless driving game of swipes and sliding side sections", "sidecut"};
  cli.set_version_flag("--version", std::string("sidecut ") + versionString());
  // --help shows each option's default, taken from AppOptions.
  cli.option_defaults()->always_capture_default();
  cli.add_flag("--headless", options.headless, "Run without a window, driven by --script");
  cli.add_option("--script", options.script, "Automation script: one command a line");
  cli.add_option("--seed", options.seed, "Seed of the random source (reproduces a session)");
  cli.add_option("--prefs", options.prefs, "Preference store file (default under XDG_DATA_HOME)");
  cli.add_option("--frame-ms", options.frameMs, "Frame length in milliseconds for scripts")
      ->check(CLI::PositiveNumber);
  const std::map<std::string, platform::AdFill> adFills = {{"fill", platform::AdFill::kFill},
                                                           {"nofill", platform::AdFill::kNoFill},
                                                           {"offline", platform::AdFill::kOffline}};
  cli.add_option("--ads", options.ads, "Adverts: fill (default), nofill or offline (no network)")
      ->transform(CLI::CheckedTransformer(adFills, CLI::ignore_case))
      ->default_str("fill");
  cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(64, 16384));
  cli.add_option("--height", options.height, "Window height in pixels")
      ->check(CLI::Range(64, 16384));
  cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
  cli.add_option("--fps", options.fps, "Most frames a second in the window")
      ->check(CLI::Range(1, 1000));
  std::pair<double, std::string> screenshot;
  auto* screenshotOption =
      cli.add_option("--screenshot-after", screenshot,
                     "In the window: after SECONDS of play save a PNG to FILE and quit")
          ->type_name("SECONDS FILE");
  cli.add_option("--frame-times", options.frameTimesFile,
                 "In the window: write each frame's wall time in milliseconds to FILE on exit")
      ->type_name("FILE");

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  if (!reversed.empty()) {
    reversed.pop_back();  // the program name
  }
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    const int code = cli.exit(e, out, err);
    return ParsedCommandLine{std::nullopt, code == 0 ? 0 : 2};
  }
  if (options.headless && options.script.empty()) {
    err << "sidecut: --headless needs --script FILE\n";
    return ParsedCommandLine{std::nullopt, 2};
  }
  if (screenshotOption->count() > 0) {
    if (options.headless) {
      err << "sidecut: --screenshot-after needs the window (drop --headless)\n";
      return ParsedCommandLine{std::nullopt, 2};
    }
    if (!(screenshot.first >= 0.0) || screenshot.second.empty()) {
      err << "sidecut: --screenshot-after needs SECONDS (not negative) and a FILE\n";
      return ParsedCommandLine{std::nullopt, 2};
    }
    options.screenshotAfter = screenshot.first;
    options.screenshotFile = screenshot.second;
  }
  if (options.headless && !options.frameTimesFile.empty()) {
    err << "sidecut: --frame-times needs the window (drop --headless)\n";
    return ParsedCommandLine{std::nullopt, 2};
  }
  return ParsedCommandLine{options, 0};
}

}  // namespace app
