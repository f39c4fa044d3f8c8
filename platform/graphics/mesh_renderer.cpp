/*
 * Replaces the first material in place or adds one, leaving later submeshes' materials as they
 * were.
 */
#include "platform/graphics/mesh_renderer.h"

namespace platform {

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    materials_.front() = std::move(material);
  }
}

}  // namespace platform
