/*
 * Checks the scene data that drawing relies on: shared materials, camera projection, the choice of
 * main camera and the ordered lists of cameras and lights. Scenes are built in small engines
 * without any rendering, and the results are asked for directly. The tests that use the draw lists
 * add ParticleSimulation first, since an engine without it has no lists and no main camera. Scene
 * order means depth first, a parent before its children.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/draw_lists.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/particle_simulation.h"

namespace {

using platform::Camera;
using platform::Engine;
using platform::Material;
using platform::MeshRenderer;
using platform::Vec2;
using platform::Vec3;

platform::EngineConfig quiet() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

// Both renderers hold the same Material through a shared pointer, so a colour set through either
// one changes both.
TEST(MaterialSharing, ColourSetThroughOneRendererShowsInEveryRendererSharingIt) {
  Engine engine(quiet());
  auto mesh = std::make_shared<const platform::Mesh>(platform::makeBox({1, 1, 1}));
  auto paint = std::make_shared<Material>("paint", platform::Colour{1, 0, 0, 1});
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
  engine.openScene("t", [&](Engine& e) {
    a = &e.createObject("a").addComponent<MeshRenderer>(mesh, paint);
    b = &e.createObject("b").addComponent<MeshRenderer>(mesh, paint);
  });
  a->material()->setColour({0, 1, 0, 1});
  EXPECT_EQ(b->material()->colour(), (platform::Colour{0, 1, 0, 1}));
  EXPECT_EQ(b->material(1), nullptr) << "no material for a second submesh";
}

// A camera 10 m behind the origin looking along +z; a 200 x 100 pixel viewport.
class CameraTest : public testing::Test {
 protected:
  CameraTest() : engine_(quiet()) {
    engine_.openScene("t", [&](Engine& e) {
      camera_ = &e.createObject("camera").addComponent<Camera>();
      camera_->object().setPosition({0.0F, 0.0F, -10.0F});
    });
  }

  Engine engine_;
  Camera* camera_ = nullptr;
  const Vec2 viewport_{200.0F, 100.0F};
};

TEST_F(CameraTest, WorldToScreenPutsTheCamerasRightOnTheRightAndUpAtTheTop) {
  // The origin lies straight ahead, so it lands in the middle of the viewport at (100, 50), and z
  // is its distance of 10.
  const Vec3 ahead = camera_->worldToScreen({0.0F, 0.0F, 0.0F}, viewport_);
  EXPECT_NEAR(ahead.x, 100.0F, 1e-3F);
  EXPECT_NEAR(ahead.y, 50.0F, 1e-3F);
  EXPECT_NEAR(ahead.z, 10.0F, 1e-4F);
  const Vec3 rightUp = camera_->worldToScreen({1.0F, 1.0F, 0.0F}, viewport_);
  EXPECT_GT(rightUp.x, 100.0F);
  // Screen y grows upwards here, so a higher point has the larger y.
  EXPECT_GT(rightUp.y, 50.0F);
  // A point behind the camera gets a negative z, which is how a caller can tell that its x and y
  // are not on view.
  EXPECT_LT(camera_->worldToScreen({0.0F, 0.0F, -20.0F}, viewport_).z, 0.0F);

  // The matrices the renderer uses agree with the helper.
  const platform::Vec4 clip = camera_->projectionMatrix(2.0F) * camera_->viewMatrix() *
                              platform::Vec4(1.0F, 1.0F, 0.0F, 1.0F);
  // Dividing by w gives a range of -1 to 1, which is shifted and scaled by half the viewport: 0
  // becomes pixel 100 across and 50 up. The aspect of 2 passed above is 200 / 100.
  EXPECT_NEAR((clip.x / clip.w + 1.0F) * 100.0F, rightUp.x, 1e-3F);
  EXPECT_NEAR((clip.y / clip.w + 1.0F) * 50.0F, rightUp.y, 1e-3F);
}

TEST_F(CameraTest, ScreenToRayPassesThroughThePointSeenThere) {
  // A turned camera is needed here, since an unrotated one would hide a missing or reversed
  // rotation in the ray.
  camera_->object().setRotation(platform::eulerDegrees(10.0F, 30.0F, 0.0F));
  const Vec3 world(3.0F, 2.0F, 5.0F);
  const Vec3 screen = camera_->worldToScreen(world, viewport_);
  const platform::ViewRay ray = camera_->screenToRay({screen.x, screen.y}, viewport_);
  const Vec3 toPoint = glm::normalize(world - ray.origin);
  // Two unit vectors have a dot product of 1 only when they point the same way, so the point lies
  // on the ray.
  EXPECT_NEAR(glm::dot(ray.direction, toPoint), 1.0F, 1e-5F);
}

TEST(MainCamera, MarkedCameraWinsAndStoppedCamerasDoNotCount) {
  Engine engine(quiet());
  engine.addSubsystem<platform::ParticleSimulation>();
  Camera* first = nullptr;
  Camera* marked = nullptr;
  Camera* disabled = nullptr;
  engine.openScene("t", [&](Engine& e) {
    auto& hidden = e.createObject("hidden");
    hidden.setActive(false);
    // Marked as main but on an inactive object, and the next camera is marked but disabled;
    // neither may win over the plain one after them.
    hidden.addComponent<Camera>().setMain(true);
    disabled = &e.createObject("disabled").addComponent<Camera>();
    disabled->setMain(true);
    disabled->setEnabled(false);
    first = &e.createObject("first").addComponent<Camera>();
    auto& rig = e.createObject("rig");
    marked = &e.createObject("marked", &rig).addComponent<Camera>();
  });
  // No running camera is marked yet, so the first running one in scene order is taken.
  EXPECT_EQ(platform::mainCamera(engine), first);
  marked->setMain(true);
  EXPECT_EQ(platform::mainCamera(engine), marked);
  // With the marked camera's object inactive and the other camera disabled, no running camera is
  // left to fall back on.
  marked->object().setActive(false);
  first->setEnabled(false);
  EXPECT_EQ(platform::mainCamera(engine), nullptr);
}

TEST(DrawLists, ListsFollowTheSceneOrderThroughLateJoinsNewParentsAndDestruction) {
  Engine engine(quiet());
  engine.addSubsystem<platform::ParticleSimulation>();
  Camera* first = nullptr;
  Camera* second = nullptr;
  platform::Light* early = nullptr;
  platform::Light* late = nullptr;
  engine.openScene("t", [&](Engine& e) {
    auto& a = e.createObject("a");
    auto& b = e.createObject("b");
    first = &a.addComponent<Camera>();
    second = &b.addComponent<Camera>();
    early = &b.addComponent<platform::Light>();
  });
  // The lists belong to the engine and are kept for the whole test, so the same pointer must
  // follow the later changes to the scene.
  platform::DrawLists* lists = platform::DrawLists::of(engine);
  ASSERT_NE(lists, nullptr);
  EXPECT_EQ(platform::mainCamera(engine), first);

  // A light that joins later on an earlier object comes first in scene order.
  late = &first->object().addComponent<platform::Light>();
  const auto& lights = lists->inSceneOrder<platform::Light>(engine);
  ASSERT_EQ(lights.size(), 2U);
  // Order of joining would put the new light last; its object "a" stands before "b", which puts it
  // first.
  EXPECT_EQ(lights[0], late);
  EXPECT_EQ(lights[1], early);

  // Under "b", "a" now comes after it, depth first.
  first->object().setParent(&second->object());
  EXPECT_EQ(platform::mainCamera(engine), second);
  EXPECT_EQ(lists->inSceneOrder<platform::Light>(engine).front(), early);

  // Destroying "b" takes its child "a" with it, so both cameras and both lights go. The tick lets
  // the engine finish the removal before the lists are read.
  engine.destroy(second->object());
  engine.tick(0.02F);
  EXPECT_EQ(platform::mainCamera(engine), nullptr) << "the cameras went with their objects";
  EXPECT_TRUE(lists->inSceneOrder<platform::Light>(engine).empty());
}

TEST(DrawLists, AnEngineWithoutTheGraphicsServiceHasNone) {
  Engine engine(quiet());
  engine.openScene("t", [](Engine& e) { e.createObject("eye").addComponent<Camera>(); });
  EXPECT_EQ(platform::DrawLists::of(engine), nullptr);
  EXPECT_EQ(platform::mainCamera(engine), nullptr);
}

}  // namespace
