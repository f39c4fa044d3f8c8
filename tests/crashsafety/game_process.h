#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

extern char** environ;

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

// Runs the headless game on `script` with the store at `prefs`, its output kept in `dir`. With
// `killAfter`, the process is sent SIGKILL once that much real time has passed.
inline Outcome runGame(const std::filesystem::path& dir, const std::string& script,
                       const std::filesystem::path& prefs,
                       std::optional<std::chrono::milliseconds> killAfter = std::nullopt,
                       int seed = 1) {
  Outcome outcome;
  const char* binary = std::getenv("SIDECUT_BINARY");
  if (binary == nullptr) {
    ADD_FAILURE() << "SIDECUT_BINARY must name the game executable (ctest sets it)";
    return outcome;
  }
  const std::filesystem::path scriptFile = dir / "script.txt";
  const std::filesystem::path outFile = dir / "stdout.txt";
  const std::filesystem::path errFile = dir / "stderr.txt";
  std::ofstream(scriptFile) << script;

  std::vector<std::string> args = {
      binary, "--headless", "--script", scriptFile, "--prefs",
      prefs,  "--ads",      "nofill",   "--seed",   std::to_string(seed)};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, binary, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << binary << ": " << std::strerror(spawned);
    return outcome;
  }
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);
    // Until it is waited for, an exited child stays a zombie, so the pid cannot name another.
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.errors = readFile(errFile);
  if (!outcome.killed) {
    std::istringstream lines(readFile(outFile));
    for (std::string line; std::getline(lines, line);) {
      outcome.answers.push_back(nlohmann::json::parse(line));
    }
  }
  return outcome;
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
