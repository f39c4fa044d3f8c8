/*
 * Feeds pointer events to a small engine and checks what the UI system, its buttons, sliders and
 * rectangles make of them. Rig creates the engine, adds Input and then UiSystem, and opens a scene
 * built by a callback; the pointer tests feed events to Input, tick, and then look at the result.
 * FocusRow puts four buttons on top of a Rig for the focus tests, which mostly call the UI system
 * directly. Tests that set no screen size rely on canvas units and screen pixels being the same,
 * 1080 x 1920.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/modal_layer.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace {

using platform::Button;
using platform::Engine;
using platform::InputEvent;
using platform::Panel;
using platform::SceneObject;
using platform::Slider;
using platform::UiRect;
using platform::Vec2;

// An engine with Input and the UI system; the scene comes from each test.
struct Rig {
  // The body runs after the member initialisers below, so both subsystems exist by the time the
  // scene is built. `build` is called before the constructor returns, so tests may use the
  // pointers it stores straight away.
  explicit Rig(const std::function<void(Engine&)>& build) { engine.openScene("t", build); }

  // A press and release at `point` (screen pixels), a frame each.
  void tap(Vec2 point) {
    input.feed(InputEvent::mouseDown(0, point));
    engine.tick(1.0F / 60);
    input.feed(InputEvent::mouseUp(0, point));
    engine.tick(1.0F / 60);
  }

  Engine engine{[] {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }()};
  // Declaration order matters here: the engine must exist before its subsystems, and UiSystem is
  // handed the Input made just before it.
  platform::Input& input = engine.addSubsystem<platform::Input>();
  platform::UiSystem& ui = engine.addSubsystem<platform::UiSystem>(engine, input);
};

// A 200 x 100 button at the centre of the canvas (or of its parent) that counts its clicks.
Button& countingButton(Engine& e, const char* name, int& clicks, SceneObject* parent = nullptr) {
  SceneObject& object = e.createObject(name, parent);
  object.addComponent<UiRect>(Vec2(200, 100));
  auto& button = object.addComponent<Button>();
  // The listener keeps a reference to `clicks`, so the counter has to outlive the engine; the
  // tests declare it before their Rig.
  button.addOnClick([&clicks] { ++clicks; });
  return button;
}

// The middle of the 1080 x 1920 canvas. A button from countingButton covers x 440 to 640 and y 910
// to 1010 around it.
const Vec2 kCentre(540, 960);

// The slider stands alone, without an engine or an object. The steps share one slider, so each row
// starts from the value the row before it left: 20 is clamped to 10 and notifies, then 30 is
// clamped to the same 10 and stays silent. Narrowing the range to 0..2 pulls 4 down to 2, which
// counts as a change.
TEST(Slider, ClampsToItsRangeAndNotifiesOnlyOnChange) {
  struct Step {
    std::function<void(Slider&)> act;
    float value;
    int notifications;  // total so far
  };
  Slider slider;
  slider.setRange(0, 10);
  int notifications = 0;
  float notified = -1;
  // Added after the first setRange, so that call is not part of the count.
  slider.addOnValueChanged([&](float v) {
    ++notifications;
    notified = v;
  });
  const std::vector<Step> steps{
      {[](Slider& s) { s.setValue(5); }, 5, 1},
      {[](Slider& s) { s.setValue(5); }, 5, 1},
      {[](Slider& s) { s.setValue(20); }, 10, 2},
      {[](Slider& s) { s.setValue(30); }, 10, 2},
      {[](Slider& s) { s.setValue(-3); }, 0, 3},
      {[](Slider& s) { s.setValueWithoutNotify(4); }, 4, 3},
      {[](Slider& s) { s.setRange(0, 2); }, 2, 4},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i].act(slider);
    EXPECT_EQ(slider.value(), steps[i].value);
    EXPECT_EQ(notifications, steps[i].notifications);
  }
  // The last notification came from setRange and carried the clamped value, not the 4 that was set
  // silently.
  EXPECT_EQ(notified, 2.0F);
}

// Each case is tried both ways, by a pointer tap and by a direct click(), whose return value has
// to tell whether a click happened. The plain case shows that the tap does land on the button, so
// the zeros in the other rows come from their setup.
TEST(Button, HiddenOrNonInteractableButtonsNeverClick) {
  struct Case {
    const char* name;
    std::function<void(Button&)> setup;
    int clicks;
  };
  const std::vector<Case> cases{
      {"plain", [](Button&) {}, 1},
      {"not interactable", [](Button& b) { b.setInteractable(false); }, 0},
      {"object hidden", [](Button& b) { b.object().setActive(false); }, 0},
      {"parent hidden", [](Button& b) { b.object().parent()->setActive(false); }, 0},
      {"component disabled", [](Button& b) { b.setEnabled(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int clicks = 0;
    Button* button = nullptr;
    Rig rig([&](Engine& e) {
      // The parent is there so that one case can hide the button through it, leaving the button's
      // own object active.
      button = &countingButton(e, "button", clicks, &e.createObject("parent"));
    });
    c.setup(*button);
    rig.tap(kCentre);
    EXPECT_EQ(clicks, c.clicks) << "tapped";
    // Cleared so that click() is counted by itself and not added to the tap's result.
    clicks = 0;
    EXPECT_EQ(button->click(), c.clicks == 1);
    EXPECT_EQ(clicks, c.clicks) << "click()";
  }
}

// Scene order decides what lies on top, later objects above earlier ones. The topmost raycast
// target under the pointer takes the press; a panel that is the button's own child passes it to
// the button, while an unrelated panel above keeps it.
TEST(UiSystem, ATopmostRaycastTargetBlocksTheButtonBeneath) {
  struct Case {
    const char* name;
    bool panelAbove;     // the panel comes after the button in scene order
    bool panelIsChild;   // the panel is the button's own child
    bool raycastTarget;  // the panel stops presses
    int clicks;
  };
  const std::vector<Case> cases{
      {"covering panel", true, false, true, 0},
      {"covering panel that lets presses through", true, false, false, 1},
      {"panel beneath the button", false, false, true, 1},
      {"the button's own child", true, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int clicks = 0;
    Rig rig([&](Engine& e) {
      const auto addPanel = [&](SceneObject* parent) {
        SceneObject& panel = e.createObject("panel", parent);
        // As large as the canvas, so the tap at the centre is always within the panel and the
        // cases differ only in order, parent and raycast setting.
        panel.addComponent<UiRect>(Vec2(1080, 1920));
        panel.addComponent<Panel>().setRaycastTarget(c.raycastTarget);
      };
      // Creation order gives the stacking, so the panel is added either before the button or after
      // it. The child case also needs the button to exist first, as its parent.
      if (!c.panelAbove) {
        addPanel(nullptr);
      }
      Button& button = countingButton(e, "button", clicks);
      if (c.panelAbove) {
        addPanel(c.panelIsChild ? &button.object() : nullptr);
      }
    });
    rig.tap(kCentre);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(UiSystem, AModalLayerKeptAcrossLoadsStaysAboveTheSceneLoadedUnderIt) {
  // A blocking layer made in the first scene and kept: its backdrop covers the screen, and a
  // second layer kept above it (as a playing advert is) stays above it.
  int clicks = 0;
  SceneObject* layer = nullptr;
  SceneObject* above = nullptr;
  Rig rig([&](Engine& e) {
    layer = &e.createObject("layer");
    layer->addComponent<UiRect>(Vec2(1080, 1920));
    layer->addComponent<platform::ModalLayer>();
    // No setRaycastTarget call is made, so this relies on a Panel stopping presses by default.
    layer->addComponent<Panel>();
    e.keepAcrossLoads(*layer);
    // It has no rectangle and no panel, so it cannot take the press itself; just its place among
    // the roots is checked.
    above = &e.createObject("above");
    e.keepAcrossLoads(*above);
  });
  rig.engine.scenes().add("next", [&](Engine& e) { countingButton(e, "button", clicks); });
  rig.engine.loadScene("next");
  // After this tick the new scene's root is in place, with the kept roots behind it in their old
  // order.
  rig.engine.tick(1.0F / 60);
  const std::vector<SceneObject*>& roots = rig.engine.roots();
  // Fatal, because the lines below index the list.
  ASSERT_EQ(roots.size(), 3U);
  EXPECT_EQ(roots[0]->name(), "button");
  EXPECT_EQ(roots[1], layer) << "drawn over the loaded scene";
  EXPECT_EQ(roots[2], above) << "a kept root above it stays above";
  rig.tap(kCentre);
  EXPECT_EQ(clicks, 0) << "the button beneath takes no press";

  // The pointer dates from the first scene and can still be used because the object was kept
  // through the load.
  layer->setActive(false);
  rig.tap(kCentre);
  EXPECT_EQ(clicks, 1) << "once the layer goes, the button works";
}

TEST(UiSystem, APressReleasedAwayFromTheButtonDoesNotClick) {
  int clicks = 0;
  Button* button = nullptr;
  Rig rig([&](Engine& e) { button = &countingButton(e, "button", clicks); });
  rig.input.feed(InputEvent::mouseDown(0, kCentre));
  rig.engine.tick(1.0F / 60);
  EXPECT_TRUE(button->pressed());
  // The button ends at x = 640, so 900 is off it at the same height.
  rig.input.feed(InputEvent::mouseMotion({900, 960}));
  rig.engine.tick(1.0F / 60);
  EXPECT_FALSE(button->pressed()) << "shown pressed only while the pointer is over it";
  rig.input.feed(InputEvent::mouseUp(0, {900, 960}));
  rig.engine.tick(1.0F / 60);
  EXPECT_EQ(clicks, 0);
  // The release has to end the press even though it made no click, or the system would go on
  // holding the button.
  EXPECT_EQ(rig.ui.pressedButton(), nullptr);
}

TEST(UiSystem, APressedSliderFollowsThePointerAlongItsTrack) {
  Slider* slider = nullptr;
  std::vector<float> changes;
  Rig rig([&](Engine& e) {
    SceneObject& object = e.createObject("slider");
    object.addComponent<UiRect>(Vec2(800, 60));  // x from 140 to 940
    slider = &object.addComponent<Slider>();
    slider->setRange(0, 100);
    slider->addOnValueChanged([&](float v) { changes.push_back(v); });
  });
  // All five events are fed before a single tick, so they must be worked through one by one;
  // looking at the final pointer state alone would lose the first changes. x = 340 gives (340 -
  // 140) / 800, a quarter of the track, so 25; 740 gives 75; 1070 is past the end and is held at
  // 100. The y of 2000 is off the slider, but once pressed it follows x alone.
  rig.input.feed(InputEvent::mouseDown(0, {340, 960}));
  rig.input.feed(InputEvent::mouseMotion({740, 2000}));
  rig.input.feed(InputEvent::mouseMotion({1070, 2000}));
  rig.input.feed(InputEvent::mouseUp(0, {1070, 2000}));
  // This would move the slider to 0 if the release had not ended the drag.
  rig.input.feed(InputEvent::mouseMotion({140, 960}));
  rig.engine.tick(1.0F / 60);
  EXPECT_EQ(changes, (std::vector<float>{25, 75, 100}));
  EXPECT_EQ(rig.ui.draggedSlider(), nullptr);
}

// Four buttons in a row across the canvas, "b0" to "b3", each counting its clicks; b1 is not
// interactable, b2 sits under a covering panel, and b3 is hidden.
struct FocusRow {
  // The builder runs while `rig` is being constructed and fills `buttons` through `this`; the
  // click listeners keep `this` as well, so a FocusRow has to stay where it was made.
  FocusRow()
      : rig([this](Engine& e) {
          for (int i = 0; i < 4; ++i) {
            SceneObject& object = e.createObject("b" + std::to_string(i));
            // The offsets from the canvas centre are -375, -125, 125 and 375, which leaves 50
            // units between neighbouring buttons.
            object.addComponent<UiRect>(Vec2(200, 100), Vec2(0.5F, 0.5F),
                                        Vec2(static_cast<float>(i - 2) * 250.0F + 125.0F, 0));
            buttons[i] = &object.addComponent<Button>();
            buttons[i]->addOnClick([this, i] { ++clicks[i]; });
          }
          buttons[1]->setInteractable(false);
          SceneObject& cover = e.createObject("cover");
          // Shares b2's offset and reaches 10 units past it on either side, x 15 to 235, so it
          // touches neither b1, which ends at -25, nor b3, which starts at 275.
          cover.addComponent<UiRect>(Vec2(220, 120), Vec2(0.5F, 0.5F), Vec2(125, 0));
          cover.addComponent<Panel>();
          buttons[3]->object().setActive(false);
        }) {}

  // The index of the focused button, or -1.
  [[nodiscard]] int focused() const {
    for (int i = 0; i < 4; ++i) {
      // The focus is known in two places, the UI system and the button's own flag, and the checks
      // here make sure that they agree.
      if (rig.ui.focusedButton() == buttons[i]) {
        EXPECT_TRUE(buttons[i]->focused());
        return i;
      }
      EXPECT_FALSE(buttons[i]->focused());
    }
    return -1;
  }

  // Both arrays must be declared before `rig`. Members are initialised in declaration order, so
  // with `rig` first, the empty initialiser of `buttons` would run afterwards and null the
  // pointers that the builder had just stored.
  std::array<Button*, 4> buttons{};
  std::array<int, 4> clicks{};
  Rig rig;
};

TEST(UiSystem, OnlyButtonsAPressWouldClickAreReachable) {
  FocusRow row;
  EXPECT_EQ(row.rig.ui.reachableButtons(), (std::vector<Button*>{row.buttons[0]}));
  // A refused click returns false and leaves the counters alone, so the totals below come from
  // b0's single click.
  EXPECT_FALSE(row.rig.ui.clickIfReachable(*row.buttons[2])) << "covered";
  EXPECT_FALSE(row.rig.ui.clickIfReachable(*row.buttons[1])) << "not interactable";
  EXPECT_TRUE(row.rig.ui.clickIfReachable(*row.buttons[0]));
  EXPECT_EQ(row.clicks, (std::array<int, 4>{1, 0, 0, 0}));
  EXPECT_EQ(row.rig.ui.clickCount(), 1);
  EXPECT_EQ(row.rig.ui.lastClicked(), row.buttons[0]->handle());
}

// A move counts places along the list of reachable buttons and wraps at both ends. From no focus,
// 1 lands on the first and -1 on the last. With three reachable, -4 from index 2 gives -2, which
// wraps to 1; with one reachable, each move comes back to it.
TEST(UiSystem, TheFocusWalksTheReachableButtonsInSceneOrderAndWraps) {
  struct Step {
    int move;
    int focused;
  };
  struct Case {
    const char* name;
    bool uncoverAndEnable;  // b1 interactable and b2 uncovered
    std::vector<Step> steps;
  };
  const std::vector<Case> cases{
      {"one reachable", false, {{1, 0}, {1, 0}, {-1, 0}}},
      {"three reachable, forward", true, {{1, 0}, {1, 1}, {1, 2}, {1, 0}}},
      {"three reachable, back from none", true, {{-1, 2}, {-1, 1}, {-1, 0}, {-1, 2}}},
      {"three reachable, two at once", true, {{1, 0}, {2, 2}, {-4, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusRow row;
    if (c.uncoverAndEnable) {
      row.buttons[1]->setInteractable(true);
      // Hiding the cover brings b2 within reach. b3 stays hidden, so the list is b0, b1 and b2.
      row.rig.engine.findObject("cover")->setActive(false);
    }
    EXPECT_EQ(row.focused(), -1) << "no focus shows before a key moves it";
    for (const Step& step : c.steps) {
      row.rig.ui.moveFocus(step.move);
      EXPECT_EQ(row.focused(), step.focused) << "after moving " << step.move;
    }
  }
}

TEST(UiSystem, TheFocusClicksItsButtonAndGoesWhenThePointerOrTheButtonDoes) {
  FocusRow row;
  row.rig.ui.moveFocus(1);
  EXPECT_TRUE(row.rig.ui.clickFocused());
  EXPECT_EQ(row.clicks[0], 1);
  EXPECT_EQ(row.focused(), 0) << "a click keeps the focus where it is";

  // The point lies on none of the buttons, so the focus goes because of the press itself and not
  // because of a click.
  row.rig.tap({10, 10});  // a pointer press anywhere
  EXPECT_EQ(row.focused(), -1);
  EXPECT_FALSE(row.rig.ui.clickFocused());

  row.rig.ui.moveFocus(1);
  row.buttons[0]->setInteractable(false);
  // The tick gives the system the chance to notice that its focused button can no longer be
  // reached.
  row.rig.engine.tick(1.0F / 60);
  EXPECT_EQ(row.focused(), -1) << "a button out of reach loses the focus";
  row.rig.ui.moveFocus(1);
  EXPECT_EQ(row.focused(), -1) << "nothing is left to focus";
}

// The scale is the smaller of width / 1080 and height / 1920, so the canvas fits whole. At 1920 x
// 1080 these are about 1.78 and 0.5625, and the 200 x 100 button becomes 112.5 x 56.25 pixels.
TEST(UiRect, ElementsScaleWithTheScreenAndStayCentred) {
  struct Case {
    int width;
    int height;
    float scale;
  };
  const std::vector<Case> cases{{1080, 1920, 1.0F}, {720, 1280, 2.0F / 3}, {1920, 1080, 0.5625F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    int clicks = 0;
    UiRect* centred = nullptr;
    UiRect* corner = nullptr;
    Rig rig([&](Engine& e) {
      Button& button = countingButton(e, "button", clicks);
      centred = button.object().getComponent<UiRect>();
      SceneObject& badge = e.createObject("badge", &button.object());
      corner = &badge.addComponent<UiRect>(Vec2(20, 20), Vec2(1, 1), Vec2(0, 0));
      // With the pivot at its own top right and no offset, the badge's corner falls exactly on the
      // anchor, at any scale.
      corner->setPivot({1, 1});
    });
    // The size changes after the scene is built, so rectangles have to be worked out from the
    // screen given to screenRect(), not fixed at creation.
    rig.input.screen().setSize(c.width, c.height);
    const platform::PixelRect rect = centred->screenRect(rig.input.screen());
    EXPECT_FLOAT_EQ(rect.centre().x, static_cast<float>(c.width) / 2);
    EXPECT_FLOAT_EQ(rect.centre().y, static_cast<float>(c.height) / 2);
    EXPECT_FLOAT_EQ(rect.size.x, 200 * c.scale);
    EXPECT_FLOAT_EQ(rect.size.y, 100 * c.scale);
    const platform::PixelRect badge = corner->screenRect(rig.input.screen());
    EXPECT_FLOAT_EQ(badge.max().x, rect.max().x) << "anchored at its parent's top right";
    EXPECT_FLOAT_EQ(badge.max().y, rect.max().y);
    // The tap is in real pixels, so it also checks that presses are matched to buttons at the new
    // scale.
    rig.tap(rig.input.screen().centre());
    EXPECT_EQ(clicks, 1);
  }
}

}  // namespace
