#pragma once

#include "controls/swipe_controller.h"
#include "platform/handle.h"
#include "session/game_session.h"

namespace platform {
class RigidBody;
class SceneObject;
}  // namespace platform

// The swipe controller of the first-run tutorial. It reads swipes as MobileInput does but acts
// only on the one that the current hint accepts (the statics below, raised by the contact
// handler at each hint marker): that swipe hides the hint, sets the frozen car moving again and
// opens the sections it teaches. The last hint's downward swipe ends the tutorial for good and
// hands control to MobileInput.
class Mobiletouchbas : public SwipeController {
 public:
  // The tutorial road's practice obstacles and hint markers; shown only on a tutorial run.
  platform::SceneObject* gecicieng = nullptr;
  // The overlay that shows the hint.
  platform::SceneObject* geciciPanel = nullptr;
  // The tutorial controller created last.
  static platform::Ref<Mobiletouchbas>& Instance(platform::Engine& engine) {
    return gameSession(engine).mobiletouchbas.Instance;
  }
  // The player's car.
  platform::SceneObject* car = nullptr;
  // The swipe the current hint accepts: left, right, up (both sections), down (finish).
  static bool& solAc(platform::Engine& engine) { return gameSession(engine).mobiletouchbas.solAc; }
  static bool& sagAc(platform::Engine& engine) { return gameSession(engine).mobiletouchbas.sagAc; }
  static bool& ikisi(platform::Engine& engine) { return gameSession(engine).mobiletouchbas.ikisi; }
  static bool& kapa(platform::Engine& engine) { return gameSession(engine).mobiletouchbas.kapa; }
  platform::RigidBody* rb = nullptr;
  // The left section has closed by its timer at least once; the finishing swipe needs it.
  bool d = false;

  // Hides the practice road, takes the car's body and the sections' Animators, clears the
  // accepted swipes and claims Instance.
  void awake() override;
  // Reads this step's pointer state and acts on the swipe the current hint accepts.
  void fixedUpdate() override;

  // Schedules the right / left section's closing after 3 s, if it is open or opening.
  void aracSagGeri();
  void aracSolGeri();
  // Closes the right / left section now; the left one's closing also unlocks the finish.
  void gerisag();
  void gerisol();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "Mobiletouchbas"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  void acceptLeft();
  void acceptRight();
  void acceptUp();
  void finish();
};
