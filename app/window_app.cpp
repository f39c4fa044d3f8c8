/*
 * Opens an SDL window with an OpenGL ES 3 context, shows an engine's frames in it and passes the
 * player's events to the game. Whoever ticks the engine, the Presenter service leads back to
 * WindowApp::frameEnd(), which draws and swaps the frame. The flag realTime_ decides where events
 * are handled: before the tick in playRealTimeFrame(), otherwise at the frame's end. It also
 * decides whether input and pausing reach the game at all. runWindow() puts the parts together in
 * order: script file, engine, services, window, first scene, play, results, shutdown.
 */
#include "app/window_app.h"

#include <GLES3/gl3.h>

#if defined(__SANITIZE_ADDRESS__)
#define SIDECUT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// __has_feature is tested in an #if of its own, because a preprocessor that lacks it could not
// parse the call even after a false `defined(...) &&`.
#define SIDECUT_LEAK_CHECKED 1
#endif
#endif
#if SIDECUT_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <istream>
#include <optional>
#include <string_view>
#include <utility>

#include "app/automation_driver.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/input_commands.h"
#include "app/script_file.h"
#include "app/window_commands.h"
#include "app/window_events.h"
#include "platform/input/input.h"
#include "platform/system/system_services.h"
#include "render/font_files.h"
#include "render/gl_program.h"
#include "scenes/scene_list.h"

namespace app {

// The engine service through which the window draws and shows every frame as it ends.
class WindowApp::Presenter : public platform::Subsystem {
 public:
  explicit Presenter(WindowApp& app) : app_(&app) {}
  // The window is gone: frames are no longer shown.
  void detach() { app_ = nullptr; }
  void frameEnd() override {
    if (app_ != nullptr) {
      app_->frameEnd();
    }
  }

 private:
  WindowApp* app_;
};

namespace {

// SDL and the GL driver keep a few small allocations for the rest of the process when a
// window and its context open (the GLX set-up, the driver's draw pipeline made at a context's
// first draw). They are not the game's to free, so sanitizer builds tell the leak
// checker to ignore what is allocated while this is alive.
class ForeignSetUp {
 public:
  ForeignSetUp() { leakCheck(false); }
  ~ForeignSetUp() { leakCheck(true); }
  // A copy would switch the leak checker on once more than it was switched off, so each object
  // stands for exactly one pair of calls.
  ForeignSetUp(const ForeignSetUp&) = delete;
  ForeignSetUp& operator=(const ForeignSetUp&) = delete;

 private:
  static void leakCheck([[maybe_unused]] bool on) {
#if SIDECUT_LEAK_CHECKED
    if (on) {
      __lsan_enable();
    } else {
      __lsan_disable();
    }
#endif
  }
};

// Draws one triangle with a trivial program, so the driver builds its draw pipeline now
// rather than in the game's first frame.
void warmUpDriver() {
  // All three vertices land on one point, so the triangle covers no pixels; the draw call alone
  // makes the driver do its set-up.
  static constexpr const char* kVertex =
      "#version 300 es\nvoid main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
  static constexpr const char* kFragment =
      "#version 300 es\nprecision mediump float;\nout vec4 colour;\n"
      "void main() { colour = vec4(0.0); }\n";
  const render::GlProgram program(kVertex, kFragment);
  glUseProgram(program.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Waits until the driver has really carried out the draw, so that its cost is paid here and not
  // put off to a later frame.
  glFinish();
  glUseProgram(0);
}

// How long a paused window sleeps waiting for an event, in milliseconds.
constexpr int kPausedWaitMs = 250;

// glGetString() gives null on an error, and a std::string must not be built from null; the empty
// text also fails openWindow()'s version check.
std::string glString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text != nullptr ? text : "";
}

// A file name from the local date and time, e.g. sidecut-2024-05-01_18-30-12.345.png.
std::string timestampedName() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder is the part below a second, taken from the same clock reading as the seconds:
  // 1714588212345 ms gives 345, and a remainder of 7 is printed as .007.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  char name[64];
  std::snprintf(name, sizeof name, "sidecut-%s.%03lld.png", stamp, static_cast<long long>(millis));
  return name;
}

}  // namespace

