/*
 * Checks that a scene opened from inside a running frame replaces the old one only when that frame
 * ends, so the caller and its object can still be used after the call. Opener calls openScene()
 * from one of six places and notes in a Seen what it could read right afterwards. The tests
 * compare that note, taken in mid-frame, with the state of the engine once tick() has returned.
 * The last test does the same with a builder passed in directly instead of a scene name from the
 * catalogue.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/routine.h"

namespace {

using platform::Engine;
using platform::Vec3;

enum class From { kFixedUpdate, kUpdate, kLateUpdate, kDelayedCall, kRoutine, kTrigger };

std::ostream& operator<<(std::ostream& out, From from) {
  // Indexed by the enum's value, so the order must match From.
  constexpr const char* kNames[] = {"fixedUpdate", "update",  "lateUpdate",
                                    "delayedCall", "routine", "trigger"};
  return out << kNames[static_cast<int>(from)];
}

// What the caller saw right after its call returned.
struct Seen {
  // Also tells the opener that it has already acted. The record lives outside the opener, which is
  // gone with its scene by the time the test looks.
  int calls = 0;
  std::string scene;
  std::string object;
};

// Opens another scene from one of its callbacks, then goes on using itself and its object,
// as a button handler that opens a scene does.
class Opener : public platform::Component {
 public:
  // `byBuilder`: opens with a builder of its own rather than by the catalogue's name.
  Opener(From from, Seen& seen, bool byBuilder = false)
      : from_(from), seen_(&seen), byBuilder_(byBuilder) {}

  void start() override {
    // Starts run while the first scene is being opened, outside any frame, so both of these kinds
    // put the call off until a frame is running.
    if (from_ == From::kDelayedCall) {
      invoke("open", 0.05F);
    } else if (from_ == From::kRoutine) {
      // The opener is passed as a parameter, not captured: a coroutine keeps its parameters in its
      // own frame, while captures would die with this temporary lambda before the routine resumes.
      startRoutine([](Opener& self) -> platform::Routine {
        co_await platform::nextFrame();
        self.open();
      }(*this));
    }
  }
  void fixedUpdate() override { openFrom(From::kFixedUpdate); }
  void update() override { openFrom(From::kUpdate); }
  void lateUpdate() override { openFrom(From::kLateUpdate); }
  void onTriggerEnter(platform::Collider& /*other*/) override { openFrom(From::kTrigger); }

  void open() {
    if (byBuilder_) {
      // The builder runs at the end of the frame, after open() has returned, so it must not refer
      // to anything local to this call.
      engine().openScene("next", [](Engine& e) { e.createObject("newcomer"); });
    } else {
      engine().openScene("next");
    }
    ++seen_->calls;
    // These reads come after the request on purpose: had the scene been replaced at once, this
    // component and its object would already be destroyed.
    seen_->scene = engine().sceneName();
    seen_->object = object().name();
  }
  [[nodiscard]] const platform::OperationTable& operations() const override {
    static const auto table = platform::operationsOf<Opener>({{"open", &Opener::open}});
    return table;
  }

 private:
  void openFrom(From from) {
    // The callbacks can come again on later frames and steps, and the counter lets just the first
    // one through.
    if (from == from_ && seen_->calls == 0) {
      open();
    }
  }
  From from_;
  Seen* seen_;
  bool byBuilder_;
};

class MidFrameLoad : public ::testing::TestWithParam<From> {
 protected:
  MidFrameLoad() : engine(quiet()) {
    engine.addSubsystem<platform::PhysicsWorld>();
    engine.scenes().add("next", [this](Engine& e) {
      // Counted so that a scene built twice for a single request would show.
      ++nextBuilds;
      e.createObject("newcomer");
    });
  }
  static platform::EngineConfig quiet() {
    platform::EngineConfig config;
    config.echoLog = false;
    return config;
  }

  Engine engine;
  Seen seen;
  int nextBuilds = 0;
};

TEST_P(MidFrameLoad, OpeningASceneInsideAFrameWaitsForTheFrameEnd) {
  engine.openScene("first", [this](Engine& e) {
    platform::SceneObject& opener = e.createObject("opener");
    opener.addComponent<Opener>(GetParam(), seen);
    // A ball falling into the opener's trigger, for the trigger case.
    opener.addComponent<platform::BoxCollider>(Vec3(2.0F)).setTrigger(true);
    platform::SceneObject& ball = e.createObject("ball");
    ball.setLocalPosition(Vec3(0.0F, 1.5F, 0.0F));
    ball.addComponent<platform::SphereCollider>(0.25F);
    ball.addComponent<platform::RigidBody>();
  });
  // Half a second at most, which covers the 0.05 s delay and the fall of the ball. The loop stops
  // after the frame that made the call, so the checks see the engine as that frame left it.
  for (int frame = 0; frame < 30 && seen.calls == 0; ++frame) {
    engine.tick(1.0F / 60.0F);
  }
  ASSERT_EQ(seen.calls, 1) << "the opener never opened";
  EXPECT_EQ(seen.scene, "first") << "the scene stays until the frame ends";
  EXPECT_EQ(seen.object, "opener");
  EXPECT_EQ(engine.sceneName(), "next");
  EXPECT_EQ(nextBuilds, 1);
  EXPECT_EQ(engine.findObject("opener"), nullptr);
  EXPECT_NE(engine.findObject("newcomer"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryCallback, MidFrameLoad,
                         ::testing::Values(From::kFixedUpdate, From::kUpdate, From::kLateUpdate,
                                           From::kDelayedCall, From::kRoutine, From::kTrigger),
                         [](const auto& info) {
                           // The text becomes part of the test's name, so the strings for From
                           // must stay letters, digits or underscores.
                           std::ostringstream name;
                           name << info.param;
                           return name.str();
                         });

TEST(MidFrameLoadBuilder, ASceneOpenedWithABuilderInsideAFrameAlsoWaits) {
  platform::EngineConfig config;
  config.echoLog = false;
  Engine engine(config);
  Seen seen;
  engine.openScene("first", [&](Engine& e) {
    // With kUpdate the request comes in the first frame, so one tick is enough and no physics is
    // needed.
    e.createObject("opener").addComponent<Opener>(From::kUpdate, seen, true);
  });
  engine.tick(1.0F / 60.0F);
  ASSERT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.scene, "first");
  EXPECT_EQ(seen.object, "opener");
  EXPECT_EQ(engine.sceneName(), "next");
  EXPECT_NE(engine.findObject("newcomer"), nullptr);
}

}  // namespace
