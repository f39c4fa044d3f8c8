/*
 * Checks how SDL events turn into the platform's input events, by passing hand-made events to
 * app::toInputEvent without opening a window. Small builders fill in the fields of each kind of
 * event, and one fixed geometry gives the scale. Positions come out in pixels with y measured up
 * from the bottom edge, and an event to be ignored gives an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/window_events.h"

namespace {

using platform::InputEvent;
using platform::Vec2;

// A window of 540 x 960 units drawn at twice the density: 1080 x 1920 pixels.
const app::WindowGeometry kGeometry{{540.0F, 960.0F}, {1080.0F, 1920.0F}};

// `x` and `y` are window units with y down from the top, as SDL reports them. The default `which`
// of 0 is an ordinary mouse, as opposed to SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  event.button.which = which;
  return event;
}

// Unlike mouse positions, SDL's finger positions are fractions of the window from 0 to 1, again
// with y down.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = code;
  event.key.repeat = repeat;
  return event;
}

TEST(WindowEvents, MouseButtonsMapToInputButtonsWithYFlippedIntoPixels) {
  // SDL numbers the middle button 2 and the right one 3, so the mapping has to swap them and
  // cannot just subtract one.
  const struct {
    Uint8 sdlButton;
    int button;
  } cases[] = {{SDL_BUTTON_LEFT, 0},
               {SDL_BUTTON_RIGHT, 1},
               {SDL_BUTTON_MIDDLE, 2},
               {SDL_BUTTON_X1, 3},
               {SDL_BUTTON_X2, 4}};
  for (const auto& c : cases) {
    const auto down =
        app::toInputEvent(mouseButton(SDL_MOUSEBUTTONDOWN, c.sdlButton, 100, 60), kGeometry);
    // Fatal, since the lines below read through the optional.
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->type, InputEvent::Type::kMouseDown);
    EXPECT_EQ(down->button, c.button);
    EXPECT_EQ(down->position, Vec2(200.0F, 1920.0F - 120.0F)) << "window units to pixels, y up";
  }
  const auto up =
      app::toInputEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 960), kGeometry);
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->type, InputEvent::Type::kMouseUp);
  EXPECT_EQ(up->position, Vec2(0.0F, 0.0F)) << "the bottom edge is y = 0";

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  // The middle of the window, so flipping y leaves it at 960 and only the doubling shows.
  motion.motion.x = 270;
  motion.motion.y = 480;
  const auto moved = app::toInputEvent(motion, kGeometry);
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->type, InputEvent::Type::kMouseMotion);
  EXPECT_EQ(moved->position, Vec2(540.0F, 960.0F));
}

TEST(WindowEvents, FingersScaleFromWindowFractionsAndTouchMadeMouseEventsAreDropped) {
  // 0.25 of 1080 is 270; 0.75 of the way down is 0.25 of the way up, and 0.25 of 1920 is 480.
  const auto down = app::toInputEvent(finger(SDL_FINGERDOWN, 7, 0.25F, 0.75F), kGeometry);
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->type, InputEvent::Type::kFingerDown);
  EXPECT_EQ(down->finger, 7);
  EXPECT_EQ(down->position, Vec2(270.0F, 480.0F));
  const auto moved = app::toInputEvent(finger(SDL_FINGERMOTION, 7, 1.0F, 0.0F), kGeometry);
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->type, InputEvent::Type::kFingerMotion);
  EXPECT_EQ(moved->position, Vec2(1080.0F, 1920.0F));
  const auto up = app::toInputEvent(finger(SDL_FINGERUP, 7, 0.5F, 1.0F), kGeometry);
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->type, InputEvent::Type::kFingerUp);
  EXPECT_EQ(up->position, Vec2(540.0F, 0.0F));

  // SDL can report a touch a second time as a mouse event, marked with this id. Letting it through
  // would make one touch act twice, as a finger and as a mouse button.
  EXPECT_FALSE(app::toInputEvent(
      mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), kGeometry));
  SDL_Event touchMotion{};
  touchMotion.type = SDL_MOUSEMOTION;
  touchMotion.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(app::toInputEvent(touchMotion, kGeometry));
}

TEST(WindowEvents, KeysCarrySdlKeyNamesAndRepeatsAreDropped) {
  const auto escape = app::toInputEvent(key(SDL_KEYDOWN, SDLK_ESCAPE), kGeometry);
  ASSERT_TRUE(escape.has_value());
  EXPECT_EQ(escape->type, InputEvent::Type::kKeyDown);
  EXPECT_EQ(escape->key, "Escape");
  const auto letter = app::toInputEvent(key(SDL_KEYUP, SDLK_a), kGeometry);
  ASSERT_TRUE(letter.has_value());
  EXPECT_EQ(letter->type, InputEvent::Type::kKeyUp);
  // SDL names letter keys in capitals, so anything that looks up a key has to use that form.
  EXPECT_EQ(letter->key, "A");
  // The last argument marks an auto-repeat of a held key; dropping repeats leaves one key-down per
  // press.
  EXPECT_FALSE(app::toInputEvent(key(SDL_KEYDOWN, SDLK_LEFT, 1), kGeometry));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  EXPECT_FALSE(app::toInputEvent(wheel, kGeometry)) << "events the game has no use for";
}

}  // namespace