// Only works out the path and creates nothing. An empty XDG_DATA_HOME counts as unset, and without
// HOME the folder is relative to the working directory: ./.local/share/sidecut/screenshots.
std::filesystem::path screenshotFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && *dataHome != '\0') {
    return std::filesystem::path(dataHome) / "sidecut" / "screenshots";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "sidecut" /
         "screenshots";
}

WindowApp::WindowApp(platform::Engine& engine, WindowSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
  std::string failure = openWindow();
  if (failure.empty()) {
    try {
      renderer_ = std::make_unique<render::Renderer>(
          render::findDejaVuSans(), [this](std::string_view line) { engine_.log().write(line); });
    } catch (const std::exception& e) {
      failure = std::string("renderer: ") + e.what();
    }
  }
  // A constructor that throws never gets its destructor run, so whatever openWindow() managed to
  // open must be closed here. A renderer that cannot be built takes the same way out.
  if (!failure.empty()) {
    closeWindow();
    throw WindowError(failure);
  }

  // Null when the engine has no Input service; the methods that use input_ check for that.
  input_ = engine_.subsystem<platform::Input>();
  gamepads_ = std::make_unique<GamepadConnections>();
  updateScreen();
  const glm::ivec2 size = pixelSize();
  const char* driver = SDL_GetCurrentVideoDriver();
  engine_.log().write("window: " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                      " pixels on " + (driver != nullptr ? driver : "?") + ", " +
                      glString(GL_VERSION) + " on " + glString(GL_RENDERER));
  if (auto* system = engine_.subsystem<platform::SystemServices>()) {
    system->setSleepTimeoutHandler([](int seconds) {
      // A negative timeout keeps the screen awake; zero or more gives the decision back to the
      // system, whatever the number.
      if (seconds < 0) {
        SDL_DisableScreenSaver();
      } else {
        SDL_EnableScreenSaver();
      }
    });
  }
  // Added after the last step that reports a failure, so a window that could not open leaves no
  // service behind that points at it.
  presenter_ = &engine_.addSubsystem<Presenter>(*this);
}

WindowApp::~WindowApp() {
  // The presenter stays with the engine after the window has gone, so it is cut off before the
  // renderer and context are destroyed. The sleep handler goes too, as it calls into the video
  // system that closeWindow() shuts down.
  presenter_->detach();
  if (auto* system = engine_.subsystem<platform::SystemServices>()) {
    system->setSleepTimeoutHandler(nullptr);
  }
  closeWindow();
}

// Stops at the first failure and leaves what is already open in the members. The caller must then
// call closeWindow(), which releases just those parts.
std::string WindowApp::openWindow() {
  const ForeignSetUp foreign;
  // Touches reach the game as fingers only; the Input service drives the mouse from them.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return std::string("no video: ") + SDL_GetError();
  }
  videoStarted_ = true;
  // Without a display SDL falls back to drawing off screen; a player would see nothing, so
  // that takes asking for it (SDL_VIDEODRIVER=offscreen).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && std::string_view(driver) == "offscreen" &&
      (asked == nullptr || std::string_view(asked) != "offscreen")) {
    return "no display (set DISPLAY, or SDL_VIDEODRIVER=offscreen to draw unseen)";
  }
  // SDL picks the window's pixel format from these attributes, so they must be set before
  // SDL_CreateWindow().
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // With high-DPI allowed, the drawable may have more pixels than the window has units: 540 x 960
  // units at a scale of 2 are 1080 x 1920 pixels. That is why pixelSize() asks for the drawable's
  // size.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, settings_.width, settings_.height, flags);
  if (window_ == nullptr) {
    return std::string("no window: ") + SDL_GetError();
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    return std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
  }
  // A driver may hand out another version than the one asked for: "OpenGL ES 3.2" passes, "OpenGL
  // ES 2.0" does not.
  if (!glString(GL_VERSION).starts_with("OpenGL ES 3")) {
    return "the context is " + glString(GL_VERSION) + ", not OpenGL ES 3";
  }
  // No waiting for the display until startRealTime() turns vsync on, so a script's frames run as
  // fast as they can be drawn.
  SDL_GL_SetSwapInterval(0);
  try {
    warmUpDriver();
  } catch (const std::exception& e) {
    return std::string("the driver cannot compile shaders: ") + e.what();
  }
  return {};
}

