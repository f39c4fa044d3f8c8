#include "platform/graphics/camera.h"

#include <cmath>

#include "platform/engine.h"

namespace platform {
namespace {

// Depth first: the first running camera, and the first running one marked main.
void collectCameras(const SceneObject& object, Camera*& first, Camera*& main) {
  if (!object.activeInHierarchy()) {
    return;
  }
  for (const auto& component : object.components()) {
    auto* camera = dynamic_cast<Camera*>(component.get());
    if (camera == nullptr || !camera->enabled()) {
      continue;
    }
    if (first == nullptr) {
      first = camera;
    }
    if (main == nullptr && camera->isMain()) {
      main = camera;
      return;
    }
  }
  for (const SceneObject* child : object.children()) {
    collectCameras(*child, first, main);
    if (main != nullptr) {
      return;
    }
  }
}

}  // namespace

Mat4 Camera::viewMatrix() const {
  // The inverse of the pose the camera is drawn at (scale ignored), then forward (+z) into
  // view -z.
  const Mat4 pose = object().drawMatrix();
  const glm::mat3 turn(glm::normalize(Vec3(pose[0])), glm::normalize(Vec3(pose[1])),
                       glm::normalize(Vec3(pose[2])));
  const Mat4 inversePose = Mat4(glm::transpose(turn)) * glm::translate(Mat4(1.0F), -Vec3(pose[3]));
  return glm::scale(Mat4(1.0F), Vec3(1.0F, 1.0F, -1.0F)) * inversePose;
}

Mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView_), aspect, nearClip_, farClip_);
}

Vec3 Camera::worldToScreen(Vec3 world, Vec2 viewport) const {
  const Vec3 local = glm::conjugate(object().rotation()) * (world - object().position());
  const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5F);
  const float aspect = viewport.x / viewport.y;
  const Vec2 ndc(local.x / (local.z * tanHalf * aspect), local.y / (local.z * tanHalf));
  return {(ndc.x + 1.0F) * 0.5F * viewport.x, (ndc.y + 1.0F) * 0.5F * viewport.y, local.z};
}

ViewRay Camera::screenToRay(Vec2 screen, Vec2 viewport) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5F);
  const float aspect = viewport.x / viewport.y;
  const Vec2 ndc = screen / viewport * 2.0F - 1.0F;
  const Vec3 local(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0F);
  return {object().position(), glm::normalize(object().rotation() * local)};
}

Camera* mainCamera(const Engine& engine) {
  Camera* first = nullptr;
  Camera* main = nullptr;
  for (const SceneObject* root : engine.roots()) {
    collectCameras(*root, first, main);
    if (main != nullptr) {
      return main;
    }
  }
  return first;
}

}  // namespace platform
