// libFuzzer entry point: plays the headless game with the input bytes as the player's hands and
// checks the game's invariants after every frame; a broken rule aborts with it on stderr.
//
// Each input is a whole session of its own: a fresh engine with an empty in-memory store, the
// random source seeded with 1, a new game session (the engine makes it), so a saved crash input
// replays its finding alone. An input stops after kMaxFrames frames or kMaxSeconds of frame time:
// the fuzzer spends its time on many short sessions rather than on a few long runs.
//
// Byte format. Reads past the end give 0.
//   byte 0, setup bits:
//     bit 0  first launch (the guide and the tutorial are due); clear: "baslangic" is 0
//     bit 1  a stocked wallet: 100000 coins, 1000 palms, 3 repair kits
//     bits 2-3  the advert network: 0 fills, 1 has no advert, 2 is offline, 3 fills
//     bit 4  start on the loading screen, as the application does (its 3 s, then the menu
//            with the advert manager); clear: open "SampleScene" at once, without the advert
//            manager
//     bit 5  opening a web address fails
//   then actions, each an opcode byte (taken modulo 16) and its operands:
//     0  WAIT n          n + 1 frames of 1/60 s
//     1  SECONDS n       n + 1 seconds in frames of 1/10 s
//     2  FRAME d         one frame of (d / 255)^2 * 8 s (0 for d = 0; the engine caps at 1/3 s)
//     3  FINGER_DOWN f x y    finger f % 3 touches (x, y)
//     4  FINGER_MOVE f x y
//     5  FINGER_UP f x y
//     6  MOUSE_DOWN b x y     mouse button b % 6 (5 is beyond the tracked buttons)
//     7  MOUSE_MOVE x y
//     8  MOUSE_UP b x y
//     9  DRAG k x0 y0 x1 y1 n  press (a finger for even k, mouse button 0 for odd), move in
//                              n % 16 + 1 steps of a frame each, release, one more frame
//     10 SWIPE d          the driver's swipe from the screen centre: d % 4 is left, right, up,
//                         down
//     11 CLICK i          the driver's click on button i % count of the scene's buttons (every
//                         object with one, hidden ones included, depth first from the roots):
//                         press its centre, a frame, release, a frame; a hidden or covered
//                         button is not reached, as for a real finger
//     12 KEY k            key k % 10 of kKeys down, a frame, up
//     13 SLIDER i v       slider i % count, when shown and interactable, to v / 255 of its range
//     14 FOCUS f          odd f: focus regained; even: lost (the window's event and the engine's)
//     15 SCREEN w h       the window resized to (240 + 4w) x (240 + 8h) pixels
//   x and y bytes are fractions of the screen (0 left / bottom, 255 right / top).
//
// SIDECUT_FUZZ_TRACE=1 in the environment prints each action, and the scene's buttons and
// sliders with their indices whenever they changed. SIDECUT_FUZZ_HASH=1 prints the session's
// state hash (platform/state_hash) when an input ends, to check that an input plays the same
// alone and after others.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_setup.h"
#include "core/simple_car_control.h"
#include "endrun/yandin.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/state_hash.h"
#include "platform/system/system_services.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"
#include "scenes/scene_list.h"
#include "session/saved_keys.h"
#include "session/scene_names.h"
#include "test_support/game_invariants.h"

namespace {

using platform::InputEvent;
using platform::SceneObject;
using platform::Vec2;

constexpr int kMaxFrames = 600;
constexpr float kMaxSeconds = 100.0F;
constexpr float kFrame = 1.0F / 60.0F;
constexpr float kLongFrame = 1.0F / 10.0F;
constexpr float kLongestFrame = 8.0F;
constexpr std::array<std::string_view, 10> kKeys = {"Escape", "A",     "S",  "Space", "Return",
                                                    "Left",   "Right", "Up", "Down",  "AC Back"};

enum Setup : std::uint8_t {
  kFirstLaunch = 1U << 0U,
  kStockedWallet = 1U << 1U,
  kAdNetworkShift = 2U,
  kLoadingScreen = 1U << 4U,
  kOpenerFails = 1U << 5U,
};

bool tracing() {
  static const bool on = std::getenv("SIDECUT_FUZZ_TRACE") != nullptr;
  return on;
}

bool hashing() {
  static const bool on = std::getenv("SIDECUT_FUZZ_HASH") != nullptr;
  return on;
}

// The input bytes, read front to back; past the end every read is 0.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  [[nodiscard]] bool done() const { return at_ >= size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

platform::EngineConfig engineConfig() {
  platform::EngineConfig config;
  config.seed = 1;
  config.echoLog = false;  // the store stays in memory: prefsFile is empty
  return config;
}

// Every object of the subtree at `object` that carries a T, depth first.
template <class T>
void collect(SceneObject& object, std::vector<T*>& found) {
  if (auto* component = object.getComponent<T>()) {
    found.push_back(component);
  }
  for (SceneObject* child : object.children()) {
    collect(*child, found);
  }
}

template <class T>
std::vector<T*> sceneComponents(const platform::Engine& engine) {
  std::vector<T*> found;
  for (SceneObject* root : engine.roots()) {
    collect(*root, found);
  }
  return found;
}

// One session of the game, played from the input's actions.
class Session {
 public:
  explicit Session(std::uint8_t setup)
      : engine_(engineConfig()), invariants_(engine_), input_(addServices(setup)) {
    platform::PreferenceStore& prefs = engine_.prefs();
    if ((setup & kFirstLaunch) == 0) {
      prefs.setInt(keys::kFirstRunDue, 0);
    }
    if ((setup & kStockedWallet) != 0) {
      prefs.setInt(keys::kCoins, 100000);
      prefs.setInt(keys::kPalms, 1000);
      prefs.setInt(keys::kRepairKits, 3);
    }
    engine_.openScene((setup & kLoadingScreen) != 0 ? scenes::kStartupScene : scene_names::kGame);
    verify("at the start");
    traceControls();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    engine_.shutdown();
    verify("at shutdown");
    if (hashing()) {
      platform::StateHash hash;
      platform::hashEngineState(engine_, hash);
      std::fprintf(stderr, "state hash %s after %d frames\n", hash.hex().c_str(), frames_);
    }
  }

