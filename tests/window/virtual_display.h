#pragma once

#include <string>

// A display for window tests: the one DISPLAY names, or else a private Xvfb server started for
// this test process (software OpenGL through Mesa, no D-Bus session) and stopped when the
// process ends. Also sets LIBGL_ALWAYS_SOFTWARE=1 and SDL_AUDIODRIVER=dummy for the process and
// its children.
class VirtualDisplay {
 public:
  // The process's display, started on first use.
  static VirtualDisplay& get();

  // True when windows can open; otherwise problem() says why.
  [[nodiscard]] bool ready() const { return ready_; }
  // True when there is no display because Xvfb is not installed (tests skip then; any other
  // problem fails them).
  [[nodiscard]] bool missing() const { return missing_; }
  [[nodiscard]] const std::string& problem() const { return problem_; }

  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

 private:
  VirtualDisplay();

  bool ready_ = false;
  bool missing_ = false;
  std::string problem_;
  int serverPid_ = -1;
};

// Skips the current test when Xvfb is missing, fails it when the display will not start.
#define REQUIRE_DISPLAY()                                  \
  do {                                                     \
    const VirtualDisplay& display = VirtualDisplay::get(); \
    if (display.missing()) {                               \
      GTEST_SKIP() << display.problem();                   \
    }                                                      \
    if (!display.ready()) {                                \
      FAIL() << display.problem();                         \
    }                                                      \
  } while (false)
