/*
 * Pins the order in which the engine calls component hooks: waking, starting, the passes of a
 * frame, hiding, destruction, focus and quitting. Recorders placed in a scene append entries such
 * as "a.awake" to a shared vector. A test compares that vector, or one kind of entry picked out by
 * only(), with the order it expects. Several tests clear the vector after the setup, so that just
 * the calls under test remain.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/engine/recorder.h"

namespace {

using platform::Engine;
using platform::EngineConfig;
using testing_support::only;
using testing_support::Recorder;

EngineConfig quiet() {
  EngineConfig config;
  config.echoLog = false;
  return config;
}

TEST(Lifecycle, SceneBuildRunsEveryAwakeBeforeAnyStart) {
  Engine engine(quiet());
  std::vector<std::string> events;
  engine.openScene("test", [&](Engine& e) {
    e.createObject("a").addComponent<Recorder>(events, "a");
    auto& b = e.createObject("b");
    b.addComponent<Recorder>(events, "b");
    // Added last in the builder yet expected first, which shows that adding a component does not
    // wake it on the spot.
    events.push_back("built");
  });
  // Waking and enabling go object by object, but no start comes before the last awake, so a start
  // can count on the awake of objects created later.
  const std::vector<std::string> expected{"built",    "a.awake", "a.enable", "b.awake",
                                          "b.enable", "a.start", "b.start"};
  EXPECT_EQ(events, expected);
}

TEST(Lifecycle, FrameOrderIsFixedThenUpdateThenLate) {
  Engine engine(quiet());
  std::vector<std::string> events;
  engine.openScene("test",
                   [&](Engine& e) { e.createObject("a").addComponent<Recorder>(events, "a"); });
  events.clear();
  // 0.02 s is one fixed step, so the fixed pass runs exactly once; a shorter frame might have
  // none.
  engine.tick(0.02F);
  const std::vector<std::string> expected{"a.fixed", "a.update", "a.late"};
  EXPECT_EQ(events, expected);
}

TEST(Lifecycle, InactiveObjectsWakeWhenFirstActivatedAndEnableEachTime) {
  Engine engine(quiet());
  std::vector<std::string> events;
  platform::SceneObject* panel = nullptr;
  engine.openScene("test", [&](Engine& e) {
    panel = &e.createObject("panel");
    // The panel is hidden before the child exists. The child is never switched off itself and is
    // held back through its parent alone.
    panel->setActive(false);
    e.createObject("child", panel).addComponent<Recorder>(events, "c");
  });
  EXPECT_TRUE(events.empty());

  panel->setActive(true);
  // Waking happens inside setActive(), while the start waits for the next tick.
  EXPECT_EQ(events, (std::vector<std::string>{"c.awake", "c.enable"}));
  engine.tick(1.0F / 60);
  EXPECT_EQ(only(events, "start").size(), 1U);

  panel->setActive(false);
  events.clear();
  engine.tick(1.0F / 60);
  EXPECT_TRUE(events.empty()) << "an inactive object gets no updates";

  panel->setActive(true);
  // No second awake or start: waking happens once in a component's life, enabling each time it is
  // shown again.
  EXPECT_EQ(events, (std::vector<std::string>{"c.enable"}));
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesButStillWakes) {
  Engine engine(quiet());
  std::vector<std::string> events;
  Recorder* recorder = nullptr;
  engine.openScene("test", [&](Engine& e) {
    recorder = &e.createObject("a").addComponent<Recorder>(events, "a");
    // Switching off the component holds back enable, start and the frame passes, but not awake,
    // whereas hiding its object would hold back awake as well.
    recorder->setEnabled(false);
  });
  EXPECT_EQ(events, (std::vector<std::string>{"a.awake"}));
  engine.tick(0.02F);
  EXPECT_EQ(events.size(), 1U);

  recorder->setEnabled(true);
  engine.tick(0.02F);
  EXPECT_EQ(events, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.fixed",
                                              "a.update", "a.late"}));
}

// In its update, shows the objects in `show` and hides those in `hide`.
class Switcher : public platform::Component {
 public:
  void update() override {
    for (platform::SceneObject* o : show) {
      o->setActive(true);
    }
    for (platform::SceneObject* o : hide) {
      o->setActive(false);
    }
    // The lists are emptied after use, so a switch happens in one frame only.
    show.clear();
    hide.clear();
  }
  std::vector<platform::SceneObject*> show;
  std::vector<platform::SceneObject*> hide;
};

TEST(Lifecycle, ObjectsShownOrHiddenDuringAPassCountFromWhereThePassHasGot) {
  Engine engine(quiet());
  std::vector<std::string> events;
  std::map<std::string, platform::SceneObject*> o;
  Switcher* switcher = nullptr;
  engine.openScene("test", [&](Engine& e) {
    // Objects are visited in the order they are created, which places two of them before the
    // switch and two after it. The switch has no recorder and so leaves no entries.
    for (const char* name :
         {"shownBefore", "hiddenBefore", "switch", "shownAfter", "hiddenAfter"}) {
      o[name] = &e.createObject(name);
      if (std::string(name) == "switch") {
        switcher = &o[name]->addComponent<Switcher>();
      } else {
        o[name]->addComponent<Recorder>(events, name);
      }
    }
  });
  o["shownBefore"]->setActive(false);
  o["shownAfter"]->setActive(false);
  engine.tick(0.02F);  // the shown ones are started already and sit hidden
  switcher->show = {o["shownBefore"], o["shownAfter"]};
  switcher->hide = {o["hiddenBefore"], o["hiddenAfter"]};
  events.clear();
  engine.tick(0.02F);
  // The pass had gone by shownBefore while it was still hidden, and hiddenBefore had its update
  // before the switch ran. After the switch, shownAfter still gets its turn and hiddenAfter loses
  // it.
  EXPECT_EQ(only(events, "update"),
            (std::vector<std::string>{"hiddenBefore.update", "shownAfter.update"}));
  // The late pass begins after the switch, so it sees just the new state on both sides.
  EXPECT_EQ(only(events, "late"),
            (std::vector<std::string>{"shownBefore.late", "shownAfter.late"}));
}

TEST(Lifecycle, DestroyingWaitsForTheEndOfTheFrameAndRefsNoticeIt) {
  Engine engine(quiet());
  std::vector<std::string> events;
  platform::SceneObject* parent = nullptr;
  platform::Ref<Recorder> childRecorder;
  engine.openScene("test", [&](Engine& e) {
    parent = &e.createObject("parent");
    childRecorder = &e.createObject("child", parent).addComponent<Recorder>(events, "c");
  });
  platform::Ref<platform::SceneObject> parentRef(parent);

  // Naming the parent is enough to take the child with it. Once the tick has run, the plain
  // pointer must not be used any more, while the Refs can still be asked.
  engine.destroy(*parent);
  EXPECT_TRUE(parentRef.exists()) << "destruction is deferred to a safe point";
  EXPECT_TRUE(childRecorder.exists());
  engine.tick(0.02F);
  EXPECT_FALSE(parentRef.exists());
  EXPECT_FALSE(childRecorder.exists());
  EXPECT_EQ(engine.findObject("child"), nullptr);
  EXPECT_EQ(engine.objectCount(), 0U);
}

TEST(Lifecycle, FocusChangesReachActiveObjectsOncePerChange) {
  Engine engine(quiet());
  std::vector<std::string> events;
  engine.openScene("test",
                   [&](Engine& e) { e.createObject("a").addComponent<Recorder>(events, "a"); });
  events.clear();
  // The engine starts out focused, so the first call is a change and the second is not.
  engine.setFocus(false);
  engine.setFocus(false);
  engine.setFocus(true);
  EXPECT_EQ(events, (std::vector<std::string>{"a.blur", "a.focus"}));
}

TEST(Lifecycle, QuitHooksRunOnceForActiveObjects) {
  Engine engine(quiet());
  std::vector<std::string> events;
  engine.openScene("test", [&](Engine& e) {
    e.createObject("a").addComponent<Recorder>(events, "a");
    auto& hidden = e.createObject("b");
    hidden.addComponent<Recorder>(events, "b");
    // Hidden while the scene is still being built, so this one never wakes and gets no quit call
    // either.
    hidden.setActive(false);
  });
  engine.shutdown();
  // Shutting down again must not add a second "a.quit".
  engine.shutdown();
  EXPECT_EQ(only(events, "quit"), (std::vector<std::string>{"a.quit"}));
}

}  // namespace
