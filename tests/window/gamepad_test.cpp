/*
 * Checks game controller input at two levels: single SDL events converted by app::toInputEvent,
 * and a virtual controller plugged into the game scene. In the second, pump() passes SDL's queued
 * events to GamepadConnections and to Input and then runs a frame, so each change to the virtual
 * pad needs a pump before its effect can be read.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "app/gamepad_connections.h"
#include "app/window_events.h"
#include "controls/mobile_input.h"
#include "platform/input/input.h"
#include "session/saved_keys.h"
#include "tests/run/game_fixture.h"

namespace {

using platform::InputEvent;

// Window units equal pixels here; the pad checks look at no position.
const app::WindowGeometry kGeometry{{540.0F, 960.0F}, {540.0F, 960.0F}};

// The parameter `which` is the button, while cbutton.which is the controller's instance id. The
// fixed 3 is what the converted event's `pad` is compared with.
SDL_Event button(Uint32 type, Uint8 which) {
  SDL_Event event{};
  event.type = type;
  event.cbutton.which = 3;
  event.cbutton.button = which;
  return event;
}

SDL_Event axis(Uint8 which, Sint16 value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.which = 3;
  event.caxis.axis = which;
  event.caxis.value = value;
  return event;
}

TEST(WindowEvents, ControllerButtonsAndTheLeftStickBecomePadEvents) {
  // An empty `type` means that the event has to be dropped. `axis` and `value` are compared for
  // kPadAxis alone, so the button rows leave them at their defaults.
  struct Case {
    const char* name;
    SDL_Event event;
    std::optional<InputEvent::Type> type;
    std::string key;
    InputEvent::Axis axis = InputEvent::Axis::kX;
    float value = 0.0F;
  };
  using T = InputEvent::Type;
  // A Sint16 reaches one further below zero than above it, so dividing -32768 by 32767 would
  // overshoot -1; both ends still have to come out as full tilt.
  const std::vector<Case> cases{
      {"A", button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), T::kPadButtonDown, "PadA"},
      {"Start up", button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START), T::kPadButtonUp,
       "PadStart"},
      {"d-pad left", button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
       T::kPadButtonDown, "PadLeft"},
      {"a button the game has no name for",
       button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt, ""},
      {"stick full right", axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), T::kPadAxis, "",
       InputEvent::Axis::kX, 1.0F},
      {"stick full left", axis(SDL_CONTROLLER_AXIS_LEFTX, -32768), T::kPadAxis, "",
       InputEvent::Axis::kX, -1.0F},
      {"stick pushed up (SDL's y down)", axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), T::kPadAxis, "",
       InputEvent::Axis::kY, 1.0F},
      {"the right stick", axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<InputEvent> converted = app::toInputEvent(c.event, kGeometry);
    ASSERT_EQ(converted.has_value(), c.type.has_value());
    if (!converted) {
      continue;
    }
    EXPECT_EQ(converted->type, *c.type);
    EXPECT_EQ(converted->pad, 3);
    EXPECT_EQ(converted->key, c.key);
    if (converted->type == T::kPadAxis) {
      EXPECT_EQ(converted->axis, c.axis);
      EXPECT_FLOAT_EQ(converted->value, c.value);
    }
  }
}

// The game scene with a virtual controller that SDL plugs in and out as a real one.
class VirtualPadTest : public testing_support::GameFixture {
 protected:
  // SDL's pending events, as the window handles them: to the connections, then to Input.
  void pump() {
    // Brings the controller state up to date, so that changes made to the virtual pad are queued
    // before the loop reads the events.
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      // The connections see each event first because they open a pad when it is plugged in, and
      // SDL sends button and axis events just for opened controllers.
      pads_->handle(event);
      if (std::optional<InputEvent> converted = app::toInputEvent(event, kGeometry)) {
        engine().subsystem<platform::Input>()->feed(std::move(*converted));
      }
    }
    frames(1);
  }

  void SetUp() override { pads_.emplace(); }
  void TearDown() override { pads_.reset(); }

  std::optional<app::GamepadConnections> pads_;
};

TEST_F(VirtualPadTest, APluggedInPadPlaysAndAnUnpluggedOneLetsGo) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  auto& swipes = *object("direc").getComponent<MobileInput>();
  swipes.setEnabled(true);  // on the main menu, so the car stands still
  pump();
  // The counts below start from zero, so a pad already connected would spoil them.
  ASSERT_EQ(pads_->count(), 0U);

  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  pump();
  ASSERT_EQ(pads_->count(), 1U) << "opened as it was plugged in";
  // Attaching returns a device index, which has to be turned into an instance id first. SDL finds
  // a joystick by that id only while it is open, so a non-null result also shows that the
  // connections opened it.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr);

  // 30000 of 32767 is about 0.92 of full tilt. `sagac` is read after the stick has gone back to 0,
  // so the push must have a lasting effect.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  pump();
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  pump();
  EXPECT_TRUE(swipes.sagac) << "the stick pushed right slides the right section out";
  EXPECT_FALSE(swipes.solac);

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  pump();
  EXPECT_TRUE(swipes.solac) << "the d-pad's left";
  EXPECT_TRUE(engine().subsystem<platform::Input>()->key("PadLeft"));

  // The d-pad button is still held and the test sends no release, so without a let-go on
  // unplugging "PadLeft" would stay down with no pad there to release it.
  SDL_JoystickDetachVirtual(device);
  pump();
  EXPECT_EQ(pads_->count(), 0U);
  EXPECT_FALSE(engine().subsystem<platform::Input>()->key("PadLeft")) << "let go when unplugged";
}

}  // namespace
