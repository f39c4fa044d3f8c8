#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/scene_catalog.h"

namespace platform {
class SceneObject;
class Slider;
}  // namespace platform

// The loading screen: shows one of four pictures with its tip, fills the bar, then loads the
// game scene in the background three seconds after the scene starts.
class SceneLoading : public platform::Component {
 public:
  // Pictures (children, inactive in the scene) and their tips (child i belongs to picture i).
  platform::SceneObject* imagePool = nullptr;
  platform::SceneObject* textPool = nullptr;
  // The progress bar, range 0 to 100.
  platform::Slider* loadSlider = nullptr;
  // Index of the picture and tip shown.
  int rnd = 0;
  // The background load of the game scene, once begun.
  std::shared_ptr<platform::SceneLoad> asyncLoad;

  void awake() override;
  void start() override;
  void update() override;

  // Starts the background load (a delayed call).
  void Baslat();
  // Waits for the load, pushing the bar to full meanwhile.
  platform::Routine LoadYourAsyncScene();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "SceneLoading"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;
};
