#pragma once

#include <memory>
#include <string>

#include "platform/colour.h"
#include "platform/graphics/mesh.h"
#include "platform/math.h"

namespace platform {
class Engine;
class Material;
class SceneObject;
}  // namespace platform

// Shared low-poly meshes and the helpers that put them into a scene.
namespace meshes {

// A unit box (1 x 1 x 1), scaled by the object that shows it.
std::shared_ptr<const platform::Mesh> unitBox();
// A unit cylinder along x (radius 0.5, length 1): wheels and exhausts.
std::shared_ptr<const platform::Mesh> unitCylinderX();
// A unit cylinder along z (radius 0.5, length 1).
std::shared_ptr<const platform::Mesh> unitCylinderZ();
// A unit cylinder along y (radius 0.5, height 1).
std::shared_ptr<const platform::Mesh> unitCylinderY();
// A unit wedge: a ramp rising towards +z.
std::shared_ptr<const platform::Mesh> unitWedge();
// A low-poly unit sphere (radius 0.5).
std::shared_ptr<const platform::Mesh> unitSphere();

// A new material named `name` with `colour`.
std::shared_ptr<platform::Material> material(std::string name, const platform::Colour& colour);

// A child object named `name` showing `mesh` in `material`, at `position` with `scale`.
platform::SceneObject& visual(platform::Engine& engine, std::string name,
                              platform::SceneObject* parent,
                              std::shared_ptr<const platform::Mesh> mesh,
                              std::shared_ptr<platform::Material> material, platform::Vec3 position,
                              platform::Vec3 scale);

}  // namespace meshes
