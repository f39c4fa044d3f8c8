/*
 * Checks how raw input events become state that game code can poll, both per frame and per physics
 * step. Events are fed into Input, the engine is ticked, and a probe component records what each
 * physics step and each update saw. Physics steps are 0.02 s long, so a frame may hold none, one
 * or several. The central rule is that a press or release waits until a step has seen it and is
 * then seen by that step alone. Keys also have a per-frame edge, which does not wait.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/input.h"

namespace {

using platform::Input;
using platform::InputEvent;
using platform::TouchPhase;
using platform::Vec2;

// What one physics step saw.
struct StepView {
  bool down = false;
  bool up = false;
  bool held = false;
  Vec2 mouse{0.0F};
  std::size_t touches = 0;
  std::optional<TouchPhase> firstPhase;
  Vec2 firstPosition{0.0F};
};

// What one frame's update saw of the Escape key.
struct FrameView {
  bool down = false;
  bool held = false;
};

class Probe : public platform::Component {
 public:
  Probe(const Input& input, std::vector<StepView>& steps, std::vector<FrameView>& frames)
      : input_(input), steps_(steps), frames_(frames) {}

  // Runs once per physics step, so the number of recorded views is also the number of steps in the
  // frame.
  void fixedUpdate() override {
    // The phase and position stay unset unless a touch exists, since touch(0) is read only after
    // the count was checked.
    StepView view{input_.mouseButtonDown(0), input_.mouseButtonUp(0), input_.mouseButton(0),
                  input_.mousePosition(),    input_.touchCount(),     std::nullopt};
    if (input_.touchCount() > 0) {
      view.firstPhase = input_.touch(0).phase;
      view.firstPosition = input_.touch(0).position;
    }
    steps_.push_back(view);
  }
  // Runs once per frame even when no physics step does, so it records the per-frame key edge.
  void update() override { frames_.push_back({input_.keyDown("Escape"), input_.key("Escape")}); }

 private:
  const Input& input_;
  std::vector<StepView>& steps_;
  std::vector<FrameView>& frames_;
};

// An engine with Input and a probe object.
struct Rig {
  // The body runs after the members below are built, so the probe can take references to input and
  // both lists. Those references tie the probe to this Rig, which therefore has to stay where it
  // is.
  Rig() {
    engine.openScene("t", [this](platform::Engine& e) {
      e.createObject("probe").addComponent<Probe>(input, steps, frames);
    });
  }
  // Runs one frame of `seconds` and returns the steps it took.
  std::vector<StepView> frame(float seconds) {
    // Only the steps are cleared; frames keeps growing over the life of the rig.
    steps.clear();
    engine.tick(seconds);
    return steps;
  }

  platform::Engine engine{[] {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }()};
  // Declared after engine because it is created from it; members are initialised in the order of
  // declaration.
  Input& input = engine.addSubsystem<Input>();
  std::vector<StepView> steps;
  std::vector<FrameView> frames;
};

TEST(Input, MouseEdgesAreSeenByExactlyOnePhysicsStep) {
  Rig rig;
  rig.input.feed(InputEvent::mouseDown(0, {10, 20}));
  // 0.04 s holds two physics steps. The first gets the press, while the second sees just the
  // button still held.
  std::vector<StepView> seen = rig.frame(0.04F);
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_TRUE(seen[0].down && seen[0].held);
  EXPECT_EQ(seen[0].mouse, Vec2(10, 20));
  EXPECT_FALSE(seen[1].down);
  EXPECT_TRUE(seen[1].held);

  rig.input.feed(InputEvent::mouseUp(0, {30, 20}));
  seen = rig.frame(0.04F);
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_TRUE(seen[0].up);
  EXPECT_FALSE(seen[0].held);
  EXPECT_FALSE(seen[1].up);
  EXPECT_FALSE(rig.input.mouseButtonDown(1)) << "other buttons are untouched";
}

TEST(Input, MouseEdgesWaitForTheNextStepWhileTimeStands) {
  Rig rig;
  // At time scale 0 no physics step runs, however many frames pass, so nothing consumes the edges.
  rig.engine.time().setTimeScale(0.0F);
  rig.input.feed(InputEvent::mouseDown(0, {5, 5}));
  rig.input.feed(InputEvent::mouseUp(0, {5, 5}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(rig.frame(1.0F / 60).empty());
  }
  EXPECT_TRUE(rig.input.mouseButtonDown(0));
  EXPECT_TRUE(rig.input.mouseButtonUp(0));

  rig.engine.time().setTimeScale(1.0F);
  const std::vector<StepView> seen = rig.frame(0.04F);
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_TRUE(seen[0].down && seen[0].up) << "a press and release in one frame are both seen";
  // Held shows the final state, which is released, although the same step also reports the press.
  EXPECT_FALSE(seen[0].held);
  EXPECT_FALSE(seen[1].down || seen[1].up);
}

TEST(Input, AStepSeesAPressWhereItHappenedAndLaterMovesAfterIt) {
  Rig rig;
  rig.input.feed(InputEvent::mouseDown(0, {100, 100}));
  // 0.01 s is too short for a step, so the press stays pending while the mouse moves on.
  EXPECT_TRUE(rig.frame(0.01F).empty());
  rig.input.feed(InputEvent::mouseMotion({150, 100}));
  // The 0.01 s left over plus 0.02 s gives one step and leaves 0.01 s again. That step sees the
  // press at its own position of 100, and the motion to 150 is held back for the step after it.
  std::vector<StepView> seen = rig.frame(0.02F);
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_TRUE(seen[0].down);
  EXPECT_EQ(seen[0].mouse, Vec2(100, 100));
  seen = rig.frame(0.02F);
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].mouse, Vec2(150, 100));
}

TEST(Input, APressAfterAnUnseenReleaseIsSeenWhereItHappened) {
  // A click that stopped time, then a finger or the mouse pressing elsewhere to go on.
  for (const bool finger : {false, true}) {
    SCOPED_TRACE(finger ? "finger" : "mouse");
    Rig rig;
    rig.frame(0.02F);
    rig.input.feed(InputEvent::mouseDown(0, {900, 1800}));
    // This step sees the first press, so only its release is left pending when time stops.
    rig.frame(0.02F);
    rig.engine.time().setTimeScale(0.0F);
    rig.input.feed(InputEvent::mouseUp(0, {900, 1800}));
    rig.frame(1.0F / 60);
    rig.input.feed(finger ? InputEvent::fingerDown(1, {540, 900})
                          : InputEvent::mouseDown(0, {540, 900}));
    rig.frame(1.0F / 60);
    rig.engine.time().setTimeScale(1.0F);
    const std::vector<StepView> seen = rig.frame(0.02F);
    ASSERT_EQ(seen.size(), 1U);
    // The single step gets the release of the first click together with the new press. The
    // position must be that of the new press, or the game would react at the old spot.
    EXPECT_TRUE(seen[0].down && seen[0].up);
    EXPECT_EQ(seen[0].mouse, Vec2(540, 900));
  }
}

TEST(Input, TheFirstFingerDrivesTheMouse) {
  Rig rig;
  rig.input.feed(InputEvent::fingerDown(7, {10, 10}));
  std::vector<StepView> seen = rig.frame(0.02F);
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_TRUE(seen[0].down && seen[0].held);
  EXPECT_EQ(seen[0].mouse, Vec2(10, 10));

  // The second finger's moves are fed between those of the first, to show that the mouse follows
  // finger 7 and not the latest event.
  rig.input.feed(InputEvent::fingerDown(8, {500, 500}));
  rig.input.feed(InputEvent::fingerMotion(8, {600, 600}));
  rig.input.feed(InputEvent::fingerMotion(7, {40, 10}));
  seen = rig.frame(0.02F);
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_FALSE(seen[0].down) << "a second finger is not a mouse press";
  EXPECT_EQ(seen[0].mouse, Vec2(40, 10));
  EXPECT_EQ(seen[0].touches, 2U);

  // Lifting the first finger releases the mouse although finger 8 is still down; the touch count
  // falls to 1.
  rig.input.feed(InputEvent::fingerUp(7, {40, 10}));
  seen = rig.frame(0.02F);
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_TRUE(seen[0].up);
  EXPECT_FALSE(seen[0].held);
  EXPECT_FALSE(rig.input.mouseButton(0)) << "the second finger does not take over the mouse";
  EXPECT_EQ(rig.input.touchCount(), 1U);
}

TEST(Input, TouchPhasesAdvanceOncePerPhysicsStep) {
  using Phases = std::vector<std::optional<TouchPhase>>;
  // One tick of the engine: the events fed before it, its length, and the phase expected in each
  // step it contains.
  struct Frame {
    std::vector<InputEvent> events;
    float seconds;
    Phases phases;  // touch 0's phase in each step; nullopt: no touch
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  const auto down = InputEvent::fingerDown(3, {10, 10});
  const auto move = InputEvent::fingerMotion(3, {20, 10});
  const auto up = InputEvent::fingerUp(3, {20, 10});
  // A phase lasts for one step: a finger pressed and lifted within one frame still gives kBegan
  // and then kEnded in the next step. In the third case the first frame has no step, so its list
  // is empty, and the move has to wait until kBegan was seen. An ended or cancelled touch is gone
  // one step later.
  const std::vector<Case> cases{
      {"press, hold, move, lift",
       {{{down}, 0.04F, {TouchPhase::kBegan, TouchPhase::kStationary}},
        {{move}, 0.04F, {TouchPhase::kMoved, TouchPhase::kStationary}},
        {{up}, 0.04F, {TouchPhase::kEnded, std::nullopt}}}},
      {"press and lift within one frame",
       {{{down, up}, 0.04F, {TouchPhase::kBegan, TouchPhase::kEnded}},
        {{}, 0.02F, {std::nullopt}}}},
      {"a move before any step saw the press",
       {{{down}, 0.01F, {}}, {{move}, 0.04F, {TouchPhase::kBegan, TouchPhase::kMoved}}}},
      {"focus lost cancels",
       {{{down}, 0.02F, {TouchPhase::kBegan}},
        {{InputEvent::focusLost()}, 0.04F, {TouchPhase::kCanceled, std::nullopt}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case, so that no touch or leftover time carries over.
    Rig rig;
    for (const Frame& f : c.frames) {
      for (const InputEvent& event : f.events) {
        rig.input.feed(event);
      }
      Phases phases;
      for (const StepView& step : rig.frame(f.seconds)) {
        phases.push_back(step.firstPhase);
      }
      // Comparing whole lists also checks the number of steps, not just their phases.
      EXPECT_EQ(phases, f.phases);
    }
  }
}

TEST(Input, KeyDownHoldsForTheFrameTheKeyWentDown) {
  Rig rig;
  rig.input.feed(InputEvent::keyDown("Escape"));
  rig.engine.tick(1.0F / 60);
  rig.engine.tick(1.0F / 60);
  // The key is already down, so this must not produce a second press in the third frame.
  rig.input.feed(InputEvent::keyDown("Escape"));  // a repeat while held
  rig.engine.tick(1.0F / 60);
  rig.input.feed(InputEvent::keyUp("Escape"));
  rig.engine.tick(1.0F / 60);
  ASSERT_EQ(rig.frames.size(), 4U);
  EXPECT_TRUE(rig.frames[0].down && rig.frames[0].held);
  EXPECT_TRUE(!rig.frames[1].down && rig.frames[1].held);
  EXPECT_TRUE(!rig.frames[2].down && rig.frames[2].held);
  EXPECT_TRUE(!rig.frames[3].down && !rig.frames[3].held);
  EXPECT_FALSE(rig.input.key("Space"));
}

TEST(Input, AKeyPressWaitsForAPhysicsStepAndIsSeenByOneOnly) {
  Rig rig;
  rig.input.feed(InputEvent::keyDown("Left"));
  // The two frames of 0.005 s add up to 0.01 s, still less than a step, so the press stays pending
  // even after the release. The 0.02 s frame after them brings the step that uses it up.
  rig.frame(0.005F);  // no step in this frame
  EXPECT_TRUE(rig.input.keyDownSinceStep("Left"));
  rig.input.feed(InputEvent::keyUp("Left"));
  rig.frame(0.005F);
  EXPECT_TRUE(rig.input.keyDownSinceStep("Left")) << "released, but no step has seen it yet";
  rig.frame(0.02F);
  EXPECT_FALSE(rig.input.keyDownSinceStep("Left"));

  rig.input.feed(InputEvent::keyDown("Right"));
  rig.frame(0.005F);
  // Taking the press uses it up before any step runs, so one key press is not acted on twice. The
  // held state is separate and stays.
  rig.input.takeStepPress("Right");
  EXPECT_FALSE(rig.input.keyDownSinceStep("Right")) << "taken";
  EXPECT_TRUE(rig.input.key("Right")) << "still held";
}

TEST(Input, TheLastKindOfInputIsWhateverLastWentDown) {
  struct Step {
    InputEvent event;
    platform::InputKind kind;
  };
  using platform::InputKind;
  // The kind changes only when something goes down: releases, repeats of a held key and small
  // stick movements leave it alone. The axis value 0.2 appears twice, after a pad press and after
  // a finger press, and keeps the current kind both times, while 0.9 counts as a push.
  const std::vector<Step> steps{
      {InputEvent::mouseMotion({5, 5}), InputKind::kPointer},
      {InputEvent::keyDown("Tab"), InputKind::kKey},
      {InputEvent::mouseDown(0, {5, 5}), InputKind::kPointer},
      {InputEvent::keyDown("Tab"), InputKind::kPointer},  // a repeat of a held key
      {InputEvent::padButtonDown(7, "PadA"), InputKind::kPad},
      {InputEvent::keyUp("Tab"), InputKind::kPad},
      {InputEvent::padAxis(7, InputEvent::Axis::kX, 0.2F), InputKind::kPad},
      {InputEvent::fingerDown(1, {5, 5}), InputKind::kPointer},
      {InputEvent::padAxis(7, InputEvent::Axis::kX, 0.2F), InputKind::kPointer},  // drift
      {InputEvent::padAxis(7, InputEvent::Axis::kX, 0.9F), InputKind::kPad},
  };
  Rig rig;
  // Before any event the kind is already kPointer.
  EXPECT_EQ(rig.input.lastInputKind(), InputKind::kPointer);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    rig.input.feed(steps[i].event);
    rig.frame(1.0F / 60);
    EXPECT_EQ(rig.input.lastInputKind(), steps[i].kind);
  }
}

TEST(Input, GamepadButtonsAreKeysOfTheirNamesAndAnUnpluggedPadLetsGo) {
  Rig rig;
  rig.input.feed(InputEvent::padButtonDown(1, "PadA"));
  rig.input.feed(InputEvent::padButtonDown(2, "PadStart"));
  // A stick pushed far enough acts as a key too: a positive y gives PadStickUp.
  rig.input.feed(InputEvent::padAxis(1, InputEvent::Axis::kY, 1.0F));
  rig.frame(1.0F / 60);
  EXPECT_TRUE(rig.input.keyDown("PadA"));
  EXPECT_TRUE(rig.input.keyDownSinceStep("PadA"));
  EXPECT_TRUE(rig.input.key("PadStickUp"));
  EXPECT_TRUE(rig.input.key("PadStart"));

  // Removing pad 1 must release what it held, since no button-up will arrive from it any more. Its
  // stick key goes as well.
  rig.input.feed(InputEvent::padRemoved(1));
  rig.frame(1.0F / 60);
  EXPECT_FALSE(rig.input.key("PadA"));
  EXPECT_FALSE(rig.input.key("PadStickUp"));
  EXPECT_TRUE(rig.input.key("PadStart")) << "the other pad still holds it";

  // Keys are tracked per pad, so a release from pad 1 cannot let go of the button that pad 2
  // holds.
  rig.input.feed(InputEvent::padButtonUp(1, "PadStart"));  // not this pad's
  rig.frame(1.0F / 60);
  EXPECT_TRUE(rig.input.key("PadStart"));
  rig.input.feed(InputEvent::padButtonUp(2, "PadStart"));
  rig.frame(1.0F / 60);
  EXPECT_FALSE(rig.input.key("PadStart"));
}

TEST(Input, OnePushOfTheStickPressesOneKeyWhateverItsPathBackToTheCentre) {
  struct Move {
    InputEvent::Axis axis;
    float value;
  };
  struct Case {
    const char* name;
    std::vector<Move> moves;
    // The stick keys that went down, in order.
    std::vector<std::string> presses;
  };
  using A = InputEvent::Axis;
  // A push begins above 0.5, since 0.5 alone presses nothing in the last case, while 0.6 does in
  // the second. It lasts until the stick is back near the centre: 0.4 is still out, 0.1 is not.
  // While it lasts the first direction stays fixed, so turning from right to up adds no second
  // key. On a new push the axis with the larger value decides.
  const std::vector<Case> cases{
      {"drift inside the dead zone", {{A::kX, 0.3F}, {A::kY, -0.3F}, {A::kX, 0.35F}}, {}},
      {"a push right and back", {{A::kX, 0.6F}, {A::kX, 0.0F}}, {"PadStickRight"}},
      {"a push down (y down is negative)", {{A::kY, -0.8F}, {A::kY, 0.0F}}, {"PadStickDown"}},
      {"wobbling while out", {{A::kX, -0.9F}, {A::kX, -0.4F}, {A::kX, -0.9F}}, {"PadStickLeft"}},
      {"turning while out", {{A::kX, 0.9F}, {A::kY, 0.9F}, {A::kX, 0.0F}}, {"PadStickRight"}},
      {"two pushes", {{A::kY, 0.9F}, {A::kY, 0.1F}, {A::kY, 0.9F}}, {"PadStickUp", "PadStickUp"}},
      {"a diagonal push goes by the longer axis", {{A::kX, 0.5F}, {A::kY, 0.6F}}, {"PadStickUp"}},
  };
  const std::vector<std::string> stickKeys{"PadStickLeft", "PadStickRight", "PadStickUp",
                                           "PadStickDown"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    std::vector<std::string> presses;
    for (const Move& move : c.moves) {
      rig.input.feed(InputEvent::padAxis(3, move.axis, move.value));
      // Each move gets a frame of its own, because keyDown holds for one frame and a press would
      // otherwise be missed or merged with the next.
      rig.frame(1.0F / 60);
      for (const std::string& key : stickKeys) {
        if (rig.input.keyDown(key)) {
          // Repeated pushes are recorded again, so the list shows both the order and the number of
          // presses.
          presses.push_back(key);
        }
      }
    }
    EXPECT_EQ(presses, c.presses);
  }
}

}  // namespace
