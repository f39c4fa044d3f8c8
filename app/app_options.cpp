#include "app/app_options.h"

#include <CLI/CLI.hpp>

namespace app {

const char* versionString() { return SIDECUT_VERSION; }

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err) {
  AppOptions options;
  CLI::App cli{"sidecut: an endless driving game of swipes and sliding side sections", "sidecut"};
  cli.set_version_flag("--version", std::string("sidecut ") + versionString());
  cli.add_flag("--headless", options.headless, "Run without a window, driven by --script");
  cli.add_option("--script", options.script, "Automation script: one command a line");
  cli.add_option("--seed", options.seed, "Seed of the random source (reproduces a session)");
  cli.add_option("--prefs", options.prefs, "Preference store file (default under XDG_DATA_HOME)");
  cli.add_option("--frame-ms", options.frameMs, "Frame length in milliseconds for scripts")
      ->check(CLI::PositiveNumber);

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
  return ParsedCommandLine{options, 0};
}

}  // namespace app
