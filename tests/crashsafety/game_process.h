#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace crashsafety {

// How one launch of the game ended and what it printed.
struct Outcome {
  bool killed = false;  // Ended by our SIGKILL rather than by exiting.
  int code = -1;        // Exit code when it exited.
  std::vector<nlohmann::json> answers;
  std::string errors;  // Everything on standard error.
};

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A launch of the headless game on `script` with the store at `prefs`, its output kept in `dir`,
// running while the test goes on. `binary` defaults to $SIDECUT_BINARY; `environment` entries
// (NAME=value) are added to the test's own.
class GameProcess {
 public:
  GameProcess(const std::filesystem::path& dir, const std::string& script,
              const std::filesystem::path& prefs, int seed = 1, const char* binary = nullptr,
              const std::vector<std::string>& environment = {})
      : outFile_(dir / "stdout.txt"), errFile_(dir / "stderr.txt") {
    if (binary == nullptr) {
      binary = std::getenv("SIDECUT_BINARY");
    }
    if (binary == nullptr) {
      ADD_FAILURE() << "SIDECUT_BINARY must name the game executable (ctest sets it)";
      return;
    }
    const std::filesystem::path scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {
        binary, "--headless", "--script", scriptFile, "--prefs",
        prefs,  "--ads",      "nofill",   "--seed",   std::to_string(seed)};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      env.emplace_back(*entry);
    }
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& entry : env) {
      envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid_, binary, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << binary << ": " << std::strerror(spawned);
      pid_ = -1;
    }
  }
  ~GameProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Waits until the game has printed `count` answers; false if it ends or takes a minute first.
  bool waitForAnswers(std::size_t count) {
    for (int i = 0; i < 6000 && pid_ > 0; ++i) {
      const std::string out = readFile(outFile_);
      if (static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')) >= count) {
        return true;
      }
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Sends `signal` to the game (until it is waited for, its pid cannot name another process).
  void signal(int signal) const {
    if (pid_ > 0) {
      ::kill(pid_, signal);
    }
  }
  // Waits for the game to end and reads what it printed.
  Outcome finish() {
    Outcome outcome;
    if (pid_ <= 0) {
      return outcome;
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.errors = readFile(errFile_);
    if (!outcome.killed) {
      std::istringstream lines(readFile(outFile_));
      for (std::string line; std::getline(lines, line);) {
        outcome.answers.push_back(nlohmann::json::parse(line));
      }
    }
    return outcome;
  }

 private:
  std::filesystem::path outFile_;
  std::filesystem::path errFile_;
  pid_t pid_ = -1;
};

// Runs the headless game to its end (see GameProcess). With `killAfter`, the process is sent
// SIGKILL once that much real time has passed.
inline Outcome runGame(const std::filesystem::path& dir, const std::string& script,
                       const std::filesystem::path& prefs,
                       std::optional<std::chrono::milliseconds> killAfter = std::nullopt,
                       int seed = 1, const char* binary = nullptr,
                       const std::vector<std::string>& environment = {}) {
  GameProcess game(dir, script, prefs, seed, binary, environment);
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);
    game.signal(SIGKILL);
  }
  return game.finish();
}

// A scratch folder under the temporary directory, removed afterwards.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("sidecut-crashsafety-" + std::to_string(::getpid()) + "-" + name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_ / "store", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace crashsafety
