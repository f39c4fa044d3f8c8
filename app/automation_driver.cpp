/*
 * Plays a text script against the engine, one command a line, and prints query results as JSON
 * lines. The run loop splits a line into words, finds the first in a map of commands and passes it
 * the rest; built-in commands and those added from outside share that map. State fields and hash
 * parts are stored callbacks, so their values are read when `state` or `hash` asks. Bad input
 * travels as an InputError up to the loop, which reports the line number and ends the run with 2.
 */
#include "app/automation_driver.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/compat/charconv.h"
#include "platform/state_hash.h"

namespace app {
namespace {

// Words are split at runs of whitespace and there is no quoting, so an argument cannot hold a
// space: `setpref k string a b` yields four arguments and fails the count of three.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream stream(line);
  std::string word;
  while (stream >> word) {
    words.push_back(word);
  }
  return words;
}

// Whether JSON can carry `text` as it is (the store and a script may hold any bytes).
bool isUtf8(const std::string& text) {
  try {
    // The default dump() is strict and throws on a byte sequence that is not UTF-8; the text it
    // builds is not needed.
    static_cast<void>(nlohmann::json(text).dump());
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

void expectUtf8(const std::string& text, const char* what) {
  if (!isUtf8(text)) {
    throw ScriptError(std::string(what) + " must be UTF-8 text, not " + inQuotes(text));
  }
}

}  // namespace

void expectArgs(const AutomationDriver::Arguments& args, std::size_t count, const char* usage) {
  if (args.size() != count) {
    throw ScriptError(std::string("usage: ") + usage);
  }
}

double floatForJson(float value) {
  // The shortest decimal that reads back as this float, so 0.1f prints as 0.1.
  char buffer[32];
  // The float overload matters: widened first, 0.1f would print as 0.10000000149011612.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // from_chars leaves its target alone when it fails, so the plain widening remains as the result
  // in that case.
  auto wide = static_cast<double>(value);
  std::from_chars(buffer, end, wide);
  return wide;
}

// Frame length comes in milliseconds and is kept in seconds, so 20 becomes 0.02. The engine and
// the stream are held by reference and must outlive the driver.
AutomationDriver::AutomationDriver(platform::Engine& engine, double frameMs, std::ostream& out)
    : engine_(engine), frameSeconds_(static_cast<float>(frameMs / 1000.0)), out_(out) {
  addBuiltInCommands();
}

void AutomationDriver::addCommand(const std::string& name, Command command) {
  commands_.insert_or_assign(name, std::move(command));
}

void AutomationDriver::addStateField(const std::string& name, StateField field) {
  stateFields_.insert_or_assign(name, std::move(field));
}

void AutomationDriver::addHashPart(HashPart part) { hashParts_.push_back(std::move(part)); }

void AutomationDriver::advanceFrames(long long count) {
  // Quit is tested before each tick, so a quit raised in the third of ten frames leaves the other
  // seven unplayed. A count of zero or less plays none.
  for (long long i = 0; i < count && !engine_.quitRequested(); ++i) {
    engine_.tick(frameSeconds_);
  }
}

// The ordered JSON type keeps insertion order, which puts `cmd` first, the extra fields next and
// `value` last. The line is turned into text before anything is written, so a refused answer
// leaves no partial line in the output.
void AutomationDriver::answer(const std::string& command, nlohmann::ordered_json fields,
                              nlohmann::ordered_json value) {
  nlohmann::ordered_json line;
  line["cmd"] = command;
  for (const auto& [key, field] : fields.items()) {
    line[key] = field;
  }
  line["value"] = std::move(value);
  std::string text;
  try {
    text = line.dump();
  } catch (const nlohmann::json::type_error&) {
    throw ScriptError("the answer to '" + command + "' holds text that is not UTF-8");
  }
  out_ << text << '\n';
  // Flushed per answer, so a program reading through a pipe gets it before the next command runs.
  out_.flush();
}

platform::SceneObject& AutomationDriver::objectNamed(const std::string& name) const {
  platform::SceneObject* object = engine_.findObject(name);
  if (object == nullptr) {
    throw ScriptError("no object named " + inQuotes(name));
  }
  return *object;
}

// The lambdas capture `this` and are stored in the driver itself, so the driver must stay at the
// address where it was built.
void AutomationDriver::addBuiltInCommands() {
  addCommand("frames", [this](const Arguments& args) {
    expectArgs(args, 1, "frames N");
    advanceFrames(readWholeNumber(args[0], 0, kMaxFrames, "frame count"));
  });
  addCommand("seconds", [this](const Arguments& args) {
    expectArgs(args, 1, "seconds S");
    const double seconds = readNumber(args[0], 0.0, kMaxSeconds, "seconds");
    // Rounds to the nearest whole frame: with 50 ms frames, 0.12 seconds is 2.4 frames and plays
    // 2.
    advanceFrames(std::llround(seconds / static_cast<double>(frameSeconds_)));
  });
  addCommand("pref", [this](const Arguments& args) {
    expectArgs(args, 1, "pref KEY");
    const std::string& key = args[0];
    expectUtf8(key, "a key");
    const platform::PreferenceStore& prefs = engine_.prefs();
    using Type = platform::PreferenceStore::Type;
    const std::optional<Type> type = prefs.typeOf(key);
    // An absent key is an answer with null type and value, not an error, so a script can test for
    // it and go on.
    if (!type) {
      answer("pref", {{"key", key}, {"type", nullptr}}, nullptr);
      return;
    }
    switch (*type) {
      case Type::kInt:
        answer("pref", {{"key", key}, {"type", "int"}}, prefs.getInt(key));
        break;
      case Type::kFloat:
        answer("pref", {{"key", key}, {"type", "float"}}, floatForJson(prefs.getFloat(key)));
        break;
      case Type::kString: {
        const std::string value = prefs.getString(key);
        // Tested here, ahead of the same refusal in answer(), so that the message can name the
        // key.
        if (!isUtf8(value)) {
          throw ScriptError("the saved value of " + inQuotes(key) + " is not UTF-8 text");
        }
        answer("pref", {{"key", key}, {"type", "string"}}, value);
        break;
      }
    }
  });
  addCommand("setpref", [this](const Arguments& args) {
    expectArgs(args, 3, "setpref KEY int|float|string VALUE");
    const std::string& key = args[0];
    const std::string& type = args[1];
    expectUtf8(key, "a key");
    platform::PreferenceStore& prefs = engine_.prefs();
    if (type == "int") {
      // The bounds passed to the reader are those of int, so the narrowing cast cannot change the
      // value.
      prefs.setInt(
          key, static_cast<int>(readWholeNumber(args[2], std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max(), "an int value")));
    } else if (type == "float") {
      prefs.setFloat(key, readFloat(args[2], "a float value"));
    } else if (type == "string") {
      expectUtf8(args[2], "a string value");
      prefs.setString(key, args[2]);
    } else {
      throw ScriptError("type must be int, float or string, not " + inQuotes(type));
    }
  });
  addCommand("active", [this](const Arguments& args) {
    expectArgs(args, 1, "active NAME");
    answer("active", {{"name", args[0]}}, objectNamed(args[0]).activeInHierarchy());
  });
  addCommand("state", [this](const Arguments& args) {
    expectArgs(args, 0, "state");
    nlohmann::ordered_json figures;
    figures["scene"] = engine_.sceneName();
    figures["seed"] = engine_.random().lastSeed();
    figures["frame"] = engine_.time().frameCount();
    figures["time"] = engine_.time().time();
    figures["timeScale"] = engine_.time().timeScale();
    // Fields follow the fixed figures in name order, as the map keeps them. One registered as
    // `scene` or another fixed name would replace that figure.
    for (const auto& [name, field] : stateFields_) {
      figures[name] = field();
    }
    answer("state", nlohmann::ordered_json::object(), figures);
  });
  addCommand("hash", [this](const Arguments& args) {
    expectArgs(args, 0, "hash");
    platform::StateHash hash;
    platform::hashEngineState(engine_, hash);
    // Names go in along with values, so two fields that trade values still change the hash. The
    // map's name order makes the result independent of the order of registration, unlike the parts
    // below.
    for (const auto& [name, field] : stateFields_) {
      hash.addText(name);
      // The shortest round-trip form of every number, so the text holds every bit.
      hash.addText(field().dump());
    }
    for (const HashPart& part : hashParts_) {
      part(hash);
    }
    answer("hash", nlohmann::ordered_json::object(), hash.hex());
  });
}

int AutomationDriver::run(std::istream& script, std::ostream& err) {
  std::string line;
  int lineNumber = 0;
  while (std::getline(script, line)) {
    // Counted before blank lines and remarks are skipped, so the number in a message matches the
    // script as an editor shows it.
    ++lineNumber;
    const std::vector<std::string> words = splitWords(line);
    if (words.empty() || words.front().starts_with('#')) {
      continue;
    }
    const auto command = commands_.find(words.front());
    try {
      // Thrown inside the try block so that an unknown command is reported the same way as one
      // that fails.
      if (command == commands_.end()) {
        throw ScriptError("unknown command " + inQuotes(words.front()));
      }
      command->second(Arguments(words.begin() + 1, words.end()));
    } catch (const InputError& e) {
      err << "sidecut: script line " << lineNumber << ": " << e.what() << '\n';
      return 2;
    }
    // A quit during a command ends the script early and counts as success; the remaining lines are
    // not read.
    if (engine_.quitRequested()) {
      return 0;
    }
  }
  // getline stops at the end of the script and on a read error alike; bad() tells the error apart.
  if (script.bad()) {
    err << "sidecut: the script could not be read after line " << lineNumber << '\n';
    return 2;
  }
  return 0;
}

}  // namespace app
