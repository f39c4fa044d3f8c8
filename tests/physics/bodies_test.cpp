/*
 * Exercises rigid bodies, colliders and raycasts against a running physics world. Each test
 * creates its objects inside build, keeps pointers to them, advances time with run and then
 * compares positions, velocities or ray hits with values worked out by hand. Changes made to
 * objects between runs are checked after a further step, when the world has taken them over.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "tests/physics/physics_fixture.h"

namespace {

using platform::BoxCollider;
using platform::Engine;
using platform::ForceMode;
using platform::RigidBody;
using platform::SphereCollider;
using platform::Vec3;

class Bodies : public physics_test::PhysicsTest {};

// The expected height is half the box's side, 1 / 2 = 0.5, or the sphere's radius, 0.3.
struct RestCase {
  std::string name;
  bool sphere;
  float restingHeight;  // of the body's centre over the ground's top at y = 0
};

class Resting : public physics_test::PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(Resting, DroppedBodyComesToRestOnStaticGround) {
  RigidBody* body = nullptr;
  build([&](Engine& e) {
    // Centre at -0.5 and height 1 put the top surface at y = 0.
    box("ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(20.0F, 1.0F, 20.0F));
    auto& object = e.createObject("body");
    object.setLocalPosition(Vec3(0.3F, 3.0F, -0.2F));
    if (GetParam().sphere) {
      object.addComponent<SphereCollider>(0.3F);
    } else {
      object.addComponent<BoxCollider>(Vec3(1.0F));
    }
    body = &object.addComponent<RigidBody>();
  });
  // The fall itself takes about 0.7 s; the remaining time lets the body settle, so that its speed
  // can be checked as well.
  run(3.0F);
  const Vec3 position = body->object().position();
  EXPECT_NEAR(position.y, GetParam().restingHeight, 0.02F);
  // A straight drop on level ground must not push the body sideways.
  EXPECT_NEAR(position.x, 0.3F, 0.01F);
  EXPECT_NEAR(position.z, -0.2F, 0.01F);
  EXPECT_LT(glm::length(body->velocity()), 0.05F);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Resting,
                         ::testing::Values(RestCase{"box", false, 0.5F},
                                           RestCase{"sphere", true, 0.3F}),
                         [](const auto& info) { return info.param.name; });

// Separates modes that alter the velocity as soon as addForce is called from those that act only
// during the following step.
struct PushCase {
  std::string name;
  ForceMode mode;
  Vec3 push;
  Vec3 changeAtOnce;     // velocity change before the next step
  Vec3 changeAfterStep;  // velocity change once that step has run
};

class Pushes : public physics_test::PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Pushes, ForceModesChangeVelocityByTheirAmount) {
  RigidBody* body = nullptr;
  build([&](Engine&) {
    body = &dynamicBox("body", Vec3(0.0F, 10.0F, 0.0F));
    // A mass other than 1 tells the modes apart that divide by it from those that do not.
    body->setMass(2.0F);
    body->setUseGravity(false);
    // The body already moves along x, so a push that replaced the velocity instead of adding to it
    // would show up as a change on that axis.
    body->setVelocity(Vec3(1.0F, 0.0F, 0.0F));
  });
  run(0.02F);
  const Vec3 before = body->velocity();
  // With gravity off, a step without pushes must leave the velocity exactly as it was; the
  // differences below rely on that.
  ASSERT_EQ(before, Vec3(1.0F, 0.0F, 0.0F));

  body->addForce(GetParam().push, GetParam().mode);
  const Vec3 atOnce = body->velocity() - before;
  run(0.02F);
  const Vec3 afterStep = body->velocity() - before;
  // For the y push of 3: velocityChange adds 3 and impulse adds 3 / 2 = 1.5, both at once. Force
  // adds 3 / 2 * 0.02 = 0.03 and acceleration 3 * 0.02 = 0.06, both only after the step.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_FLOAT_EQ(atOnce[axis], GetParam().changeAtOnce[axis]) << "axis " << axis;
    EXPECT_NEAR(afterStep[axis], GetParam().changeAfterStep[axis], 1e-5F) << "axis " << axis;
  }
}

// Mass 2 kg, one step of 0.02 s.
INSTANTIATE_TEST_SUITE_P(Modes, Pushes,
                         ::testing::Values(PushCase{"velocityChange", ForceMode::kVelocityChange,
                                                    Vec3(0, 3, 4), Vec3(0, 3, 4), Vec3(0, 3, 4)},
                                           PushCase{"impulse", ForceMode::kImpulse, Vec3(0, 3, 4),
                                                    Vec3(0, 1.5F, 2), Vec3(0, 1.5F, 2)},
                                           PushCase{"force", ForceMode::kForce, Vec3(0, 3, 4),
                                                    Vec3(0), Vec3(0, 0.03F, 0.04F)},
                                           PushCase{"acceleration", ForceMode::kAcceleration,
                                                    Vec3(0, 3, 4), Vec3(0), Vec3(0, 0.06F, 0.08F)}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Bodies, GravityIsTheWorldsAndEachBodyMayIgnoreIt) {
  RigidBody* pulled = nullptr;
  RigidBody* floating = nullptr;
  build([&](Engine&) {
    pulled = &dynamicBox("pulled", Vec3(0.0F, 10.0F, 0.0F));
    floating = &dynamicBox("floating", Vec3(5.0F, 10.0F, 0.0F));
    floating->setUseGravity(false);
  });
  // Set after the bodies exist, so it must reach those already in the world. After 1 s from rest,
  // the velocity equals the gravity vector itself.
  world.setGravity(Vec3(1.0F, -2.0F, 0.0F));
  run(1.0F);
  EXPECT_NEAR(glm::distance(pulled->velocity(), Vec3(1.0F, -2.0F, 0.0F)), 0.0F, 1e-4F);
  // Exact comparisons, because nothing at all may act on the body that ignores gravity.
  EXPECT_EQ(floating->velocity(), Vec3(0.0F));
  EXPECT_EQ(floating->object().position(), Vec3(5.0F, 10.0F, 0.0F));
}

TEST_F(Bodies, KinematicBodyHoldsStillAndFollowsItsObject) {
  RigidBody* mover = nullptr;
  build([&](Engine&) {
    mover = &dynamicBox("mover", Vec3(0.0F, 5.0F, 0.0F));
    mover->setKinematic(true);
  });
  run(1.0F);
  EXPECT_EQ(mover->object().position(), Vec3(0.0F, 5.0F, 0.0F));

  // Moving the object is enough: the next step carries the body's shape along. The ray down at x =
  // 4 then meets the top of the unit box at 5 + 0.5 = 5.5, and the old place at x = 0 is empty.
  mover->object().setPosition(Vec3(4.0F, 5.0F, 0.0F));
  run(0.02F);
  const auto hit = world.raycast(Vec3(4.0F, 10.0F, 0.0F), Vec3(0.0F, -1.0F, 0.0F), 20.0F);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->object(), &mover->object());
  EXPECT_NEAR(hit->point.y, 5.5F, 1e-4F);
  EXPECT_FALSE(world.raycast(Vec3(0.0F, 10.0F, 0.0F), Vec3(0.0F, -1.0F, 0.0F), 20.0F));
  // The jump of 4 m must not be turned into a velocity.
  EXPECT_EQ(mover->velocity(), Vec3(0.0F));
  EXPECT_EQ(mover->object().position(), Vec3(4.0F, 5.0F, 0.0F));
}

TEST_F(Bodies, KinematicFlagChangesAtRunTime) {
  RigidBody* body = nullptr;
  build([&](Engine&) {
    body = &dynamicBox("body", Vec3(0.0F, 5.0F, 0.0F));
    body->setKinematic(true);
  });
  run(0.5F);
  EXPECT_EQ(body->object().position().y, 5.0F);
  // The body has been held up so far, and from here gravity must take hold without the body being
  // built anew.
  body->setKinematic(false);
  run(0.5F);
  EXPECT_LT(body->object().position().y, 4.0F);  // falls about 1.2 m in half a second
}

// Covers four rules of a ray: the nearest hit wins, triggers count only on request, the length
// limit is in world units, and a hit on a body made of several colliders names the one that was
// struck.
TEST_F(Bodies, RaycastFindsTheNearestColliderAndSkipsTriggersUnlessAsked) {
  BoxCollider* wall = nullptr;
  BoxCollider* gate = nullptr;
  BoxCollider* right = nullptr;
  build([&](Engine& e) {
    wall = &box("wall", Vec3(0.0F, 0.0F, 10.0F), Vec3(2.0F));
    gate = &box("gate", Vec3(0.0F, 0.0F, 5.0F), Vec3(2.0F));
    gate->setTrigger(true);
    auto& cart = e.createObject("cart");
    cart.setLocalPosition(Vec3(20.0F, 0.0F, 0.0F));
    auto& body = cart.addComponent<RigidBody>();
    body.setKinematic(true);
    // Positions under the cart are local: with the cart at x = 20, the two boxes stand at x = 19
    // and x = 21 and belong to one body.
    box("left", Vec3(-1.0F, 0.0F, 0.0F), Vec3(1.0F), &cart);
    right = &box("right", Vec3(1.0F, 0.0F, 0.0F), Vec3(1.0F), &cart);
  });
  const Vec3 forward(0.0F, 0.0F, 3.0F);  // need not be unit length

  const auto solid = world.raycast(Vec3(0.0F), forward, 50.0F);
  ASSERT_TRUE(solid.has_value());
  EXPECT_EQ(solid->collider, wall);
  // The wall's near face is at 10 - 1 = 9. The distance is 9 although the direction has length 3,
  // so it is not counted in multiples of that vector.
  EXPECT_NEAR(solid->distance, 9.0F, 1e-4F);
  EXPECT_NEAR(solid->point.z, 9.0F, 1e-4F);
  EXPECT_NEAR(glm::distance(solid->normal, Vec3(0.0F, 0.0F, -1.0F)), 0.0F, 1e-4F);

  // With triggers included, the gate's near face at 5 - 1 = 4 comes first.
  const auto any = world.raycast(Vec3(0.0F), forward, 50.0F, true);
  ASSERT_TRUE(any.has_value());
  EXPECT_EQ(any->collider, gate);
  EXPECT_NEAR(any->distance, 4.0F, 1e-4F);

  // The wall begins at 9, beyond the limit of 8, and the gate in between is a trigger and is
  // passed over.
  EXPECT_FALSE(world.raycast(Vec3(0.0F), forward, 8.0F).has_value());

  const auto child = world.raycast(Vec3(21.0F, 5.0F, 0.0F), Vec3(0.0F, -1.0F, 0.0F), 10.0F);
  ASSERT_TRUE(child.has_value());
  EXPECT_EQ(child->collider, right);
  EXPECT_NEAR(child->point.y, 0.5F, 1e-4F);
}

}  // namespace

// One way of moving a static collider that the world already holds. The lambdas given for
// bringOver must capture nothing, as it is a plain function pointer.
struct MoveCase {
  std::string name;
  // Brings the ground, built 100 m off along x, under the origin.
  void (*bringOver)(platform::SceneObject& holder, platform::SceneObject& near,
                    BoxCollider& ground);
};

class StaticMoves : public physics_test::PhysicsTest,
                    public ::testing::WithParamInterface<MoveCase> {};

// The ray must miss first, to show that the ground really starts elsewhere. After the move it must
// hit at the origin and miss at x = 100, so a shape left behind at the old place fails the test
// too.
TEST_P(StaticMoves, AStaticColliderFollowsItsObjectParentsAndCentre) {
  platform::SceneObject* holder = nullptr;
  platform::SceneObject* near = nullptr;
  BoxCollider* ground = nullptr;
  build([&](Engine& e) {
    holder = &e.createObject("holder");
    holder->setLocalPosition(Vec3(100.0F, 0.0F, 0.0F));
    near = &e.createObject("near");
    ground = &box("ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(4.0F, 1.0F, 4.0F), holder);
  });
  run(0.1F);
  const Vec3 down(0.0F, -1.0F, 0.0F);
  ASSERT_FALSE(world.raycast(Vec3(0.0F, 5.0F, 0.0F), down, 20.0F));

  GetParam().bringOver(*holder, *near, *ground);
  run(0.02F);
  const auto hit = world.raycast(Vec3(0.0F, 5.0F, 0.0F), down, 20.0F);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 0.0F, 1e-4F);
  EXPECT_FALSE(world.raycast(Vec3(100.0F, 5.0F, 0.0F), down, 20.0F));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StaticMoves,
    ::testing::Values(
        MoveCase{"parentMoved", [](platform::SceneObject& holder, platform::SceneObject&,
                                   BoxCollider&) { holder.setLocalPosition(Vec3(0.0F)); }},
        MoveCase{"reparented",
                 [](platform::SceneObject&, platform::SceneObject& near, BoxCollider& ground) {
                   // With false the ground keeps its local position (0, -0.5, 0), which under
                   // near, at the origin, is also its world position. Keeping the world position
                   // instead would leave it at x = 100.
                   ground.object().setParent(&near, false);
                 }},
        MoveCase{"centreMoved",
                 [](platform::SceneObject&, platform::SceneObject&, BoxCollider& ground) {
                   // The object stays at x = 100 and only its shape is shifted: 100 - 100 = 0.
                   ground.setCenter(Vec3(-100.0F, 0.0F, 0.0F));
                 }}),
    [](const auto& info) { return info.param.name; });
