#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// Plays a script through the real game executable, headless, with its own store file.
class ScriptRunner {
 public:
  struct Result {
    int code = -1;
    std::vector<nlohmann::json> answers;
  };

  explicit ScriptRunner(const std::string& name)
      // The process id keeps two build folders' runs of the same test apart.
      : dir_(std::filesystem::temp_directory_path() /
             ("sidecut-e2e-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~ScriptRunner() { std::filesystem::remove_all(dir_); }
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs `script` (one command a line); the store persists between runs of one runner. The
  // game plays seed 1 unless `extraArgs` gives a seed, so the road a test expects is the same
  // on every run.
  [[nodiscard]] Result run(const std::string& script, const std::string& extraArgs = "") const {
    const char* binary = std::getenv("SIDECUT_BINARY");
    if (binary == nullptr) {
      ADD_FAILURE() << "SIDECUT_BINARY must name the game executable (ctest sets it)";
      return {};
    }
    const std::filesystem::path file = dir_ / "script.txt";
    std::ofstream(file) << script;
    const std::string command =
        std::string(binary) + " --headless --script " + file.string() + " --prefs " +
        (dir_ / "prefs.sqlite").string() +
        (extraArgs.find("--seed") == std::string::npos ? " --seed 1 " : " ") + extraArgs + " 2>" +
        (dir_ / "stderr.txt").string();
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
      out += buffer;
    }
    const int status = pclose(pipe);
    Result result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      result.answers.push_back(nlohmann::json::parse(line));
    }
    return result;
  }

  // What the last run wrote to standard error.
  [[nodiscard]] std::string errors() const {
    std::ifstream in(dir_ / "stderr.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace testing_support
