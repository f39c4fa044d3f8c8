/*
 * Translates key and gamepad presses into the game's terms. Presses are looked up in two ways: by
 * frame, for code that runs in update, and since the last physics step, for the swipe controllers
 * that run in fixedUpdate. The second kind can be dropped unread when no swipe counts, and a swipe
 * can be turned into a hint that suits the input device.
 */
#include "controls/game_keys.h"

#include "platform/compat/algorithm.h"
#include "platform/input/input.h"

namespace game_keys {
namespace {

bool pressedSinceStep(const platform::Input& input, std::span<const std::string_view> keys) {
  return std::ranges::any_of(
      keys, [&input](std::string_view key) { return input.keyDownSinceStep(key); });
}

// Takes each key's step press out of the input, so that a later pressedSinceStep no longer finds
// it.
void drop(platform::Input& input, std::span<const std::string_view> keys) {
  for (const std::string_view key : keys) {
    input.takeStepPress(key);
  }
}

}  // namespace

bool pressedThisFrame(const platform::Input& input, std::span<const std::string_view> keys) {
  return std::ranges::any_of(keys, [&input](std::string_view key) { return input.keyDown(key); });
}

// The order of the checks settles a tie: with Left and Up both pressed since the last step, the
// result is kLeft.
Swipe swipeSincePhysicsStep(const platform::Input& input) {
  if (pressedSinceStep(input, kLeft)) {
    return Swipe::kLeft;
  }
  if (pressedSinceStep(input, kRight)) {
    return Swipe::kRight;
  }
  if (pressedSinceStep(input, kUp)) {
    return Swipe::kUp;
  }
  if (pressedSinceStep(input, kDown)) {
    return Swipe::kDown;
  }
  return Swipe::kNone;
}

void dropSwipePresses(platform::Input& input) {
  drop(input, kLeft);
  drop(input, kRight);
  drop(input, kUp);
  drop(input, kDown);
}

std::string swipeHint(Swipe swipe, platform::InputKind kind) {
  struct Words {
    const char* gesture;
    const char* keys;
    const char* pad;
    const char* effect;
  };
  // Starts with null pointers. kNone returns before they are read, and the four other cases fill
  // every member.
  Words words{};
  switch (swipe) {
    case Swipe::kNone:
      return "";
    case Swipe::kLeft:
      words = {"Swipe left", "Press Left or A", "Push the stick or d-pad left",
               "slide the left section out"};
      break;
    case Swipe::kRight:
      words = {"Swipe right", "Press Right or D", "Push the stick or d-pad right",
               "slide the right section out"};
      break;
    case Swipe::kUp:
      words = {"Swipe up", "Press Up or W", "Push the stick or d-pad up",
               "slide both sections out"};
      break;
    case Swipe::kDown:
      words = {"Swipe down", "Press Down or S", "Push the stick or d-pad down",
               "pull both sections in"};
      break;
  }
  // Whatever is neither a key nor a pad gets the gesture words. For kDown and kPad the result is
  // "Push the stick or d-pad down to pull both sections in".
  const char* how = kind == platform::InputKind::kKey   ? words.keys
                    : kind == platform::InputKind::kPad ? words.pad
                                                        : words.gesture;
  return std::string(how) + " to " + words.effect;
}

}  // namespace game_keys
