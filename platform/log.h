#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The game's log: each line goes to standard error and is kept so tests can read it.
class Log {
 public:
  // Writes one line (no trailing newline needed).
  void write(std::string_view line);
  // Every line written so far, oldest first.
  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
  // Silences standard error (lines are still kept); headless tests use it.
  void setEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<std::string> lines_;
  bool echo_ = true;
};

}  // namespace platform
