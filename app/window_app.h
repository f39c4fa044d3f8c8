#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/gamepad_connections.h"
#include "platform/engine.h"
#include "render/png_file.h"
#include "render/renderer.h"

namespace platform {
class Input;
}  // namespace platform

namespace app {

// The window could not be opened (no display, no OpenGL ES 3.0).
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowSettings {
  // Size in window units (pixels on an ordinary display); portrait like a phone.
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  // Most frames a second while playing in real time.
  int fps = 60;
  std::string title = "sidecut";
};

// A desktop window with an OpenGL ES 3.0 context that shows an engine's game and feeds it the
// player's mouse, touch and keys. It adds a service to the engine that draws and shows each
// frame when the frame ends, so frames run by anyone (run(), runFrames(), a script's driver)
// are all seen.
//
// Two paces:
//  - run(): real time. Each frame lasts what it really took (vsync and the fps cap pace it),
//    the player's input goes to the Input service, and losing focus or being minimised pauses
//    the game (Engine::setFocus(false); no frames) until the window comes back.
//  - any other tick (runFrames(), a script): the caller's frame length, deterministic. Window
//    events are still handled at each frame's end (closing quits, resizing resizes, F12 saves a
//    screenshot) but the player's input and focus changes are ignored, so a script plays the
//    same however the window is handled.
class WindowApp {
 public:
  // Opens the window for `engine` once its services are added (addServices()), and sets the
  // Input service's screen to the window's pixels; the scene may be opened before or after.
  // Throws WindowError when no window or context can be had.
  WindowApp(platform::Engine& engine, WindowSettings settings);
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // Plays in real time until the engine is asked to quit (the window's close button too).
  void run();
  // run() a frame at a time, for a caller whose loop is not its own (a browser's frames):
  // startRealTime() once, then playRealTimeFrame() each frame until it returns false (asked to
  // quit), then stopRealTime(). With `mayWait` a paused window sleeps until an event comes and
  // a short frame waits for the rest of its time (the --fps cap); without, the caller paces.
  void startRealTime();
  bool playRealTimeFrame(bool mayWait);
  void stopRealTime();
  // Plays `count` frames of `seconds` each, each drawn and shown; stops early on quit.
  void runFrames(long long count, float seconds);

  // The current frame as the player sees it, rows from the top (drawn afresh off screen).
  render::RgbaImage capture();
  // Saves capture() as a PNG at `file`; false with the reason in `error`.
  bool saveScreenshot(const std::filesystem::path& file, std::string& error);
  // After `seconds` of play (the engine's real time), saves a screenshot to `file` and asks the
  // engine to quit; screenshotFailed() tells whether the save went wrong.
  void screenshotAfter(double seconds, std::filesystem::path file);
  [[nodiscard]] bool screenshotFailed() const { return screenshotFailed_; }

  // From now on notes the wall time of each frame shown: from the end of the frame before (or
  // from this call, for the first) to the end of its own, in milliseconds.
  void recordFrameTimes();
  [[nodiscard]] const std::vector<double>& frameTimes() const { return frameTimes_; }

  // The drawable size in pixels (the Input service's screen).
  [[nodiscard]] glm::ivec2 pixelSize() const;
  [[nodiscard]] const render::Renderer& renderer() const { return *renderer_; }

 private:
  class Presenter;

  // Starts SDL's video, the window and its context; the reason when one cannot be had.
  std::string openWindow();
  void closeWindow();
  void frameEnd();
  void present();
  void handleEvents(bool waitForOne);
  void handle(const SDL_Event& event);
  void updateScreen();
  void updatePause();
  void saveTimedScreenshot();

  platform::Engine& engine_;
  platform::Input* input_ = nullptr;
  WindowSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
  std::unique_ptr<GamepadConnections> gamepads_;
  std::unique_ptr<render::Renderer> renderer_;
  Presenter* presenter_ = nullptr;

  bool realTime_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool paused_ = false;
  double frameSeconds_ = 0.0;  // the length of the frame before, in real time
  Uint64 frameStart_ = 0;
  std::optional<double> screenshotAt_;
  std::filesystem::path screenshotFile_;
  bool screenshotFailed_ = false;
  bool recordingFrameTimes_ = false;
  std::chrono::steady_clock::time_point lastFrameEnd_;
  std::vector<double> frameTimes_;
};

// Where F12 saves screenshots: $XDG_DATA_HOME/sidecut/screenshots, else
// ~/.local/share/sidecut/screenshots.
std::filesystem::path screenshotFolder();

// Writes `milliseconds` to `file`, one value a line; false with the reason in `error`.
bool writeFrameTimes(const std::filesystem::path& file, const std::vector<double>& milliseconds,
                     std::string& error);

// Plays the game in a window: in real time, or driven by the options' script; returns the
// exit code (1 when the window cannot open, a timed screenshot fails or the frame times cannot
// be written, 2 for script errors).
int runWindow(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