// Releases things in the reverse order of their making: the renderer while its context still
// exists, the context before its window, and the video system last. Each member is cleared once
// released, so this works on a half-opened window and a second call does nothing. SDL counts
// subsystem starts, so videoStarted_ keeps the quit matched to our own start.
void WindowApp::closeWindow() {
  gamepads_.reset();
  renderer_.reset();
  if (context_ != nullptr) {
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
  }
}

glm::ivec2 WindowApp::pixelSize() const {
  glm::ivec2 size(1);
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  // A drawable reported as 0 x 0 becomes 1 x 1, so no caller is given an empty size.
  return glm::max(size, glm::ivec2(1));
}

void WindowApp::updateScreen() {
  if (input_ != nullptr) {
    const glm::ivec2 size = pixelSize();
    input_->screen().setSize(size.x, size.y);
  }
}

void WindowApp::run() {
  startRealTime();
  while (playRealTimeFrame(true)) {
  }
  stopRealTime();
}

// realTime_ is set first because updatePause() does nothing without it. A window that lost focus
// while frames ran at another pace is therefore paused from the start.
void WindowApp::startRealTime() {
  realTime_ = true;
  if (SDL_GL_SetSwapInterval(1) != 0) {
    engine_.log().write(std::string("window: no vsync (") + SDL_GetError() + ")");
  }
  updatePause();
  // The first frame has none before it to measure, so it gets the nominal length, 1/60 s at 60
  // fps. The lower bound of 1 keeps an fps of 0 from dividing by zero.
  frameSeconds_ = 1.0 / static_cast<double>(std::max(settings_.fps, 1));
  frameStart_ = SDL_GetPerformanceCounter();
}

