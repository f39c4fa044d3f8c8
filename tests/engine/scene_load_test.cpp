/*
 * Checks when a scene change takes effect and what it leaves behind. The fixture registers two
 * scene builders with an engine; tests request a load, step the engine with tick and then look at
 * the event list, the build count and the surviving objects. A load request changes nothing by
 * itself: the swap happens during a later tick, so assertions before and after each tick test
 * different things.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/engine/recorder.h"

namespace {

using platform::Engine;
using testing_support::Recorder;

// A single-instance static claimed at creation, the way the game's shared components do.
class Menu : public platform::Component {
 public:
  // Static, so it outlives each test's engine and may still name a component of an earlier one.
  static platform::Ref<Menu> instance;
  explicit Menu(std::vector<std::string>& events) : events_(&events) {}
  void awake() override {
    // Claims the static only if its previous holder is gone. After a reload the old component no
    // longer exists when the new one awakes, so the new one takes over; a plain "set once" flag
    // would leave the static naming a dead component.
    if (!instance.exists()) {
      instance = this;
    }
    events_->push_back("menu.awake");
  }
  void start() override { events_->push_back("menu.start"); }
  void reload() {
    engine().loadScene("game");
    // Written after the request, which shows that this component is still alive and running its
    // own method at that point.
    events_->push_back("reload returned");
  }
  const platform::OperationTable& operations() const override {
    static const auto table = platform::operationsOf<Menu>({{"reload", &Menu::reload}});
    return table;
  }

 private:
  std::vector<std::string>* events_;
};
platform::Ref<Menu> Menu::instance;

struct SceneLoadTest : ::testing::Test {
  SceneLoadTest() : engine(config()) {
    // Runs again on each load of "game", so builds counts loads that really happened, not
    // requests.
    engine.scenes().add("game", [this](Engine& e) {
      ++builds;
      e.createObject("menu").addComponent<Menu>(events);
    });
    engine.scenes().add("empty", [](Engine&) {});
  }
  static platform::EngineConfig config() {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }
  // Declared before the engine and so destroyed after it: components hold a pointer to this list
  // for as long as the engine keeps them.
  std::vector<std::string> events;
  int builds = 0;
  Engine engine;
};

TEST_F(SceneLoadTest, LoadRequestedByAnOperationRunsAfterItReturns) {
  engine.openScene("game");
  Menu* first = Menu::instance.get();
  ASSERT_NE(first, nullptr);
  // Taken now because the first component is gone after the load, when its pointer may no longer
  // be followed.
  const platform::Handle firstHandle = first->handle();
  events.clear();

  first->callOperation("reload");
  EXPECT_EQ(events, (std::vector<std::string>{"reload returned"}));
  EXPECT_EQ(Menu::instance.get(), first) << "nothing changes until the end of the frame";

  engine.tick(1.0F / 60);
  EXPECT_EQ(events, (std::vector<std::string>{"reload returned", "menu.awake", "menu.start"}));
  ASSERT_TRUE(Menu::instance.exists()) << "the static now names the new scene's component";
  EXPECT_NE(Menu::instance->handle(), firstHandle);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(engine.objectCount(), 1U);
}

TEST_F(SceneLoadTest, SurvivorsStayAcrossLoadsAndOthersGo) {
  engine.openScene("game");
  auto& keeper = engine.createObject("keeper");
  engine.createObject("child", &keeper).addComponent<Recorder>(events, "k");
  // Marks just the parent; the child with the recorder has to survive along with it.
  engine.keepAcrossLoads(keeper);
  platform::Ref<platform::SceneObject> menu(engine.findObject("menu"));

  engine.loadScene("empty");
  engine.tick(1.0F / 60);
  EXPECT_FALSE(menu.exists());
  EXPECT_EQ(engine.findObject("child")->parent(), &keeper);
  EXPECT_EQ(engine.sceneName(), "empty");
  // Counted after the load frame, so the check below measures one plain frame and does not depend
  // on whether the load frame itself updated the survivor.
  const std::size_t updates = testing_support::only(events, "update").size();
  engine.tick(1.0F / 60);
  EXPECT_EQ(testing_support::only(events, "update").size(), updates + 1)
      << "survivors keep running";
}

TEST_F(SceneLoadTest, BackgroundLoadCompletesOnALaterFrame) {
  engine.openScene("empty");
  auto load = engine.loadSceneAsync("game");
  EXPECT_FALSE(load->done);
  engine.tick(1.0F / 60);
  EXPECT_FALSE(load->done) << "never within the frame that asked";
  EXPECT_EQ(builds, 0);
  // The first tick after the request leaves the load pending; this second one runs the builder and
  // sets done.
  engine.tick(1.0F / 60);
  EXPECT_TRUE(load->done);
  EXPECT_EQ(engine.sceneName(), "game");
  EXPECT_EQ(builds, 1);
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndTheSceneStays) {
  engine.openScene("game");
  engine.loadScene("nowhere");
  engine.tick(1.0F / 60);
  EXPECT_EQ(engine.sceneName(), "game");
  EXPECT_NE(engine.log().lines().back().find("nowhere"), std::string::npos);
}

}  // namespace
