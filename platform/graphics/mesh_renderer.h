#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/graphics/draw_lists.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"

namespace platform {

// Draws a mesh at its object's world pose: submesh i with materials()[i]. Data only: the
// renderer reads it each frame, skipping it unless it is visible, enabled and on an active
// object, and skipping submeshes that have no material.
class MeshRenderer : public Component {
 public:
  // A renderer with no mesh yet.
  MeshRenderer() = default;
  // A renderer of `mesh` drawn with `material` for its first submesh.
  MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
      : mesh_(std::move(mesh)), materials_{std::move(material)} {}

  // The mesh drawn, shared with other renderers; nullptr draws nothing.
  [[nodiscard]] const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

  // The materials by submesh index.
  [[nodiscard]] const std::vector<std::shared_ptr<Material>>& materials() const {
    return materials_;
  }
  void setMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
  }
  // The material of submesh `index`, or nullptr when it has none.
  [[nodiscard]] Material* material(std::size_t index = 0) const {
    return index < materials_.size() ? materials_[index].get() : nullptr;
  }
  // Sets the first submesh's material.
  void setMaterial(std::shared_ptr<Material> material);

  // Hidden renderers keep their place but are not drawn.
  [[nodiscard]] bool visible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  // Whether the mesh throws a shadow.
  [[nodiscard]] bool castsShadows() const { return castsShadows_; }
  void setCastsShadows(bool castsShadows) { castsShadows_ = castsShadows; }

  [[nodiscard]] std::string_view typeName() const override { return "MeshRenderer"; }

  // Joins the engine's DrawLists.
  void awake() override { drawn_.join(*this, engine()); }

 private:
  DrawListEntry<MeshRenderer> drawn_;
  std::shared_ptr<const Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  bool visible_ = true;
  bool castsShadows_ = true;
};

}  // namespace platform