// Ticks the game by the measured length of the frame before, then measures this one, its drawing
// and waiting included, for the next call. Events come first, so a quit or a loss of focus takes
// effect before the game moves.
bool WindowApp::playRealTimeFrame(bool mayWait) {
  handleEvents(mayWait && paused_);
  if (engine_.quitRequested()) {
    return false;
  }
  // frameSeconds_ is left alone here, so the first tick after a pause uses the length of the last
  // frame played before it.
  if (paused_) {
    frameStart_ = SDL_GetPerformanceCounter();  // the pause is not play time
    return true;
  }
  engine_.tick(static_cast<float>(frameSeconds_));
  const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double shortest = 1.0 / static_cast<double>(std::max(settings_.fps, 1));
  // The cap: a frame that came out short waits for the rest of its time.
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / frequency;
  if (mayWait && elapsed < shortest) {
    // The delay is cut to whole milliseconds: at 60 fps a frame that took 4 ms has 12.67 ms left
    // and sleeps for 12. The time is measured again below, so the next tick gets what the sleep
    // really took.
    SDL_Delay(static_cast<Uint32>((shortest - elapsed) * 1000.0));
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  elapsed = static_cast<double>(now - frameStart_) / frequency;
  frameStart_ = now;
  frameSeconds_ = elapsed;
  // The tick itself may have asked to quit, as a timed screenshot does, and then no further frame
  // is begun.
  return !engine_.quitRequested();
}

void WindowApp::stopRealTime() {
  SDL_GL_SetSwapInterval(0);
  realTime_ = false;
}

void WindowApp::runFrames(long long count, float seconds) {
  // Quit is looked at before each frame, so a request made earlier plays none; a count of zero or
  // less plays none either.
  for (long long i = 0; i < count && !engine_.quitRequested(); ++i) {
    engine_.tick(seconds);
  }
}

void WindowApp::handleEvents(bool waitForOne) {
  SDL_Event event;
  // The wait has a limit, so a paused loop still gets to check for a quit about four times a
  // second when no event comes. The loop below then empties the queue, so a burst of events does
  // not spread over several frames.
  if (waitForOne && SDL_WaitEventTimeout(&event, kPausedWaitMs) != 0) {
    handle(event);
  }
  while (SDL_PollEvent(&event) != 0) {
    handle(event);
  }
}

// Quit and window events end here at either pace. Other events go on to the Input service, but
// only in real time and while not paused.
void WindowApp::handle(const SDL_Event& event) {
  if (gamepads_) {
    gamepads_->handle(event);  // plugged in or out; the pad's events go to Input below
  }
  switch (event.type) {
    case SDL_QUIT:
      engine_.requestQuit();
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          engine_.requestQuit();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          updateScreen();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Noted even while a script plays, though updatePause() ignores it then, so that
          // startRealTime() finds the current state.
          focused_ = false;
          updatePause();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          updatePause();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          updatePause();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          updatePause();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          if (paused_) {
            present();  // the last frame again; the game does not move
          }
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
      // Holding the key down sends repeats, which are skipped, so one press saves one picture.
      if (event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) {
        const std::filesystem::path file = screenshotFolder() / timestampedName();
        std::string error;
        engine_.log().write(saveScreenshot(file, error) ? "screenshot: saved " + file.string()
                                                        : "screenshot: " + error);
      }
      break;
    default:
      break;
  }
  if (realTime_ && !paused_ && input_ != nullptr) {
    // SDL gives mouse positions in window units while the game's screen is in pixels, so the
    // conversion needs both sizes. It may also yield nothing, and then nothing is fed.
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const glm::ivec2 pixels = pixelSize();
    const WindowGeometry geometry{{windowWidth, windowHeight}, {pixels.x, pixels.y}};
    if (std::optional<platform::InputEvent> converted = toInputEvent(event, geometry)) {
      input_->feed(std::move(*converted));
    }
  }
}

void WindowApp::updatePause() {
  if (!realTime_) {
    return;  // scripts play on whatever the window does
  }
  // Both conditions must clear before play goes on: a window that is restored but does not have
  // the focus stays paused.
  const bool pause = !focused_ || minimised_;
  // Minimising often brings a loss of focus as well; the second event changes nothing, so the
  // engine hears of each change once.
  if (pause == paused_) {
    return;
  }
  paused_ = pause;
  if (paused_) {
    if (input_ != nullptr) {
      input_->feed(platform::InputEvent::focusLost());
    }
    engine_.setFocus(false);
  } else {
    engine_.setFocus(true);
  }
}

void WindowApp::frameEnd() {
  // In real time the events were handled before the tick. At any other pace this is where the
  // queue is emptied, so the window still answers while a script runs.
  if (!realTime_) {
    handleEvents(false);
  }
  present();
  if (recordingFrameTimes_) {
    // Read after the swap, so time spent waiting for vsync counts towards the frame. A steady
    // clock does not jump when the system's time is changed.
    const auto now = std::chrono::steady_clock::now();
    frameTimes_.push_back(std::chrono::duration<double, std::milli>(now - lastFrameEnd_).count());
    lastFrameEnd_ = now;
  }
  // The clock moves in steps, so the first frame at or past the time is taken: with readings of
  // 0.5 and then 0.75, a picture due at 0.6 is saved at 0.75.
  if (screenshotAt_ && engine_.time().realtime() >= *screenshotAt_) {
    saveTimedScreenshot();
  }
}

// Draws from the engine's present state without ticking it, so an uncovered window can be
// repainted during a pause. The drawing is done anew because a swap need not keep the old back
// buffer.
void WindowApp::present() {
  const glm::ivec2 size = pixelSize();
  renderer_->render(engine_, size.x, size.y);
  SDL_GL_SwapWindow(window_);
}

render::RgbaImage WindowApp::capture() {
  const glm::ivec2 size = pixelSize();
  return renderer_->capture(engine_, size.x, size.y);
}

bool WindowApp::saveScreenshot(const std::filesystem::path& file, std::string& error) {
  return render::writePng(file, capture(), error);
}

// Only notes the request, which frameEnd() checks; a second call before the time replaces the
// first.
void WindowApp::screenshotAfter(double seconds, std::filesystem::path file) {
  screenshotAt_ = seconds;
  screenshotFile_ = std::move(file);
}

void WindowApp::recordFrameTimes() {
  // Room for minutes of frames, so noting one does not allocate while playing.
  constexpr std::size_t kReserved = 1U << 16U;
  // 65536 frames are about 18 minutes at 60 a second; beyond that the vector grows as usual.
  frameTimes_.reserve(kReserved);
  recordingFrameTimes_ = true;
  lastFrameEnd_ = std::chrono::steady_clock::now();
}

bool writeFrameTimes(const std::filesystem::path& file, const std::vector<double>& milliseconds,
                     std::string& error) {
  std::ofstream out(file);
  char line[32];
  for (const double value : milliseconds) {
    std::snprintf(line, sizeof line, "%.3f\n", value);
    out << line;
  }
  // Closing flushes the last buffered lines, so a full disk may show only now. The stream keeps
  // its failed state, so the one check below also covers a failed open or write.
  out.close();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

void WindowApp::saveTimedScreenshot() {
  // Cleared before saving, so the picture is tried once even if another frame ends before the quit
  // is acted on.
  screenshotAt_.reset();
  std::string error;
  if (saveScreenshot(screenshotFile_, error)) {
    engine_.log().write("screenshot: saved " + screenshotFile_.string());
  } else {
    screenshotFailed_ = true;
    engine_.log().write("screenshot: " + error);
  }
  // Asked for after a failed save too; runWindow() later turns screenshotFailed_ into the exit
  // code.
  engine_.requestQuit();
}

int runWindow(const AppOptions& options, std::ostream& out, std::ostream& err) {
  std::optional<ScriptFile> file;
  if (!options.script.empty()) {
    // Opened before the engine and the window, so a wrong path ends the program before either is
    // started.
    file.emplace(options.script);
    if (!file->error().empty()) {
      err << "sidecut: cannot read script " << options.script << ": " << file->error() << '\n';
      return 2;
    }
  }
  platform::Engine engine(engineConfig(options));
  if (!storeUsable(engine, err)) {
    return 1;
  }
  announceSeed(options, err);
  addServices(engine, Presentation::kWindow, options.ads);
  // Declared after the engine and so destroyed before it, as the window's destructor still calls
  // the engine.
  std::unique_ptr<WindowApp> window;
  try {
    window = std::make_unique<WindowApp>(
        engine, WindowSettings{options.width, options.height, options.fullscreen, options.fps});
  } catch (const WindowError& e) {
    err << "sidecut: cannot open the window (" << e.what()
        << "); to play without one use --headless --script FILE\n";
    engine.shutdown();
    return 1;
  }
  // Opened once the window has set the screen's size, which the scene may read as it builds.
  engine.openScene(scenes::kStartupScene);
  if (options.screenshotAfter) {
    window->screenshotAfter(*options.screenshotAfter, options.screenshotFile);
  }
  if (!options.frameTimesFile.empty()) {
    window->recordFrameTimes();
  }
  int code = 0;
  if (file) {
    // The stream reads through `file` without owning it, so `file` has to outlive the driver's
    // run.
    std::istream script(&*file);
    AutomationDriver driver(engine, options.frameMs, out);
    addInputCommands(driver);
    addGameState(driver);
    addScreenshotCommand(driver, window.get());
    code = driver.run(script, err);
  } else {
    window->run();
  }
  // A script's own failure code is kept; a lost screenshot only turns success into 1.
  if (code == 0 && window->screenshotFailed()) {
    err << "sidecut: the screenshot could not be saved\n";
    code = 1;
  }
  std::string error;
  // Written even when the script failed, so the times up to that point are kept.
  if (!options.frameTimesFile.empty() &&
      !writeFrameTimes(options.frameTimesFile, window->frameTimes(), error)) {
    err << "sidecut: the frame times could not be saved (" << error << ")\n";
    code = code == 0 ? 1 : code;
  }
  engine.shutdown();
  return code;
}

}  // namespace app
