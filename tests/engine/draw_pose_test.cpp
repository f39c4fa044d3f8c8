/*
 * Checks where objects are drawn when frames and physics steps do not line up. A pose changed in a
 * fixed step is drawn between the last two steps, by the share of a step left over, while game
 * code reads the newest pose. Mover glides one metre a step, which makes the expected drawn
 * position plain arithmetic. The parameterised test makes it jump in five ways and demands that
 * the frame of the landing draws it at the landing place.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec3;

constexpr float kStep = platform::FrameClock::kFixedStep;

// How a mover jumps far ahead once, after gliding a metre a step.
enum class Jump { kNewParent, kSnap, kUpdate, kDelayedCall, kTrigger };

std::ostream& operator<<(std::ostream& out, Jump jump) {
  // Indexed by the enum's value, so the order must match Jump. The names also become test names,
  // which may hold only letters, digits and underscores.
  constexpr const char* kNames[] = {"newParent", "snap", "update", "delayedCall", "trigger"};
  return out << kNames[static_cast<int>(jump)];
}

// Far longer than the one-metre glide, so the two cannot be confused.
constexpr float kJump = 300.0F;

class Mover : public platform::Component {
 public:
  Mover(Jump jump, SceneObject& holder) : jump_(jump), holder_(&holder) {}

  // The glide comes first, so a step that also leaps moves by 1 + 300. With kUpdate the last
  // branch returns with the flag still set, which leaves the jump to update().
  void fixedUpdate() override {
    object().setLocalPosition(object().localPosition() + Vec3(0.0F, 0.0F, 1.0F));
    if (!jumpDue_) {
      return;
    }
    if (jump_ == Jump::kNewParent) {
      object().setParent(holder_, false);
      leap();
    } else if (jump_ == Jump::kSnap) {
      leap();
      object().snapDrawPose();
    } else if (jump_ == Jump::kDelayedCall) {
      // The name is looked up in operations(), so it has to match the entry there.
      invoke("leap", 0.0F);
    } else if (jump_ == Jump::kTrigger) {
      // Into the gate's trigger; its callback makes the leap.
      gate_->object().setLocalPosition(object().localPosition());
    } else {
      return;
    }
    jumpDue_ = false;
  }
  void update() override {
    if (jumpDue_ && jump_ == Jump::kUpdate) {
      leap();
      jumpDue_ = false;
    }
  }
  void onTriggerEnter(platform::Collider& /*other*/) override { leap(); }
  void leap() { object().setLocalPosition(object().localPosition() + Vec3(0.0F, 0.0F, kJump)); }
  [[nodiscard]] const platform::OperationTable& operations() const override {
    static const auto table = platform::operationsOf<Mover>({{"leap", &Mover::leap}});
    return table;
  }

  void askForJump() { jumpDue_ = true; }
  platform::Collider* gate_ = nullptr;

 private:
  Jump jump_;
  SceneObject* holder_;
  // Cleared by whichever branch takes the request, so one askForJump() gives one jump.
  bool jumpDue_ = false;
};

class DrawPoseTest : public ::testing::Test {
 protected:
  DrawPoseTest() : engine(quiet()) {}
  static platform::EngineConfig quiet() {
    platform::EngineConfig config;
    config.echoLog = false;
    return config;
  }
  // Column 3 of the matrix holds the translation.
  static float drawnZ(const SceneObject& object) { return object.drawMatrix()[3].z; }

  Engine engine;
};

TEST_F(DrawPoseTest, AStepsMotionIsDrawnBetweenTheLastTwoStepsAndChildrenFollow) {
  SceneObject* mover = nullptr;
  SceneObject* rider = nullptr;
  engine.openScene("test", [&](Engine& e) {
    mover = &e.createObject("mover");
    rider = &e.createObject("rider", mover);
    rider->setLocalPosition(Vec3(0.0F, 1.0F, 0.5F));
    // No jump is asked for in this test, so the kind and the holder play no part and the mover
    // just glides.
    mover->addComponent<Mover>(Jump::kUpdate, *mover);
  });
  engine.tick(kStep);  // one step: z = 1
  EXPECT_FLOAT_EQ(drawnZ(*mover), 0.0F) << "drawing trails the steps by one step";
  engine.tick(kStep * 0.25F);
  EXPECT_FLOAT_EQ(drawnZ(*mover), 0.25F) << "a quarter of the way from the step before";
  EXPECT_FLOAT_EQ(mover->position().z, 1.0F) << "the game reads the stepped pose";
  // The rider does not move by itself: its own 0.5 is added to the parent's drawn 0.25 here, and
  // to the parent's stepped 1 in position().
  EXPECT_FLOAT_EQ(drawnZ(*rider), 0.75F);
  EXPECT_FLOAT_EQ(rider->position().z, 1.5F);
  engine.tick(kStep * 0.5F);
  EXPECT_FLOAT_EQ(drawnZ(*mover), 0.75F);
  // 0.75 of a step was left over, and 0.5 more makes 1.25: one step is taken and a quarter
  // remains, so the drawn z is 1 + 0.25 * (2 - 1) = 1.25.
  engine.tick(kStep * 0.5F);  // a step (z = 2) and a quarter
  EXPECT_FLOAT_EQ(drawnZ(*mover), 1.25F);
}

