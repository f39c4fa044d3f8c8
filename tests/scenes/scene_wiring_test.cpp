/*
 * Opens registered scenes in a headless engine and asks the wiring check for component fields that
 * are empty or point outside the scene. The first test expects no faults in any scene; the other
 * two break one field of a good scene and expect exactly one fault, with its full wording.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "endrun/yandin.h"
#include "platform/engine.h"
#include "platform/scene_wiring.h"
#include "session/scene_names.h"

namespace {

platform::EngineConfig quiet() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

// An empty list gives an empty text, so a comparison with "" passes only without faults, and a
// failure prints them all.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

class SceneWiringTest : public ::testing::Test {
 protected:
  SceneWiringTest() : engine_(quiet()) { app::addServices(engine_, app::Presentation::kHeadless); }
  platform::Engine engine_;
};

TEST_F(SceneWiringTest, EveryRegisteredSceneWiresEveryFieldItsComponentsNeed) {
  const std::vector<std::string> names = engine_.scenes().names();
  // Without these two checks, an empty registry would let the loop below pass with nothing tested.
  ASSERT_NE(std::find(names.begin(), names.end(), scene_names::kLoading), names.end());
  ASSERT_NE(std::find(names.begin(), names.end(), scene_names::kGame), names.end());
  for (const std::string& name : names) {
    engine_.openScene(name);
    ASSERT_EQ(engine_.sceneName(), name);
    EXPECT_EQ(joined(platform::wiringFaults(engine_)), "") << "in scene " << name;
  }
}

TEST_F(SceneWiringTest, AFieldLeftEmptyIsNamedWithItsComponentAndObject) {
  engine_.openScene(scene_names::kGame);
  // Starting from no faults shows that the single one below comes from clearing timee.
  ASSERT_TRUE(platform::wiringFaults(engine_).empty());
  auto* countdown = engine_.findComponent<Yandin>();
  ASSERT_NE(countdown, nullptr);
  countdown->timee = nullptr;
  const std::vector<std::string> faults = platform::wiringFaults(engine_);
  ASSERT_EQ(faults.size(), 1U) << joined(faults);
  EXPECT_EQ(faults[0],
            "Yandin on \"" + countdown->object().name() + "\": field timee is not wired");
}

TEST_F(SceneWiringTest, AFieldPointingOutsideTheSceneIsNamed) {
  engine_.openScene(scene_names::kGame);
  auto* countdown = engine_.findComponent<Yandin>();
  ASSERT_NE(countdown, nullptr);
  // This engine lives to the end of the test, so stranger is a valid object that belongs to
  // another scene. A null pointer would be reported as not wired instead.
  platform::Engine other(quiet());
  platform::SceneObject* stranger = nullptr;
  other.openScene("other", [&](platform::Engine& e) { stranger = &e.createObject("panel"); });
  countdown->yandiPanel = stranger;
  const std::vector<std::string> faults = platform::wiringFaults(engine_);
  ASSERT_EQ(faults.size(), 1U) << joined(faults);
  EXPECT_EQ(faults[0], "Yandin on \"" + countdown->object().name() +
                           "\": field yandiPanel points at nothing in the scene");
}

}  // namespace
