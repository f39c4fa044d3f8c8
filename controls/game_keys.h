#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "controls/swipe_gesture.h"

namespace platform {
class Input;
enum class InputKind;
}  // namespace platform

// Which keys and gamepad buttons play the game. A key or pad press stands for one of the four
// swipes, for the screen's main button, for pause, or moves the focus among the buttons.
namespace game_keys {

// Each swipe's keys: the arrow, its WASD letter, the d-pad and a push of the left stick.
inline constexpr std::array<std::string_view, 4> kLeft = {"Left", "A", "PadLeft", "PadStickLeft"};
inline constexpr std::array<std::string_view, 4> kRight = {"Right", "D", "PadRight",
                                                           "PadStickRight"};
inline constexpr std::array<std::string_view, 4> kUp = {"Up", "W", "PadUp", "PadStickUp"};
inline constexpr std::array<std::string_view, 4> kDown = {"Down", "S", "PadDown", "PadStickDown"};
// Presses the focused button, or else the screen's main button.
inline constexpr std::array<std::string_view, 4> kPress = {"Space", "Return", "Keypad Enter",
                                                           "PadA"};
// Pauses a run, and resumes a paused one.
inline constexpr std::array<std::string_view, 3> kPause = {"Escape", "P", "PadStart"};
// Moves the focus to the next button.
inline constexpr std::string_view kFocusKey = "Tab";
// The d-pad moves the focus to the next / the previous button while no swipe counts.
inline constexpr std::array<std::string_view, 2> kFocusNext = {"PadDown", "PadRight"};
inline constexpr std::array<std::string_view, 2> kFocusPrevious = {"PadUp", "PadLeft"};

// True if any of `keys` went down this frame.
bool pressedThisFrame(const platform::Input& input, std::span<const std::string_view> keys);

// The swipe that a key or pad press since the last physics step stands for; kNone without one.
Swipe swipeSincePhysicsStep(const platform::Input& input);
// Forgets the swipe presses since the last physics step: pressed while no swipe counts (a
// paused run, the menus), they must not swipe once one does.
void dropSwipePresses(platform::Input& input);

// The hint for `swipe`, in the words of the player's last kind of input ("Swipe right to
// slide the right section out", "Press Right or D to ...").
std::string swipeHint(Swipe swipe, platform::InputKind kind);

}  // namespace game_keys
