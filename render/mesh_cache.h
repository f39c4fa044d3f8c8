#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/graphics/mesh.h"
#include "platform/math.h"
#include "render/gl_program.h"

namespace render {

// A mesh in GL buffers: interleaved position, normal and colour (white when the mesh has no
// colours) at attribute locations 0, 1 and 2, and 32-bit indices. The drawer points locations 3
// and up of the same vertex array at its per-instance data.
struct GpuMesh {
  GlVertexArray vertexArray;
  GlBuffer vertices;
  GlBuffer indices;
  std::vector<platform::SubMesh> submeshes;
  // A sphere around every vertex, in the mesh's space (for culling).
  platform::Vec3 centre{0.0F};
  float radius = 0.0F;
  // Identifies the GL state for sorting draws.
  std::uint32_t serial = 0;
};

// Uploads each Mesh once and keeps it while the mesh lives. A Mesh is taken as unchanging once
// shared with a renderer: to show new geometry, give the renderer a new Mesh. Entries are keyed
// by the mesh's address and checked against a weak pointer, so a new mesh that reuses a freed
// address is uploaded afresh.
class MeshCache {
 public:
  // The buffers of `mesh`, uploading it on first use; nullptr for an empty mesh.
  const GpuMesh* get(const std::shared_ptr<const platform::Mesh>& mesh);
  // Frees the buffers of meshes that no longer exist.
  void dropUnused();
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const platform::Mesh> owner;
    std::unique_ptr<GpuMesh> gpu;
  };

  std::unordered_map<const platform::Mesh*, Entry> entries_;
  std::vector<float> staging_;
  std::uint32_t nextSerial_ = 1;
};

}  // namespace render
