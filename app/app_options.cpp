/*
 * Turns the command line into AppOptions, or into an exit code when there is nothing to run. CLI11
 * splits the arguments and writes flags, paths and the advert mode straight into the options,
 * while the numbers stay text until readNumbers checks them. Rules that span several options come
 * last, since they need the finished values. A refusal is explained on `err` and gives exit code
 * 2; help and version give 0.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "app/number_text.h"

namespace app {
namespace {

// The frame lengths a script may ask for, in milliseconds.
constexpr double kShortestFrameMs = 0.1;
constexpr double kLongestFrameMs = 1000.0;
// The longest wait before the window's timed screenshot: a day.
constexpr double kLatestScreenshot = 86'400.0;

// A fresh seed for a session not told one: from the system's entropy, else from the clock.
// Kept below 2^53 so that it reads back exactly from the JSON of `state` in any language.
std::uint64_t freshSeed() {
  constexpr std::uint64_t kExactInJson = (std::uint64_t{1} << 53) - 1;
  std::uint64_t seed = 0;
  try {
    std::random_device entropy;
    // Each call gives 32 bits: one value is shifted into the upper half, the other fills the
    // lower, and the mask below keeps the low 53 bits. random_device may throw where it has no
    // source, hence the clock.
    seed = (std::uint64_t{entropy()} << 32) ^ entropy();
  } catch (const std::exception&) {
    seed = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
  return seed & kExactInJson;
}

// The numbers of the command line, read strictly once CLI11 has split it.
struct NumberTexts {
  std::string seed;
  std::string frameMs;
  std::string width;
  std::string height;
  std::string fps;
  std::pair<std::string, std::string> screenshot;
};

// A default as --help shows it.
template <typename Number>
std::string shownDefault(Number value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// The upper limit of 16384 keeps the cast to int in range.
int readWindowSide(const std::string& text, const char* what) {
  return static_cast<int>(readWholeNumber(text, 64, 16384, what));
}

// Fills the options from the numbers given; throws InputError for a number it refuses.
void readNumbers(const CLI::App& cli, const NumberTexts& texts, AppOptions& options) {
  // Tells an option that was typed from one left out; for the latter the text is not read and the
  // default in AppOptions stands.
  const auto given = [&cli](const char* name) { return cli.get_option(name)->count() > 0; };
  // A given seed may use all 64 bits; only a fresh one is held below 2^53.
  options.seed = given("--seed") ? readSeed(texts.seed) : freshSeed();
  if (given("--frame-ms")) {
    options.frameMs = readNumber(texts.frameMs, kShortestFrameMs, kLongestFrameMs, "--frame-ms");
  }
  if (given("--width")) {
    options.width = readWindowSide(texts.width, "--width");
  }
  if (given("--height")) {
    options.height = readWindowSide(texts.height, "--height");
  }
  if (given("--fps")) {
    options.fps = static_cast<int>(readWholeNumber(texts.fps, 1, 1000, "--fps"));
  }
  if (given("--screenshot-after")) {
    options.screenshotAfter =
        readNumber(texts.screenshot.first, 0.0, kLatestScreenshot, "--screenshot-after SECONDS");
    options.screenshotFile = texts.screenshot.second;
  }
}

}  // namespace

const char* versionString() { return SIDECUT_VERSION; }

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err) {
  // CLI11 keeps references to the members of these two and writes through them in parse, so both
  // have to stay alive until parsing is done.
  AppOptions options;
  NumberTexts numbers;
  CLI::App cli{"sidecut: an endless driving game of swipes and sliding side sections", "sidecut"};
  cli.set_version_flag("--version", std::string("sidecut ") + versionString());
  // --help shows each option's default, taken from AppOptions (the numbers are read as text,
  // so theirs are given by hand).
  cli.option_defaults()->always_capture_default();
  cli.add_flag("--headless", options.headless, "Run without a window, driven by --script");
  cli.add_option("--script", options.script, "Automation script: one command a line");
  cli.add_option("--seed", numbers.seed,
                 "Seed of the random source, 0 to 2^64-1 (reproduces a session)")
      ->type_name("N")
      ->default_str("fresh");
  cli.add_option("--prefs", options.prefs, "Preference store file (default under XDG_DATA_HOME)");
  cli.add_option("--frame-ms", numbers.frameMs,
                 "Frame length in milliseconds for scripts, 0.1 to 1000")
      ->type_name("MS")
      ->default_str(shownDefault(options.frameMs));
  const std::map<std::string, platform::AdFill> adFills = {{"fill", platform::AdFill::kFill},
                                                           {"nofill", platform::AdFill::kNoFill},
                                                           {"offline", platform::AdFill::kOffline}};
  // Names match without regard to case, so NoFill gives kNoFill, while an unknown name such as
  // none is refused during parsing.
  cli.add_option("--ads", options.ads, "Adverts: fill (default), nofill or offline (no network)")
      ->transform(CLI::CheckedTransformer(adFills, CLI::ignore_case))
      ->default_str("fill");
  cli.add_option("--width", numbers.width, "Window width in pixels, 64 to 16384")
      ->type_name("N")
      ->default_str(shownDefault(options.width));
  cli.add_option("--height", numbers.height, "Window height in pixels, 64 to 16384")
      ->type_name("N")
      ->default_str(shownDefault(options.height));
  cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
  cli.add_option("--fps", numbers.fps, "Most frames a second in the window, 1 to 1000")
      ->type_name("N")
      ->default_str(shownDefault(options.fps));
  cli.add_option("--screenshot-after", numbers.screenshot,
                 "In the window: after SECONDS of play save a PNG to FILE and quit")
      ->type_name("SECONDS FILE");
  cli.add_option("--frame-times", options.frameTimesFile,
                 "In the window: write each frame's wall time in milliseconds to FILE on exit")
      ->type_name("FILE");

  // CLI11's vector overload of parse takes the arguments last first and without the program name.
  // Once reversed, that name is at the end; the empty test is needed because pop_back on an empty
  // vector is undefined.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  if (!reversed.empty()) {
    reversed.pop_back();  // the program name
  }
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // exit prints help or version to `out` and errors to `err`. It returns 0 for the first two,
    // and CLI11's various error codes are folded into 2.
    const int code = cli.exit(e, out, err);
    return ParsedCommandLine{std::nullopt, code == 0 ? 0 : 2};
  }
  try {
    readNumbers(cli, numbers, options);
  } catch (const InputError& e) {
    err << "sidecut: " << e.what() << '\n';
    return ParsedCommandLine{std::nullopt, 2};
  }
  if (options.headless && options.script.empty()) {
    err << "sidecut: --headless needs --script FILE\n";
    return ParsedCommandLine{std::nullopt, 2};
  }
  // Tests whether the optional holds a value, not whether that value is nonzero, so a wait of 0
  // seconds goes through these checks too.
  if (options.screenshotAfter) {
    if (options.headless) {
      err << "sidecut: --screenshot-after needs the window (drop --headless)\n";
      return ParsedCommandLine{std::nullopt, 2};
    }
    if (options.screenshotFile.empty()) {
      err << "sidecut: --screenshot-after needs SECONDS and a FILE\n";
      return ParsedCommandLine{std::nullopt, 2};
    }
  }
  if (options.headless && !options.frameTimesFile.empty()) {
    err << "sidecut: --frame-times needs the window (drop --headless)\n";
    return ParsedCommandLine{std::nullopt, 2};
  }
  return ParsedCommandLine{options, 0};
}

}  // namespace app
