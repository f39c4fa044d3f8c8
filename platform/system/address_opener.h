#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether `url` is a plain http:// or https:// address: a host of letters, digits, dots and
// dashes, an optional port, then printable ASCII without spaces.
[[nodiscard]] bool isOpenableAddress(std::string_view url);

// Child processes started without a shell and collected without blocking, so that none is
// left a zombie.
class ChildProcesses {
 public:
  ChildProcesses() = default;
  ~ChildProcesses();
  ChildProcesses(const ChildProcesses&) = delete;
  ChildProcesses& operator=(const ChildProcesses&) = delete;

  // Starts argv[0], found on PATH, with standard input and output on /dev/null; returns its
  // process id, or -1 (errno set) when it could not start.
  pid_t spawn(const std::vector<std::string>& argv);
  // Collects every child that has exited; never waits.
  void reap();
  // Children started and not yet collected.
  [[nodiscard]] std::size_t running() const { return children_.size(); }

 private:
  std::vector<pid_t> children_;
};

}  // namespace platform