  // Plays every action of `in` until the input or the budget ends.
  void play(Reader& in) {
    while (!in.done() && !spent()) {
      act(in);
    }
  }

 private:
  platform::Input& addServices(std::uint8_t setup) {
    static constexpr std::array<platform::AdFill, 4> kFills = {
        platform::AdFill::kFill, platform::AdFill::kNoFill, platform::AdFill::kOffline,
        platform::AdFill::kFill};
    const platform::AdFill fill = kFills[(setup >> kAdNetworkShift) & 3U];
    app::addServices(engine_, app::Presentation::kHeadless, fill);
    auto& system = *engine_.subsystem<platform::SystemServices>();
    // Never start a browser; the machine's own network does not decide the session.
    const bool opens = (setup & kOpenerFails) == 0;
    system.setOpener([opens](const std::vector<std::string>&) { return opens; });
    system.network().setOverride(fill != platform::AdFill::kOffline);
    return *engine_.subsystem<platform::Input>();
  }

  [[nodiscard]] bool spent() const {
    return frames_ >= kMaxFrames || seconds_ >= kMaxSeconds || engine_.quitRequested();
  }

  void verify(const char* when) {
    const std::string fault = invariants_.check();
    if (!fault.empty()) {
      std::fprintf(stderr, "sidecut_game_fuzzer: %s (frame %d, game time %.3f s): %s\n", when,
                   frames_, engine_.time().time(), fault.c_str());
      std::abort();
    }
  }

  void frame(float seconds) {
    if (spent()) {
      return;
    }
    engine_.tick(seconds);
    ++frames_;
    seconds_ += std::min(seconds, platform::FrameClock::kMaxFrameStep);
    verify("after a frame");
  }
  void frames(int count) {
    for (int i = 0; i < count && !spent(); ++i) {
      frame(kFrame);
    }
  }

  Vec2 point(Reader& in) {
    const platform::Screen& screen = input_.screen();
    const float x = static_cast<float>(in.next()) / 255.0F;
    const float y = static_cast<float>(in.next()) / 255.0F;
    return {x * static_cast<float>(screen.width()), y * static_cast<float>(screen.height())};
  }

  // Prints the buttons and sliders with the indices the actions pick them by, whenever they
  // changed since the last action.
  void traceControls() {
    if (!tracing()) {
      return;
    }
    std::string listing;
    const auto list = [&listing](const char* kind, const auto& found) {
      for (std::size_t i = 0; i < found.size(); ++i) {
        listing +=
            std::string(kind) + " " + std::to_string(i) + " " + found[i]->object().name() + "\n";
      }
    };
    list("button", sceneComponents<platform::Button>(engine_));
    list("slider", sceneComponents<platform::Slider>(engine_));
    if (listing != shownControls_) {
      shownControls_ = listing;
      std::fprintf(stderr, "controls in %s\n%s", engine_.sceneName().c_str(), listing.c_str());
    }
  }

  void trace(const char* action, int a = 0, int b = 0) {
    if (tracing()) {
      const SceneObject* car = engine_.findObject("car");
      std::fprintf(stderr, "frame %d time %.2f %s speed %.0f km %.1f%s%s: %s %d %d\n", frames_,
                   engine_.time().time(), engine_.sceneName().c_str(),
                   SimpleCarControl::hiz(engine_), SimpleCarControl::m(engine_),
                   car != nullptr && !car->activeSelf() ? " crashed" : "",
                   Yandin::a(engine_) ? " counting down" : "", action, a, b);
    }
  }

