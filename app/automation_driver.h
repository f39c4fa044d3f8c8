#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// The answers are JSON values; only the driver's own sources and the callers that build answers
// need the whole library, so this header names the type alone.
#include <nlohmann/json_fwd.hpp>

#include "app/number_text.h"
#include "platform/engine.h"

namespace app {

// A script line that cannot be carried out; the driver stops with its message (as it does for
// any InputError, such as a number out of its range).
class ScriptError : public InputError {
 public:
  using InputError::InputError;
};

// The most frames one command may advance, and the most seconds `seconds` may ask for.
inline constexpr std::int64_t kMaxFrames = 100'000'000;
inline constexpr double kMaxSeconds = 1'000'000.0;

// Plays an automation script: one command a line, blank lines and lines starting with '#'
// ignored. Each query prints one JSON object a line to `out`.
class AutomationDriver {
 public:
  using Arguments = std::vector<std::string>;
  using Command = std::function<void(const Arguments& args)>;
  using StateField = std::function<nlohmann::ordered_json()>;
  using HashPart = std::function<void(platform::StateHash& hash)>;

  AutomationDriver(platform::Engine& engine, double frameMs, std::ostream& out);

  // Adds (or replaces) a command; `args` excludes the command word.
  void addCommand(const std::string& name, Command command);
  // Adds a named figure to the `state` answer.
  void addStateField(const std::string& name, StateField field);
  // Adds values to the `hash` answer beyond the engine's objects and saved values and the
  // `state` figures (which it always covers); parts are fed in the order they were added.
  void addHashPart(HashPart part);

  // Runs the script; returns 0, or 2 after writing "script line N: ..." to `err` (also when the
  // script cannot be read part way).
  int run(std::istream& script, std::ostream& err);

  // Advances `count` frames of the configured length.
  void advanceFrames(long long count);
  // Prints one answer line: {"cmd":..., <extra fields>, "value":...}. Text in it must be UTF-8;
  // an answer that is not is refused with a ScriptError.
  void answer(const std::string& command, nlohmann::ordered_json fields,
              nlohmann::ordered_json value);
  // The object named `name`, active or not; a ScriptError when there is none.
  [[nodiscard]] platform::SceneObject& objectNamed(const std::string& name) const;

  [[nodiscard]] platform::Engine& engine() const { return engine_; }
  [[nodiscard]] float frameSeconds() const { return frameSeconds_; }

 private:
  void addBuiltInCommands();

  platform::Engine& engine_;
  float frameSeconds_;
  std::ostream& out_;
  std::map<std::string, Command> commands_;
  std::map<std::string, StateField> stateFields_;
  std::vector<HashPart> hashParts_;
};

// A ScriptError "usage: <usage>" unless a command got exactly `count` arguments.
void expectArgs(const AutomationDriver::Arguments& args, std::size_t count, const char* usage);

// A 32-bit float as the double whose shortest decimal form is the float's (0.1f -> 0.1).
double floatForJson(float value);

}  // namespace app
