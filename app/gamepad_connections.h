#pragma once

#include <SDL.h>

#include <cstddef>
#include <map>

namespace app {

// The game controllers plugged in while the window is open: SDL reports those already there
// as they are found, and later ones as they come, and only opened controllers send events.
// Each is closed when it is unplugged, and all of them with this object.
class GamepadConnections {
 public:
  // Starts SDL's game-controller support; without it (no joystick support) no pad is opened.
  GamepadConnections();
  ~GamepadConnections();
  GamepadConnections(const GamepadConnections&) = delete;
  GamepadConnections& operator=(const GamepadConnections&) = delete;

  // Opens a controller that was plugged in, closes one that was pulled out; other events pass.
  void handle(const SDL_Event& event);

  // Controllers open now.
  [[nodiscard]] std::size_t count() const { return open_.size(); }

 private:
  bool started_ = false;
  // By SDL's instance id, which the controller's events carry.
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace app
