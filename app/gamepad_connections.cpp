/*
 * Keeps one open SDL handle for each controller instance, from the event that announces it until
 * it is unplugged or this object is destroyed.
 */
#include "app/gamepad_connections.h"

namespace app {

GamepadConnections::GamepadConnections()
    : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

GamepadConnections::~GamepadConnections() {
  // Handles are closed before the subsystem they belong to is stopped.
  for (const auto& [id, controller] : open_) {
    SDL_GameControllerClose(controller);
  }
  // SDL counts subsystem starts, so only a start that succeeded may be paired with a quit.
  if (started_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

void GamepadConnections::handle(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // Added events carry the device index; everything after, the instance id.
    if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (!open_.try_emplace(id, controller).second) {
        SDL_GameControllerClose(controller);  // already open: SDL counts opens
      }
    }
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    if (auto found = open_.find(event.cdevice.which); found != open_.end()) {
      SDL_GameControllerClose(found->second);
      open_.erase(found);
    }
  }
}

}  // namespace app
