/*
 * Creates low-poly shapes once and hands them out by shared pointer, while materials are made
 * afresh on request. Objects that show the same shape therefore share one mesh and differ in scale
 * and material. visual() joins the pieces: it creates the object, places and scales it, then adds
 * a renderer that takes the mesh and the material.
 */
#include "scenes/meshes.h"

#include "platform/engine.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"

namespace meshes {
namespace {

// Made once per process and shared by every load of every scene.
template <class Make>
std::shared_ptr<const platform::Mesh> cached(Make make) {
  return std::make_shared<const platform::Mesh>(make());
}

}  // namespace

std::shared_ptr<const platform::Mesh> unitBox() {
  // The static is initialised on the first call alone, so makeBox runs once and later calls return
  // another pointer to the same mesh. The static stays an owner, so the mesh survives the scenes
  // that use it.
  static const auto mesh = cached([] { return platform::makeBox({1, 1, 1}); });
  return mesh;
}

std::shared_ptr<const platform::Mesh> unitCylinderX() {
  static const auto mesh =
      cached([] { return platform::makeCylinder(0.5F, 1.0F, 14, platform::MeshAxis::kX); });
  return mesh;
}

std::shared_ptr<const platform::Mesh> unitCylinderZ() {
  static const auto mesh =
      cached([] { return platform::makeCylinder(0.5F, 1.0F, 12, platform::MeshAxis::kZ); });
  return mesh;
}

std::shared_ptr<const platform::Mesh> unitCylinderY() {
  static const auto mesh =
      cached([] { return platform::makeCylinder(0.5F, 1.0F, 12, platform::MeshAxis::kY); });
  return mesh;
}

std::shared_ptr<const platform::Mesh> unitWedge() {
  static const auto mesh = cached([] { return platform::makeWedge({1, 1, 1}); });
  return mesh;
}

std::shared_ptr<const platform::Mesh> unitSphere() {
  static const auto mesh = cached([] { return platform::makeSphere(0.5F, 6, 10); });
  return mesh;
}

std::shared_ptr<platform::Material> material(std::string name, const platform::Colour& colour) {
  return std::make_shared<platform::Material>(std::move(name), colour);
}

platform::SceneObject& visual(platform::Engine& engine, std::string name,
                              platform::SceneObject* parent,
                              std::shared_ptr<const platform::Mesh> mesh,
                              std::shared_ptr<platform::Material> material, platform::Vec3 position,
                              platform::Vec3 scale) {
  platform::SceneObject& object = engine.createObject(std::move(name), parent);
  object.setLocalPosition(position);
  object.setLocalScale(scale);
  auto& renderer = object.addComponent<platform::MeshRenderer>();
  // Both pointers came in by value, so moving them leaves the caller's own copies untouched, such
  // as a material reused for several objects.
  renderer.setMesh(std::move(mesh));
  renderer.setMaterial(std::move(material));
  return object;
}

}  // namespace meshes