  void act(Reader& in) {
    traceControls();
    const std::uint8_t opcode = in.next() % 16;
    switch (opcode) {
      case 0: {
        const int n = in.next() + 1;
        trace("wait", n);
        frames(n);
        break;
      }
      case 1: {
        const int n = in.next() + 1;
        trace("seconds", n);
        for (int i = 0; i < n * 10 && !spent(); ++i) {
          frame(kLongFrame);
        }
        break;
      }
      case 2: {
        const float d = static_cast<float>(in.next()) / 255.0F;
        trace("frame", static_cast<int>(d * 255.0F));
        frame(d * d * kLongestFrame);
        break;
      }
      case 3:
      case 4:
      case 5: {
        const std::int64_t finger = in.next() % 3;
        const Vec2 at = point(in);
        trace(opcode == 3   ? "finger down"
              : opcode == 4 ? "finger move"
                            : "finger up",
              static_cast<int>(at.x), static_cast<int>(at.y));
        input_.feed(opcode == 3   ? InputEvent::fingerDown(finger, at)
                    : opcode == 4 ? InputEvent::fingerMotion(finger, at)
                                  : InputEvent::fingerUp(finger, at));
        break;
      }
      case 6:
      case 8: {
        const int button = in.next() % 6;
        const Vec2 at = point(in);
        trace(opcode == 6 ? "mouse down" : "mouse up", static_cast<int>(at.x),
              static_cast<int>(at.y));
        input_.feed(opcode == 6 ? InputEvent::mouseDown(button, at)
                                : InputEvent::mouseUp(button, at));
        break;
      }
      case 7: {
        const Vec2 at = point(in);
        trace("mouse move", static_cast<int>(at.x), static_cast<int>(at.y));
        input_.feed(InputEvent::mouseMotion(at));
        break;
      }
      case 9: {
        const bool finger = in.next() % 2 == 0;
        const Vec2 from = point(in);
        const Vec2 to = point(in);
        const int steps = in.next() % 16 + 1;
        trace(finger ? "finger drag" : "mouse drag", static_cast<int>(to.x - from.x),
              static_cast<int>(to.y - from.y));
        platform::playDrag(input_, finger ? platform::Pointer::kFinger : platform::Pointer::kMouse,
                           from, to, steps, oneFrame());
        break;
      }
      case 10: {
        const std::uint8_t direction = in.next() % 4;
        trace("swipe", direction);
        platform::playSwipe(input_, static_cast<platform::SwipeDirection>(direction), oneFrame());
        break;
      }
      case 11:
        click(in.next());
        break;
      case 12: {
        const std::string key(kKeys[in.next() % kKeys.size()]);
        trace(("key " + key).c_str());
        input_.feed(InputEvent::keyDown(key));
        frame(kFrame);
        input_.feed(InputEvent::keyUp(key));
        break;
      }
      case 13: {
        const std::uint8_t index = in.next();
        slide(index, static_cast<float>(in.next()) / 255.0F);
        break;
      }
      case 14: {
        const bool focused = in.next() % 2 == 1;
        trace("focus", focused ? 1 : 0);
        if (!focused) {
          input_.feed(InputEvent::focusLost());
        }
        engine_.setFocus(focused);
        break;
      }
      default: {
        const int width = 240 + 4 * in.next();
        const int height = 240 + 8 * in.next();
        trace("screen", width, height);
        input_.screen().setSize(width, height);
        break;
      }
    }
  }

  // One frame of the default length, for the gestures the driver plays too.
  std::function<void()> oneFrame() {
    return [this] { frame(kFrame); };
  }

  void click(std::uint8_t index) {
    const std::vector<platform::Button*> buttons = sceneComponents<platform::Button>(engine_);
    if (buttons.empty()) {
      return;
    }
    const platform::Button& button = *buttons[index % buttons.size()];
    trace(("click " + button.object().name()).c_str(), button.isActiveAndEnabled() ? 1 : 0);
    const auto* rect = button.object().getComponent<platform::UiRect>();
    if (rect == nullptr) {
      return;
    }
    const Vec2 centre = rect->screenRect(input_.screen()).centre();
    input_.feed(InputEvent::mouseDown(0, centre));
    frame(kFrame);
    input_.feed(InputEvent::mouseUp(0, centre));
    frame(kFrame);
  }

  void slide(std::uint8_t index, float fraction) {
    const std::vector<platform::Slider*> sliders = sceneComponents<platform::Slider>(engine_);
    if (sliders.empty()) {
      return;
    }
    platform::Slider& slider = *sliders[index % sliders.size()];
    trace(("slider " + slider.object().name()).c_str(), static_cast<int>(fraction * 100.0F));
    if (slider.isActiveAndEnabled() && slider.interactable()) {
      slider.setValue(slider.minValue() + fraction * (slider.maxValue() - slider.minValue()));
    }
  }

  platform::Engine engine_;
  testing_support::GameInvariants invariants_;
  platform::Input& input_;
  int frames_ = 0;
  float seconds_ = 0.0F;
  // The controls the trace listed last.
  std::string shownControls_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  const std::uint8_t setup = in.next();
  Session session(setup);
  session.play(in);
  return 0;
}
