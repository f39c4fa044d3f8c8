#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game_setup.h"
#include "core/toplu_scr.h"
#include "platform/engine.h"
#include "session/scene_names.h"

namespace testing_support {

// The real game scene, headless, driven frame by frame.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0F / 60.0F;

  GameFixture() : GameFixture(config()) {}
  explicit GameFixture(const platform::EngineConfig& engineConfig) : engine_(engineConfig) {
    app::addServices(engine_, app::Presentation::kHeadless);
  }

  static platform::EngineConfig config() {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }
  void openGame() { engine_.openScene(scene_names::kGame); }
  void frames(int count, float seconds = kFrame) {
    for (int i = 0; i < count; ++i) {
      engine_.tick(seconds);
    }
  }
  // Advances whole frames of kFrame covering `seconds`.
  void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }
  // Frames of kFrame until `done` holds, at most `limit` seconds; the seconds spent (`limit`
  // or more when it never came).
  template <class Done>
  float until(Done done, float limit) {
    float spent = 0.0F;
    while (!done() && spent < limit) {
      frames(1);
      spent += kFrame;
    }
    return spent;
  }
  TopluScr& run() { return *engine_.findComponent<TopluScr>(); }
  platform::SceneObject& object(const std::string& name) {
    platform::SceneObject* found = engine_.findObject(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  bool active(const std::string& name) { return object(name).activeInHierarchy(); }
  platform::PreferenceStore& prefs() { return engine_.prefs(); }
  platform::Engine& engine() { return engine_; }

 private:
  platform::Engine engine_;
};

}  // namespace testing_support
