#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace platform {

// The game's log: each line goes to standard error, and the latest lines are kept so tests
// can read them (a long session keeps a bounded tail, not every line it ever wrote).
class Log {
 public:
  // How many of the latest lines are kept.
  static constexpr std::size_t kKeptLines = 512;

  // Writes one line. It always ends with exactly one newline; a line break inside it becomes a
  // space, so one call is one line.
  void write(std::string_view line);
  // The latest lines (at most kKeptLines), oldest first, without their newline.
  [[nodiscard]] const std::deque<std::string>& lines() const { return lines_; }
  // Where lines are echoed: standard error by default; nullptr echoes nowhere (lines are still
  // kept), as headless tests want.
  void setEcho(std::FILE* stream) { echo_ = stream; }

 private:
  std::deque<std::string> lines_;
  std::FILE* echo_ = stderr;
};

}  // namespace platform
