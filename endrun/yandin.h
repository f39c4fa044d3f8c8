#pragma once

#include "platform/component.h"
#include "session/game_session.h"

namespace platform {
class Label;
class SceneObject;
}  // namespace platform

// The crash panel's countdown: offers the continues still available in this run, stops the
// score and counts five seconds down to the results screen.
class Yandin : public platform::Component {
 public:
  platform::SceneObject* yandiPanel = nullptr;
  platform::SceneObject* panelAc = nullptr;
  platform::SceneObject* rpBtn = nullptr;
  platform::SceneObject* adsBtn = nullptr;
  platform::SceneObject* rp2Btn = nullptr;
  platform::Label* timee = nullptr;
  // The countdown runs.
  static bool& a(platform::Engine& engine) { return gameSession(engine).yandin.a; }
  // Seconds left on the countdown.
  static float& s(platform::Engine& engine) { return gameSession(engine).yandin.s; }

  // Chooses the buttons, resets the countdown and schedules its start, each time the panel opens.
  void onEnable() override;
  // Advances the countdown and opens the results screen when it runs out.
  void update() override;

  // Starts the countdown and stops the score (a delayed call, 0.9 s after the panel opens).
  void getir();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "Yandin"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;
};
