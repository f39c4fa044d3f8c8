/*
 * Plays the game scene with keyboard, gamepad, stick and pointer input and checks the answer: side
 * sections sliding, the run pausing, the tutorial moving on, buttons being pressed and prompts
 * changing their words. Keys travel through short automation scripts and pad events go straight
 * into the input subsystem; both then let frames pass, so that the scene has reacted before
 * anything is asserted. Tests that are not about the guide clear the first-run flag in the
 * preferences before opening the game, because otherwise the scene starts with the guide on top.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_driver.h"
#include "app/input_commands.h"
#include "controls/mobile_input.h"
#include "controls/mobiletouchbas.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "session/saved_keys.h"
#include "tests/run/game_fixture.h"

namespace {

using platform::InputEvent;
using testing_support::GameFixture;

// A section its opening clip has slid fully out.
constexpr float kFullyOpen = 0.737F;

// The real game scene played with keys (through the driver's `key` command, as a script
// would) and gamepad events (fed to Input, as the window feeds them).
class KeysTest : public GameFixture {
 public:
  // These helpers are public because the callables in the device and hint tables are not members
  // and call them through a KeysTest reference.
  platform::Input& input() { return *engine().subsystem<platform::Input>(); }
  platform::UiSystem& ui() { return *engine().subsystem<platform::UiSystem>(); }
  // Looked up again on each call, so no reference in the fixture goes stale when the scene is
  // rebuilt.
  MobileInput& swipes() { return *object("direc").getComponent<MobileInput>(); }
  // A pointer, since absence is a result here: it is null once the tutorial has been completed.
  Mobiletouchbas* tutorial() { return object("direc").getComponent<Mobiletouchbas>(); }
  float x(const char* section) { return object(section).localPosition().x; }
  std::string text(const char* name) {
    return object(name).getComponent<platform::Label>()->text();
  }
  // The tutorial holds the car at a hint by making its body kinematic, so that flag stands for
  // "stopped and waiting".
  bool frozen() { return object("car").getComponent<platform::RigidBody>()->isKinematic(); }
  bool paused() { return engine().time().timeScale() == 0.0F; }

  // Each call makes a new driver over the same engine, so the game's state carries on from one
  // script to the next. A frame lasts 1000 / 60, about 16.7 ms. The assertion returns from this
  // helper only: after a failed script the test is marked as failed but its body continues.
  void script(const std::string& lines) {
    std::ostringstream out;
    std::ostringstream err;
    app::AutomationDriver driver(engine(), 1000.0 / 60.0, out);
    app::addInputCommands(driver);
    std::istringstream in(lines);
    ASSERT_EQ(driver.run(in, err), 0) << err.str();
  }
  // The driver's key press: down for one frame, then up.
  void key(const std::string& name) { script("key " + name + "\nframes 1\n"); }
  // A gamepad button pressed for one frame.
  void pad(const std::string& button) {
    // The frame between the two events lets the game see the button down; the frame after the
    // release lets the next press count as a new one.
    input().feed(InputEvent::padButtonDown(kPad, button));
    frames(1);
    input().feed(InputEvent::padButtonUp(kPad, button));
    frames(1);
  }
  // The left stick pushed along `axis` to `value` for one frame, then let go.
  void stick(InputEvent::Axis axis, float value) {
    input().feed(InputEvent::padAxis(kPad, axis, value));
    frames(1);
    // Back to the centre, so that a second push the same way is a new gesture and not one long
    // hold.
    input().feed(InputEvent::padAxis(kPad, axis, 0.0F));
    frames(1);
  }

  // The press, the release and the axis events share one device id, so they belong to the same
  // pad.
  static constexpr std::int64_t kPad = 4;
};

// One way of giving the four swipes.
struct Device {
  const char* name;
  std::function<void(KeysTest&, int direction)> swipe;  // 0 left, 1 right, 2 up, 3 down
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Device; without it a failing case would be printed as raw bytes.
void PrintTo(const Device& d, std::ostream* out) { *out << d.name; }

class KeySwipesTest : public KeysTest, public ::testing::WithParamInterface<Device> {};

// The waits bracket the slide and the timer. 0.6 s is enough for a section to travel its whole
// way; 1 s after the up swipe both sections must still be out, and 1.5 s after it both must be in
// again. Changing rightTime or leftTime so that closing falls outside that half second breaks the
// last checks.
TEST_P(KeySwipesTest, EachPressIsTheSwipeWithItsSoundAndItsTimedClosing) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  swipes().setEnabled(true);  // on the main menu, so the car stands still
  const auto& mp5 = *object("mp5").getComponent<platform::AudioSource>();
  const auto swipe = [&](int direction) { GetParam().swipe(*this, direction); };

  swipe(1);
  EXPECT_TRUE(swipes().sagac);
  EXPECT_FALSE(swipes().solac);
  EXPECT_EQ(mp5.lastOneShotName(), "acM");
  seconds(0.6F);
  EXPECT_GE(x("aracSag"), kFullyOpen);
  swipe(0);
  EXPECT_TRUE(swipes().solac);
  seconds(0.6F);
  // The left section moves towards negative x, hence the mirrored bound.
  EXPECT_LE(x("aracSol"), -kFullyOpen);

  swipe(3);
  EXPECT_FALSE(swipes().sagac) << "down pulls both in before their time";
  EXPECT_FALSE(swipes().solac);
  EXPECT_EQ(mp5.lastOneShotName(), "kapaM");
  seconds(0.6F);
  // Compared exactly: the closing slide has to end on 0 itself, not just near it.
  EXPECT_EQ(x("aracSag"), 0.0F);
  EXPECT_EQ(x("aracSol"), 0.0F);

  swipe(2);
  EXPECT_TRUE(swipes().sagac && swipes().solac);
  seconds(1.0F);
  EXPECT_TRUE(swipes().sagac && swipes().solac) << "out for rightTime and leftTime";
  seconds(0.5F);
  EXPECT_FALSE(swipes().sagac || swipes().solac) << "closed by the timer, as after a swipe";
}

// Indexed by the direction code of Device::swipe, so these three arrays must keep the order left,
// right, up, down.
const std::array<const char*, 4> kArrows = {"Left", "Right", "Up", "Down"};
const std::array<const char*, 4> kLetters = {"A", "D", "W", "S"};
const std::array<const char*, 4> kDpad = {"PadLeft", "PadRight", "PadUp", "PadDown"};

INSTANTIATE_TEST_SUITE_P(
    Devices, KeySwipesTest,
    ::testing::Values(Device{"ArrowKeys", [](KeysTest& t, int d) { t.key(kArrows[d]); }},
                      Device{"Letters", [](KeysTest& t, int d) { t.key(kLetters[d]); }},
                      Device{"Dpad", [](KeysTest& t, int d) { t.pad(kDpad[d]); }},
                      Device{"Stick",
                             [](KeysTest& t, int d) {
                               // Codes 0 and 1 take the horizontal axis, 2 and 3 the vertical one,
                               // and left and down are negative. Up, code 2, becomes kY at 0.9;
                               // down, code 3, becomes kY at -0.9.
                               t.stick(d < 2 ? InputEvent::Axis::kX : InputEvent::Axis::kY,
                                       d == 0 || d == 3 ? -0.9F : 0.9F);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes through the whole first-time path in order: the guide, tap to play, then four hints that
// each stop the car until their own swipe comes.
TEST_F(KeysTest, TheTutorialTakesKeysAndPadsWhereItWaitsForASwipeAndNamesThem) {
  openGame();
  for (int step = 0; step < 5; ++step) {
    key("Return");  // the guide's next, four times, then its last step
  }
  EXPECT_FALSE(active("women5"));
  key("Space");  // tap to play
  ASSERT_NE(tutorial(), nullptr);
  ASSERT_TRUE(tutorial()->enabled());

  struct Hint {
    // A swipe in a direction the hint does not ask for. It also settles the wording, which follows
    // the device used last: a key brings key names, the pad brings stick and d-pad, the script's
    // swipe brings touch words.
    std::function<void(KeysTest&)> refused;
    // The direction asked for, in two cases from another device than the refused press: the
    // wording does not limit what is accepted.
    std::function<void(KeysTest&)> accepted;
    const char* card;   // the hint's card, whose line of words is "<card>Text"
    const char* words;  // that line once the refused press has been made
  };
  const std::vector<Hint> hints{
      {[](KeysTest& t) { t.key("A"); }, [](KeysTest& t) { t.key("D"); }, "hintRight",
       "Press Right or D to slide the right section out"},
      {[](KeysTest& t) { t.pad("PadRight"); }, [](KeysTest& t) { t.pad("PadLeft"); }, "hintLeft",
       "Push the stick or d-pad left to slide the left section out"},
      {[](KeysTest& t) { t.script("swipe down\n"); }, [](KeysTest& t) { t.key("Up"); }, "hintUp",
       "Swipe up to slide both sections out"},
      {[](KeysTest& t) { t.key("Up"); }, [](KeysTest& t) { t.stick(InputEvent::Axis::kY, -1.0F); },
       "hintDown", "Press Down or S to pull both sections in"},
  };
  for (std::size_t i = 0; i < hints.size(); ++i) {
    SCOPED_TRACE(i + 1);
    // A result of 14 means the wait ran out and the car never stopped. The assertion is fatal
    // because the rest of the round needs a waiting hint.
    ASSERT_LT(until([this] { return frozen(); }, 14.0F), 14.0F) << "the car stops at the hint";
    hints[i].refused(*this);
    seconds(0.5F);
    EXPECT_TRUE(frozen()) << "only the hint's swipe releases the car";
    EXPECT_EQ(text((std::string(hints[i].card) + "Text").c_str()), hints[i].words);
    hints[i].accepted(*this);
    seconds(0.3F);
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(active("geciciPanel"));
  }
  EXPECT_EQ(prefs().getInt(keys::kFirstRunDue), 0) << "the stick's push down finished it";
  EXPECT_EQ(tutorial(), nullptr);
  EXPECT_TRUE(swipes().enabled());
}

TEST_F(KeysTest, EscapePAndStartPauseARunAndResumeIt) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  key("Escape");
  EXPECT_FALSE(paused()) << "the menu has no run to pause";
  run().tapToplay();
  seconds(2.0F);
  const std::vector<std::function<void()>> toggles{[this] { key("Escape"); }, [this] { key("P"); },
                                                   [this] { pad("PadStart"); }};
  // Each way must undo its own pause, which leaves the run going for the next one.
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    SCOPED_TRACE(i);
    toggles[i]();
    EXPECT_TRUE(paused());
    EXPECT_TRUE(active("oyuniciAyar"));
    toggles[i]();
    EXPECT_FALSE(paused());
    EXPECT_FALSE(active("oyuniciAyar"));
    EXPECT_TRUE(active("pauseBtn"));
  }
}

TEST_F(KeysTest, SwipeKeysPressedWhileNoSwipeCountsDoNotSwipeLater) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  key("Right");  // on the menu
  run().tapToplay();
  seconds(0.5F);
  // A press remembered from the menu would have opened the right section as the run began.
  EXPECT_FALSE(swipes().sagac);

  key("Escape");
  key("Left");
  pad("PadUp");
  key("Escape");
  seconds(0.5F);
  EXPECT_FALSE(swipes().sagac || swipes().solac) << "pressed while paused";
  // Swipes do count in this run, so the checks above did not pass merely because input was dead.
  key("Right");
  EXPECT_TRUE(swipes().sagac);
}

TEST_F(KeysTest, SpaceEnterAndAPressTheScreensMainButton) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  pad("PadA");
  EXPECT_TRUE(active("oyuniciMenu")) << "tap to play";
  EXPECT_FALSE(active("anaMenu"));
  seconds(1.5F);
  key("Escape");
  // While the run is paused, the main button is resume.
  key("Return");
  EXPECT_FALSE(paused()) << "resume";

  object("yandiPanel").setActive(true);  // the results screen, as the countdown opens it
  frames(1);
  // The advert lies over the panel, so the key must not reach the button below it. Once the advert
  // is closed, the same key does.
  key("Space");
  EXPECT_TRUE(active("yandiPanel")) << "the results' advert covers play again";
  script("click adClose\n");
  key("Space");
  frames(2);
  EXPECT_FALSE(active("yandiPanel")) << "play again: a fresh scene";
  EXPECT_TRUE(active("oyuniciMenu")) << "which starts a run at once";
}

TEST_F(KeysTest, TabAndTheDpadMoveAVisibleFocusThatEnterPresses) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  frames(1);
  EXPECT_EQ(ui().focusedButton(), nullptr) << "no focus until a key asks for one";
  key("Tab");
  platform::Button* first = ui().focusedButton();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->focused());
  EXPECT_TRUE(ui().reachable(*first));
  pad("PadDown");
  platform::Button* second = ui().focusedButton();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(first->focused());
  pad("PadUp");
  EXPECT_EQ(ui().focusedButton(), first);

  // Walk to tap to play and press it.
  auto* play = object("tapPlaybtn").getComponent<platform::Button>();
  // The cap ends the walk if Tab never arrives at the button, and the assertion after it then
  // reports the failure.
  for (int i = 0; i < 40 && ui().focusedButton() != play; ++i) {
    key("Tab");
  }
  ASSERT_EQ(ui().focusedButton(), play);
  key("Return");
  EXPECT_TRUE(active("oyuniciMenu"));
  seconds(1.0F);

  // In a run the d-pad swipes and leaves the focus alone.
  key("Tab");
  platform::Button* inRun = ui().focusedButton();
  ASSERT_NE(inRun, nullptr);
  pad("PadRight");
  EXPECT_TRUE(swipes().sagac);
  EXPECT_EQ(ui().focusedButton(), inRun);

  const platform::Vec2 corner{5.0F, 5.0F};
  input().feed(InputEvent::mouseDown(0, corner));
  frames(1);
  input().feed(InputEvent::mouseUp(0, corner));
  frames(1);
  EXPECT_EQ(ui().focusedButton(), nullptr) << "pointing again hides the focus";
}

TEST_F(KeysTest, TheGuideTellsHowToPlayWithWhatThePlayerLastUsed) {
  openGame();
  frames(1);
  const char* const pointerWords = "Hi, I'm Mia. Welcome to the garage! Let me show you around.";
  EXPECT_EQ(text("women1Text"), pointerWords);
  // Only the words change with the device, not the step: the pad button brings pad wording and the
  // drag brings the pointer's back.
  pad("PadX");
  EXPECT_EQ(text("women1Text"),
            "Hi, I'm Mia. Welcome to the garage! Press A and I'll show you around.");
  script("drag 5 5 6 6 1\n");
  EXPECT_EQ(text("women1Text"), pointerWords);

  key("Return");
  key("Return");  // to the third step, which says how to play
  ASSERT_TRUE(active("women3"));
  EXPECT_EQ(
      text("women3Text"),
      "Press Space to play. The arrow keys or A, D, W, S slide the side sections; Esc pauses.");
  // The Return presses counted as keyboard use, so this step opened with key names; a pad button
  // now rewrites the same label in place.
  pad("PadB");
  EXPECT_EQ(text("women3Text"),
            "Press A to play. The stick or the d-pad slides the side sections; Start pauses.");
}

}  // namespace
