/*
 * Turns a camera's pose and lens settings into view and projection matrices, and maps between
 * world and screen. The view matrix starts from the drawn pose, while both screen conversions use
 * the object's own position and rotation. Main camera selection walks the engine's draw lists in
 * scene order.
 */
#include "platform/graphics/camera.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/graphics/draw_lists.h"

namespace platform {
Mat4 Camera::viewMatrix() const {
  // The inverse of the pose the camera is drawn at (scale ignored), then forward (+z) into
  // view -z.
  const Mat4 pose = object().drawMatrix();
  const glm::mat3 turn(glm::normalize(Vec3(pose[0])), glm::normalize(Vec3(pose[1])),
                       glm::normalize(Vec3(pose[2])));
  // The transpose inverts the rotation only because the columns were normalized above.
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
  // Behind the camera local.z is negative, which mirrors x and y, so callers need to check the
  // returned z.
  const Vec2 ndc(local.x / (local.z * tanHalf * aspect), local.y / (local.z * tanHalf));
  return {(ndc.x + 1.0F) * 0.5F * viewport.x, (ndc.y + 1.0F) * 0.5F * viewport.y, local.z};
}

ViewRay Camera::screenToRay(Vec2 screen, Vec2 viewport) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5F);
  const float aspect = viewport.x / viewport.y;
  const Vec2 ndc = screen / viewport * 2.0F - 1.0F;
  // At a 90 degree field of view and an 800 by 600 viewport, screen (800, 300) gives ndc (1, 0)
  // and local (1.33, 0, 1).
  const Vec3 local(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0F);
  return {object().position(), glm::normalize(object().rotation() * local)};
}

Camera* mainCamera(const Engine& engine) {
  DrawLists* lists = DrawLists::of(engine);
  if (lists == nullptr) {
    return nullptr;
  }
  Camera* first = nullptr;
  for (Camera* camera : lists->inSceneOrder<Camera>(engine)) {
    if (!camera->isActiveAndEnabled()) {
      continue;
    }
    if (camera->isMain()) {
      return camera;
    }
    // Fallback for when no active, enabled camera is marked main.
    if (first == nullptr) {
      first = camera;
    }
  }
  return first;
}

}  // namespace platform
