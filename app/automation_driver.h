#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace app {

// A script line that cannot be carried out; the driver stops with its message.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Plays an automation script: one command a line, blank lines and lines starting with '#'
// ignored. Each query prints one JSON object a line to `out`.
class AutomationDriver {
 public:
  using Arguments = std::vector<std::string>;
  using Command = std::function<void(const Arguments& args)>;
  using StateField = std::function<nlohmann::ordered_json()>;

  AutomationDriver(platform::Engine& engine, double frameMs, std::ostream& out);

  // Adds (or replaces) a command; `args` excludes the command word.
  void addCommand(const std::string& name, Command command);
  // Adds a named figure to the `state` answer.
  void addStateField(const std::string& name, StateField field);

  // Runs the script; returns 0, or 2 after writing "script line N: ..." to `err`.
  int run(std::istream& script, std::ostream& err);

  // Advances `count` frames of the configured length.
  void advanceFrames(long long count);
  // Prints one answer line: {"cmd":..., <extra fields>, "value":...}.
  void answer(const std::string& command, nlohmann::ordered_json fields,
              nlohmann::ordered_json value);
  // The object named `name`, active or not; a ScriptError when there is none.
  platform::SceneObject& objectNamed(const std::string& name) const;

  [[nodiscard]] platform::Engine& engine() const { return engine_; }
  [[nodiscard]] float frameSeconds() const { return frameSeconds_; }

 private:
  void addBuiltInCommands();

  platform::Engine& engine_;
  float frameSeconds_;
  std::ostream& out_;
  std::map<std::string, Command> commands_;
  std::map<std::string, StateField> stateFields_;
};

// Reads a whole number or a number of the given kind from a script argument.
long long parseInteger(const std::string& text, const char* what);
double parseNumber(const std::string& text, const char* what);
// A 32-bit float as the double whose shortest decimal form is the float's (0.1f -> 0.1).
double floatForJson(float value);

}  // namespace app
