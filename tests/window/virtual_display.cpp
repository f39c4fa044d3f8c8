#include "tests/window/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <vector>

extern char** environ;  // NOLINT: POSIX

namespace {

// How long Xvfb may take to start before the tests give up on it, in milliseconds.
constexpr int kStartTimeoutMs = 15000;

bool onPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

VirtualDisplay& VirtualDisplay::get() {
  static VirtualDisplay display;
  return display;
}

VirtualDisplay::VirtualDisplay() {
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') {
    ready_ = true;
    return;
  }
  if (!onPath("Xvfb")) {
    missing_ = true;
    problem_ = "no display: DISPLAY is unset and Xvfb is not installed (apt-get install xvfb)";
    return;
  }

  // Xvfb picks a free display number itself and writes it to the pipe once it accepts
  // clients, so parallel test processes never race for one.
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    problem_ = "cannot make a pipe for Xvfb";
    return;
  }
  ::fcntl(ends[1], F_SETFD, 0);  // the server inherits the writing end
  const std::string fd = std::to_string(ends[1]);
  std::vector<std::string> words{"Xvfb", "-displayfd",   fd,          "-screen",
                                 "0",    "1080x1920x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (spawned != 0) {
    ::close(ends[0]);
    problem_ = "Xvfb would not start";
    return;
  }
  serverPid_ = pid;

  std::string number;
  pollfd waiting{ends[0], POLLIN, 0};
  while (number.empty() || number.back() != '\n') {
    if (::poll(&waiting, 1, kStartTimeoutMs) <= 0) {
      break;
    }
    char buffer[16];
    const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
    if (got <= 0) {
      break;
    }
    number.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(ends[0]);
  if (number.empty() || number.back() != '\n') {
    problem_ = "Xvfb did not come up";
    return;
  }
  number.pop_back();
  ::setenv("DISPLAY", (":" + number).c_str(), 1);
  // The private display has no D-Bus session; saying so stops D-Bus from trying to start one
  // for it (through X11) when SDL connects.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  ready_ = true;
}

VirtualDisplay::~VirtualDisplay() {
  if (serverPid_ > 0) {
    ::kill(serverPid_, SIGTERM);
    int status = 0;
    ::waitpid(serverPid_, &status, 0);
  }
}
