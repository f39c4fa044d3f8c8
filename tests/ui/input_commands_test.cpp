/*
 * Runs short automation scripts against a small user interface and checks that they act through
 * real input. A script's swipe, drag, touch, click or key goes into the Input subsystem, from
 * which the UI system works the widgets and PointerProbe records what a component would see.
 * Failures come back as an exit code and an error text that names the script line. The screen
 * centre is (540, 960) with y pointing up, and the button positions are offsets from it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/automation_driver.h"
#include "app/input_commands.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace {

using platform::Engine;
using platform::SceneObject;
using platform::TouchPhase;
using platform::UiRect;
using platform::Vec2;

// Notes where physics steps saw the mouse and the first touch go down and up.
class PointerProbe : public platform::Component {
 public:
  explicit PointerProbe(const platform::Input& input) : input_(input) {}

  // Reads input in the physics step, not per frame: a press or release that fell between two steps
  // would be missed and leave the start value in place.
  void fixedUpdate() override {
    if (input_.mouseButtonDown(0)) {
      mouseFrom = input_.mousePosition();
    }
    if (input_.mouseButtonUp(0)) {
      mouseTo = input_.mousePosition();
    }
    // The count is checked first because touch(0) only has meaning while a finger is down or has
    // just been lifted.
    if (input_.touchCount() > 0) {
      const platform::Touch& touch = input_.touch(0);
      if (touch.phase == TouchPhase::kBegan) {
        touchFrom = touch.position;
        ++touches;
      } else if (touch.phase == TouchPhase::kEnded) {
        touchTo = touch.position;
      }
    }
  }
  void update() override { escapes += input_.keyDown("Escape") ? 1 : 0; }

  // -1 lies off the screen, so a position that was never recorded cannot pass for a real one.
  Vec2 mouseFrom{-1};
  Vec2 mouseTo{-1};
  Vec2 touchFrom{-1};
  Vec2 touchTo{-1};
  int touches = 0;
  int escapes = 0;

 private:
  const platform::Input& input_;
};

struct Outcome {
  // 0 when the whole script ran, 2 when a bad line stopped it.
  int code;
  std::vector<nlohmann::json> lines;
  std::string err;
};

struct InputCommandsTest : ::testing::Test {
  InputCommandsTest() {
    // Member initialisers run before this body, so the input and UI subsystems already exist when
    // the scene and its probe are made.
    engine.openScene("t", [this](Engine& e) {
      probe = &e.createObject("probe").addComponent<PointerProbe>(input);
      const auto button = [&](const char* name, Vec2 offset) -> platform::Button& {
        SceneObject& object = e.createObject(name);
        object.addComponent<UiRect>(Vec2(200, 100), Vec2(0.5F, 0.5F), offset);
        auto& b = object.addComponent<platform::Button>();
        b.addOnClick([this] { ++clicks; });
        return b;
      };
      // 600 below the centre, which puts it at (540, 360), well clear of the cover in the middle.
      button("play", {0, -600});
      button("hidden", {0, 600}).object().setActive(false);
      button("locked", {0, 300}).setInteractable(false);
      button("covered", {0, 0});
      // A 400 by 400 panel made after the "covered" button and lying over it. It reaches 200 up
      // from the centre, while "locked" starts at 300 - 50 = 250, so that button fails for its own
      // reason.
      SceneObject& cover = e.createObject("cover");
      cover.addComponent<UiRect>(Vec2(400, 400));
      cover.addComponent<platform::Panel>();
      e.createObject("title").addComponent<platform::Label>("Hello there");
      SceneObject& volume = e.createObject("volume");
      volume.addComponent<UiRect>(Vec2(600, 50), Vec2(0.5F, 0.9F));
      slider = &volume.addComponent<platform::Slider>();
      slider->addOnValueChanged([this](float) { ++sliderChanges; });
    });
  }

  // Each call has a new driver, so script lines count from 1 again, but the engine, the probe and
  // the click counters carry over from one run to the next.
  Outcome run(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    app::AutomationDriver driver(engine, 1000.0 / 60.0, out);
    app::addInputCommands(driver);
    std::istringstream in(script);
    Outcome outcome{driver.run(in, err), {}, err.str()};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      // Every line of output must be JSON; anything else makes the parser throw and fails the
      // test.
      outcome.lines.push_back(nlohmann::json::parse(line));
    }
    return outcome;
  }

  // Declared ahead of input and ui, whose initialisers add themselves to it; changing the order
  // would use an engine not yet built.
  Engine engine{[] {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }()};
  platform::Input& input = engine.addSubsystem<platform::Input>();
  platform::UiSystem& ui = engine.addSubsystem<platform::UiSystem>(engine, input);
  PointerProbe* probe = nullptr;
  platform::Slider* slider = nullptr;
  int clicks = 0;
  int sliderChanges = 0;
};

TEST_F(InputCommandsTest, SwipesDragAFingerThreeHundredPixelsFromTheCentre) {
  struct Case {
    const char* script;
    Vec2 delta;
  };
  // The frames before some swipes shift their start against the physics steps, so press and
  // release have to be seen whatever the timing.
  const std::vector<Case> cases{{"swipe left", {-300, 0}},
                                {"frames 1\nswipe right", {300, 0}},
                                {"frames 2\nswipe up", {0, 300}},
                                {"swipe down", {0, -300}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome o = run(c.script);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(probe->touchFrom, Vec2(540, 960));
    EXPECT_NEAR(probe->touchTo.x - probe->touchFrom.x, c.delta.x, 0.01);
    EXPECT_NEAR(probe->touchTo.y - probe->touchFrom.y, c.delta.y, 0.01);
    EXPECT_EQ(probe->mouseFrom, probe->touchFrom) << "the finger drives the mouse";
    EXPECT_EQ(probe->mouseTo, probe->touchTo);
    EXPECT_FALSE(input.mouseButton(0));
    EXPECT_EQ(input.touchCount(), 0U);
  }
}

TEST_F(InputCommandsTest, DragAndTouchMoveBetweenTheGivenPoints) {
  Outcome o = run("drag 100 200 400 250 10\n");
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(probe->mouseFrom, Vec2(100, 200));
  EXPECT_EQ(probe->mouseTo, Vec2(400, 250));
  EXPECT_EQ(probe->touches, 0) << "a mouse drag is no touch";

  // The shortest touch, a single frame, still has to be seen going down and coming up by physics
  // steps.
  o = run("touch 10 20 30 40 1\n");
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(probe->touchFrom, Vec2(10, 20));
  EXPECT_EQ(probe->touchTo, Vec2(30, 40));
}

TEST_F(InputCommandsTest, ClickPressesAndReleasesTheButtonThroughInput) {
  // The second click works only if the first one has fully let go of the mouse.
  const Outcome o = run("click play\nclick play\n");
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(probe->mouseTo, Vec2(540, 360)) << "released at the button's centre";
}

TEST_F(InputCommandsTest, BadLinesStopTheScriptNamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const std::vector<Case> cases{
      {"frames 1\nclick hidden\n", "script line 2: button 'hidden' is hidden"},
      {"click locked\n", "script line 1: button 'locked' is not interactable"},
      {"click covered\n", "script line 1: button 'covered' is covered"},
      {"click title\n", "script line 1: 'title' has no button"},
      {"text play\n", "script line 1: 'play' has no label"},
      {"slider play 3\n", "script line 1: 'play' has no slider"},
      {"swipe sideways\n", "script line 1: swipe direction must be"},
      {"drag 0 0 1 1 0\n", "script line 1: frame count must be from 1 to 100000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome o = run(c.script);
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  // The hidden, locked and covered buttons share this counter with "play", so 0 means that none of
  // them reacted.
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(input.mouseButton(0)) << "a covered click still releases the mouse";
}

TEST_F(InputCommandsTest, TextSliderAndKeyActAsAUserWould) {
  const Outcome o = run("text title\nslider volume 0.25\nslider volume 7\nkey Escape\nframes 1\n");
  ASSERT_EQ(o.code, 0) << o.err;
  // Only the text command prints a line; the slider, key and frame commands stay silent.
  ASSERT_EQ(o.lines.size(), 1U);
  EXPECT_EQ(o.lines[0],
            nlohmann::json::parse(R"({"cmd":"text","name":"title","value":"Hello there"})"));
  EXPECT_EQ(slider->value(), 1.0F) << "clamped to the range";
  // Both settings count as changes: first to 0.25, then from 0.25 to 1, where the 7 is clamped.
  EXPECT_EQ(sliderChanges, 2);
  EXPECT_EQ(probe->escapes, 1);
  // The key command lets go of the key again, and the probe saw a single press.
  EXPECT_FALSE(input.key("Escape"));
}

}  // namespace
