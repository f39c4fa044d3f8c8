/*
 * Checks scene object transforms: how local and world poses follow from each other through
 * parents, what reparenting keeps, how children are ordered, how activity is inherited and how
 * angles convert. Tests build small hierarchies in a fresh engine and compare with hand-worked
 * poses, within a tolerance because rotations are floating point.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "test_support/vector_checks.h"

namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec3;
using testing_support::expectNear;

struct TransformTest : ::testing::Test {
  // The lambda is called on the spot, because the configuration must be complete before the engine
  // is constructed from it.
  platform::Engine engine{[] {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }()};
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  SceneObject& parent = engine.createObject("parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalRotation(platform::eulerDegrees(0, 90, 0));
  SceneObject& child = engine.createObject("child", &parent);
  child.setLocalPosition({0, 0, 2});
  // The parent's 90 degree turn about y carries +z onto +x, so the local offset (0, 0, 2) becomes
  // (2, 0, 0) and is added to (10, 0, 0).
  expectNear(child.position(), {12, 0, 0});
  expectNear(child.forward(), {1, 0, 0});

  child.setPosition({10, 5, 0});
  // The inverse path: the world offset from the parent is (0, 5, 0), and a turn about y leaves it
  // as it is.
  expectNear(child.localPosition(), {0, 5, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
  SceneObject& a = engine.createObject("a");
  a.setLocalPosition({1, 2, 3});
  a.setLocalRotation(platform::eulerDegrees(0, 45, 0));
  a.setLocalScale({2, 2, 2});
  SceneObject& b = engine.createObject("b");
  b.setLocalPosition({-4, 0, 7});
  b.setLocalRotation(platform::eulerDegrees(10, -30, 5));
  SceneObject& item = engine.createObject("item", &a);
  item.setLocalPosition({0.5F, 0, 1});
  item.setLocalRotation(platform::eulerDegrees(0, 20, 0));

  // Taken before the move, while the item's pose still passes through a's rotation and its scale
  // of 2.
  const Vec3 worldPosition = item.position();
  const platform::Quat worldRotation = item.rotation();
  item.setParent(&b);
  expectNear(item.position(), worldPosition);
  // A quaternion and its negative describe the same rotation, so a dot product of -1 is as good as
  // 1.
  EXPECT_NEAR(std::abs(glm::dot(item.rotation(), worldRotation)), 1.0F, 1e-5F);
  // The new parent has scale 1, so the item itself must take on the factor 2 it used to inherit.
  expectNear(item.lossyScale(), {2, 2, 2});

  item.setParent(nullptr, /*keepWorldPose=*/false);
  // Without keeping the world pose the local values stay, and with no parent they are read as
  // world values.
  expectNear(item.position(), item.localPosition());
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndReturnAsLast) {
  SceneObject& pool = engine.createObject("pool");
  SceneObject& road = engine.createObject("road");
  std::vector<SceneObject*> coins;
  for (const char* name : {"c0", "c1", "c2"}) {
    coins.push_back(&engine.createObject(name, &pool));
  }
  coins[0]->setParent(&road);  // take the first
  EXPECT_EQ(pool.childCount(), 2U);
  EXPECT_EQ(pool.child(0), coins[1]);
  coins[0]->setParent(&pool);  // give it back: it becomes the last child
  // The order went from c0, c1, c2 to c1, c2 and now to c1, c2, c0: a returning child does not get
  // its old place back.
  EXPECT_EQ(pool.child(2), coins[0]);
  EXPECT_EQ(coins[0]->siblingIndex(), 2U);
  EXPECT_EQ(pool.child(3), nullptr);
  EXPECT_EQ(pool.find("c1"), coins[1]);
  EXPECT_EQ(engine.findObject("c2"), coins[2]);
}

TEST_F(TransformTest, ActiveInSceneFollowsParentsAndMoves) {
  SceneObject& hidden = engine.createObject("hidden");
  hidden.setActive(false);
  SceneObject& shown = engine.createObject("shown");
  SceneObject& item = engine.createObject("item", &shown);
  EXPECT_TRUE(item.activeInHierarchy());
  item.setParent(&hidden);
  // The item's own flag is untouched by the move; only the answer that takes its parents into
  // account changes.
  EXPECT_TRUE(item.activeSelf());
  EXPECT_FALSE(item.activeInHierarchy());
  hidden.setActive(true);
  EXPECT_TRUE(item.activeInHierarchy());
}

TEST_F(TransformTest, CannotMoveAnObjectUnderItself) {
  SceneObject& a = engine.createObject("a");
  SceneObject& b = engine.createObject("b", &a);
  // Would close a loop that any walk up the parents could never leave. The request is ignored and
  // both links stay as they were.
  a.setParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
  SceneObject& camera = engine.createObject("camera");
  camera.setPosition({0, 5, -10});
  camera.lookAt({0, 5, 0});
  expectNear(camera.forward(), {0, 0, 1});
  camera.lookAt({10, 5, -10});
  // From (0, 5, -10) this target lies 10 units along +x at equal height, so the view turns without
  // tilting and up stays +y.
  expectNear(camera.forward(), {1, 0, 0});
  expectNear(camera.up(), {0, 1, 0});
}

TEST(EulerAngles, RoundTripInTheGamesConvention) {
  // One rotation can be written with several sets of angles, and the comparison is per component.
  // The conversion back must therefore pick this range: 350 has to return as 350, not -10.
  for (const Vec3 angles : {Vec3(18, 180, 0), Vec3(0, 90, 0), Vec3(30, 45, 60), Vec3(350, 10, 5)}) {
    const Vec3 back =
        platform::toEulerDegrees(platform::eulerDegrees(angles.x, angles.y, angles.z));
    expectNear(back, angles);
  }
}

}  // namespace
