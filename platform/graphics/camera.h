#pragma once

#include "platform/colour.h"
#include "platform/component.h"
#include "platform/graphics/draw_lists.h"
#include "platform/math.h"

namespace platform {

class Engine;

// A ray from `origin` along the unit vector `direction`, in world space.
struct ViewRay {
  Vec3 origin{0.0F};
  Vec3 direction{0.0F, 0.0F, 1.0F};
};

// A perspective camera looking along its object's forward (+z) with its up (+y) up the screen.
// Screen points are pixels from the bottom-left corner, y up (as the UI lays out).
//
// The view maps the camera's right (+x) to the screen's right. Because the world is
// right-handed, that view is a mirror: faces wound counter-clockwise seen from outside in the
// world (see mesh.h) appear clockwise on screen, so the renderer treats clockwise as front.
class Camera : public Component {
 public:
  // Vertical field of view in degrees.
  [[nodiscard]] float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  // Nearest distance drawn, in metres.
  [[nodiscard]] float nearClip() const { return nearClip_; }
  void setNearClip(float metres) { nearClip_ = metres; }
  // Farthest distance drawn, in metres.
  [[nodiscard]] float farClip() const { return farClip_; }
  void setFarClip(float metres) { farClip_ = metres; }
  // The colour the frame is cleared to before drawing.
  [[nodiscard]] const Colour& clearColour() const { return clearColour_; }
  void setClearColour(const Colour& colour) { clearColour_ = colour; }
  // Marks the camera that renders when several are running (see mainCamera).
  [[nodiscard]] bool isMain() const { return isMain_; }
  void setMain(bool isMain) { isMain_ = isMain; }

  // World to view space from where the camera is drawn (SceneObject::drawMatrix; OpenGL
  // convention: the camera looks down view -z, x right, y up).
  [[nodiscard]] Mat4 viewMatrix() const;
  // View to clip space for a viewport of `aspect` = width / height (depth -1..1, as OpenGL).
  [[nodiscard]] Mat4 projectionMatrix(float aspect) const;
  // Where `world` shows on a viewport of `viewport` pixels: x, y in pixels from the
  // bottom-left; z the distance in front of the camera in metres (z <= 0: behind, x and y
  // then mean nothing).
  [[nodiscard]] Vec3 worldToScreen(Vec3 world, Vec2 viewport) const;
  // The ray from the camera through the pixel `screen` of a viewport of `viewport` pixels.
  [[nodiscard]] ViewRay screenToRay(Vec2 screen, Vec2 viewport) const;

  [[nodiscard]] std::string_view typeName() const override { return "Camera"; }

  // Joins the engine's DrawLists.
  void awake() override { drawn_.join(*this, engine()); }

 private:
  DrawListEntry<Camera> drawn_;
  float fieldOfView_ = 60.0F;
  float nearClip_ = 0.3F;
  float farClip_ = 1000.0F;
  Colour clearColour_{0.19F, 0.30F, 0.47F, 1.0F};
  bool isMain_ = false;
};

// The camera that renders: among the enabled cameras on active objects, the first marked main,
// else the first one (depth first over the scene); nullptr when there is none or the engine
// has no DrawLists (see DrawLists::of).
Camera* mainCamera(const Engine& engine);

}  // namespace platform
