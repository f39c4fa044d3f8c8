/*
 * Adds script commands that act on the game through its input and UI services. Pointer, swipe and
 * key commands feed events and advance frames themselves, so the game reacts before the next
 * script line runs; `slider` and `text` work on the widget directly. Whatever cannot be carried
 * out becomes a ScriptError, which the driver reports with the line number.
 */
#include "app/input_commands.h"

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace app {
namespace {

using Arguments = AutomationDriver::Arguments;
using platform::InputEvent;
using platform::Vec2;

// How far off the screen's origin a drag may reach, in pixels either way.
constexpr double kFarthestPixel = 100'000.0;

// Looked up on each use; a missing service becomes a script error instead of a null pointer for
// the caller.
platform::Input& inputOf(const AutomationDriver& driver) {
  auto* input = driver.engine().subsystem<platform::Input>();
  if (input == nullptr) {
    throw ScriptError("the engine has no input service");
  }
  return *input;
}

platform::UiSystem& uiOf(const AutomationDriver& driver) {
  auto* ui = driver.engine().subsystem<platform::UiSystem>();
  if (ui == nullptr) {
    throw ScriptError("the engine has no UI service");
  }
  return *ui;
}

// One frame at a time, for the gestures.
std::function<void()> frameOf(AutomationDriver& driver) {
  // Holds the driver by reference, so the callback must not outlive it.
  return [&driver] { driver.advanceFrames(1); };
}

// Serves both `drag` and `touch`; `finger` picks the usage text and the kind of pointer, and the
// rest is shared.
void dragCommand(AutomationDriver& driver, const Arguments& args, bool finger) {
  expectArgs(args, 5, finger ? "touch X0 Y0 X1 Y1 FRAMES" : "drag X0 Y0 X1 Y1 FRAMES");
  const auto coordinate = [&](std::size_t index) {
    return static_cast<float>(
        readNumber(args[index], -kFarthestPixel, kFarthestPixel, "a coordinate"));
  };
  // At least one frame is required, so `drag 0 0 50 50 0` is refused.
  const long long frames = readWholeNumber(args[4], 1, kMaxFrames, "frame count");
  platform::playDrag(
      inputOf(driver), finger ? platform::Pointer::kFinger : platform::Pointer::kMouse,
      {coordinate(0), coordinate(1)}, {coordinate(2), coordinate(3)}, frames, frameOf(driver));
}

// Plays a real press and release at the button's centre, one frame each, and then checks that the
// UI took them as a click on this button. The tests before the first event give a precise reason
// for a refusal and leave the game untouched.
void clickCommand(AutomationDriver& driver, const Arguments& args) {
  expectArgs(args, 1, "click NAME");
  const std::string& name = args[0];
  platform::SceneObject& object = driver.objectNamed(name);
  auto* button = object.getComponent<platform::Button>();
  if (button == nullptr) {
    throw ScriptError("'" + name + "' has no button");
  }
  const auto* rect = object.getComponent<platform::UiRect>();
  if (rect == nullptr) {
    throw ScriptError("button '" + name + "' has no UiRect");
  }
  if (!button->isActiveAndEnabled()) {
    throw ScriptError("button '" + name + "' is hidden");
  }
  if (!button->interactable()) {
    throw ScriptError("button '" + name + "' is not interactable");
  }
  platform::Input& input = inputOf(driver);
  const platform::UiSystem& ui = uiOf(driver);
  // Kept as a handle because the frames below run game code that may destroy the button, for
  // instance by changing the scene; `button` must not be used after them.
  const platform::Handle target = button->handle();
  // lastClicked() may already name this button from an earlier click, so a new click is recognised
  // by the count: if it was 5 and is still 5, nothing was clicked.
  const long long clicksBefore = ui.clickCount();
  const Vec2 centre = rect->screenRect(input.screen()).centre();

  input.feed(InputEvent::mouseDown(0, centre));
  driver.advanceFrames(1);
  // Read between press and release, while the UI still holds the button under the pointer. Another
  // button, or none, means that something else took the press.
  const platform::Button* pressed = ui.pressedButton();
  const bool landed = pressed != nullptr && pressed->handle() == target;
  // Released even when the press went elsewhere, and the error is raised only afterwards, so the
  // mouse is not left down.
  input.feed(InputEvent::mouseUp(0, centre));
  driver.advanceFrames(1);
  if (!landed) {
    throw ScriptError("button '" + name + "' is covered");
  }
  // The count shows that some click happened, the handle that it was on this button; both must
  // hold.
  if (ui.clickCount() == clicksBefore || ui.lastClicked() != target) {
    throw ScriptError("button '" + name + "' did not click");
  }
}

void sliderCommand(AutomationDriver& driver, const Arguments& args) {
  expectArgs(args, 2, "slider NAME VALUE");
  const std::string& name = args[0];
  auto* slider = driver.objectNamed(name).getComponent<platform::Slider>();
  if (slider == nullptr) {
    throw ScriptError("'" + name + "' has no slider");
  }
  if (!slider->isActiveAndEnabled()) {
    throw ScriptError("slider '" + name + "' is hidden");
  }
  if (!slider->interactable()) {
    throw ScriptError("slider '" + name + "' is not interactable");
  }
  // Sets the value without pointer events and advances no frame.
  slider->setValue(readFloat(args[1], "a slider value"));
}

void textCommand(AutomationDriver& driver, const Arguments& args) {
  expectArgs(args, 1, "text NAME");
  const std::string& name = args[0];
  const auto* label = driver.objectNamed(name).getComponent<platform::Label>();
  if (label == nullptr) {
    throw ScriptError("'" + name + "' has no label");
  }
  // The label is read whether or not it is visible, unlike `click` and `slider`, which refuse a
  // hidden widget.
  driver.answer("text", {{"name", name}}, label->text());
}

void swipeCommand(AutomationDriver& driver, const Arguments& args) {
  expectArgs(args, 1, "swipe left|right|up|down");
  const std::string& direction = args[0];
  using platform::SwipeDirection;
  SwipeDirection towards = SwipeDirection::kLeft;
  if (direction == "left") {
    towards = SwipeDirection::kLeft;
  } else if (direction == "right") {
    towards = SwipeDirection::kRight;
  } else if (direction == "up") {
    towards = SwipeDirection::kUp;
  } else if (direction == "down") {
    towards = SwipeDirection::kDown;
  } else {
    throw ScriptError("swipe direction must be left, right, up or down, not '" + direction + "'");
  }
  // The gesture advances the game through the callback, so its frames have passed when the command
  // returns.
  platform::playSwipe(inputOf(driver), towards, frameOf(driver));
}

void keyCommand(AutomationDriver& driver, const Arguments& args) {
  expectArgs(args, 1, "key K");
  platform::Input& input = inputOf(driver);
  // The key's name is passed on as written and is not checked here.
  input.feed(InputEvent::keyDown(args[0]));
  driver.advanceFrames(1);
  // No frame follows the release, so `key` takes one frame where `click` takes two.
  input.feed(InputEvent::keyUp(args[0]));
}

}  // namespace

// Each lambda refers back to the driver that stores it, so the driver must not be moved or copied
// afterwards.
void addInputCommands(AutomationDriver& driver) {
  driver.addCommand("click", [&driver](const Arguments& args) { clickCommand(driver, args); });
  driver.addCommand("slider", [&driver](const Arguments& args) { sliderCommand(driver, args); });
  driver.addCommand("text", [&driver](const Arguments& args) { textCommand(driver, args); });
  driver.addCommand("swipe", [&driver](const Arguments& args) { swipeCommand(driver, args); });
  driver.addCommand("drag", [&driver](const Arguments& args) { dragCommand(driver, args, false); });
  driver.addCommand("touch", [&driver](const Arguments& args) { dragCommand(driver, args, true); });
  driver.addCommand("key", [&driver](const Arguments& args) { keyCommand(driver, args); });
}

}  // namespace app