TEST_F(DrawPoseTest, AParentMovedOutsideTheStepsCarriesTheInterpolatedChild) {
  SceneObject* base = nullptr;
  SceneObject* mover = nullptr;
  engine.openScene("test", [&](Engine& e) {
    base = &e.createObject("base");
    mover = &e.createObject("mover", base);
    mover->addComponent<Mover>(Jump::kUpdate, *mover);
  });
  engine.tick(kStep);
  engine.tick(kStep * 0.5F);
  // This move is made between frames, not in a step, so the base is drawn at 10 at once. The
  // mover, half a step past z = 0, adds its 0.5 on top.
  base->setLocalPosition(Vec3(0.0F, 0.0F, 10.0F));
  EXPECT_FLOAT_EQ(drawnZ(*base), 10.0F);
  EXPECT_FLOAT_EQ(drawnZ(*mover), 10.5F);
}

class Jumps : public DrawPoseTest, public ::testing::WithParamInterface<Jump> {};

TEST_P(Jumps, AJumpIsDrawnWhereItLandsNotSlidingThere) {
  engine.addSubsystem<platform::PhysicsWorld>();
  Mover* mover = nullptr;
  engine.openScene("test", [&](Engine& e) {
    SceneObject& holder = e.createObject("holder");
    holder.setLocalPosition(Vec3(0.0F, 0.0F, 1000.0F));
    SceneObject& object = e.createObject("mover");
    object.addComponent<platform::BoxCollider>(Vec3(1.0F));
    mover = &object.addComponent<Mover>(GetParam(), holder);
    SceneObject& gate = e.createObject("gate");
    // The gate waits 50 m up, out of the mover's way, and having no gravity it stays there until
    // the trigger case brings it to the mover.
    gate.setLocalPosition(Vec3(0.0F, 50.0F, 0.0F));
    mover->gate_ = &gate.addComponent<platform::BoxCollider>(Vec3(1.0F));
    mover->gate_->setTrigger(true);
    gate.addComponent<platform::RigidBody>().setUseGravity(false);
  });
  const SceneObject& object = mover->object();
  // Five frames of 1.5 steps make seven steps with half a step left over, so the mover is already
  // being drawn between two poses when the jump is asked for.
  for (int i = 0; i < 5; ++i) {
    engine.tick(kStep * 1.5F);
  }
  mover->askForJump();
  const float before = object.position().z;
  // Some kinds need not land in the frame that asked, so several frames are allowed. The half step
  // left over plus 0.75 gives the first of them a step; later ones may have none.
  for (int frame = 0; frame < 6; ++frame) {
    engine.tick(kStep * 0.75F);
    const float stepped = object.position().z;
    // Strictly greater, because at least one glide step goes with the leap: the mover lands at
    // before + 301 or beyond.
    if (stepped > before + kJump) {
      EXPECT_FLOAT_EQ(drawnZ(object), stepped) << "frame " << frame << " after the jump";
      return;
    }
    EXPECT_LE(drawnZ(object), stepped);
    // Until the jump, drawing lags the stepped pose by at most one step, which is one metre.
    EXPECT_GE(drawnZ(object), stepped - 1.0F);
  }
  ADD_FAILURE() << "the mover never jumped";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Jumps,
                         ::testing::Values(Jump::kNewParent, Jump::kSnap, Jump::kUpdate,
                                           Jump::kDelayedCall, Jump::kTrigger),
                         [](const auto& info) {
                           std::ostringstream name;
                           name << info.param;
                           return name.str();
                         });

}  // namespace
