/*
 * Turns meshes into GL buffers on demand and hands out pointers to them. A lookup turns away null
 * or empty meshes, returns the stored buffers while the mesh they came from is alive, and
 * otherwise uploads and replaces the entry. Uploading packs the vertices into one float array
 * reused between calls, measures a bounding sphere and records the vertex layout. It needs a
 * current GL context.
 */
#include "render/mesh_cache.h"

#include <algorithm>
#include <cstddef>

namespace render {
namespace {

constexpr int kFloatsPerVertex = 10;

void upload(const platform::Mesh& mesh, GpuMesh& gpu, std::vector<float>& staging) {
  const std::size_t count = mesh.positions.size();
  staging.clear();
  staging.reserve(count * kFloatsPerVertex);
  platform::Vec3 low(0.0F);
  platform::Vec3 high(0.0F);
  for (std::size_t i = 0; i < count; ++i) {
    const platform::Vec3 p = mesh.positions[i];
    // Missing normals point straight up, so every vertex still fills all ten floats.
    const platform::Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : platform::Vec3(0, 1, 0);
    const platform::Colour c =
        i < mesh.colours.size() ? mesh.colours[i] : platform::Colour::white();
    staging.insert(staging.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    // The first vertex seeds the box; starting from zero would stretch it to the origin.
    low = i == 0 ? p : glm::min(low, p);
    high = i == 0 ? p : glm::max(high, p);
  }
  // The box's middle, then the furthest vertex from it: points at x = 0 and x = 4 give centre 2,
  // radius 2.
  gpu.centre = (low + high) * 0.5F;
  gpu.radius = 0.0F;
  for (const platform::Vec3& p : mesh.positions) {
    gpu.radius = std::max(gpu.radius, glm::length(p - gpu.centre));
  }
  for (std::size_t i = 0; i < mesh.submeshCount(); ++i) {
    gpu.submeshes.push_back(mesh.submesh(i));
  }

  glBindVertexArray(gpu.vertexArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size() * sizeof(float)),
               staging.data(), GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it must be bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  constexpr auto kStride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
  const auto offset = [](std::size_t floats) {
    return reinterpret_cast<const void*>(floats * sizeof(float));  // NOLINT: GL offsets
  };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, offset(3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, offset(6));
  glBindVertexArray(0);
}

}  // namespace

const GpuMesh* MeshCache::get(const std::shared_ptr<const platform::Mesh>& mesh) {
  if (!mesh || mesh->positions.empty() || mesh->indices.empty()) {
    return nullptr;
  }
  auto found = entries_.find(mesh.get());
  // An expired owner means the address now belongs to another mesh.
  if (found != entries_.end() && !found->second.owner.expired()) {
    return found->second.gpu.get();
  }
  auto gpu = std::make_unique<GpuMesh>();
  gpu->serial = nextSerial_++;
  upload(*mesh, *gpu, staging_);
  Entry& entry = entries_[mesh.get()];
  entry.owner = mesh;
  // Replaces any stale buffers; the returned pointer survives rehashing because the map holds only
  // a unique_ptr.
  entry.gpu = std::move(gpu);
  return entry.gpu.get();
}

void MeshCache::dropUnused() {
  std::erase_if(entries_, [](const auto& item) { return item.second.owner.expired(); });
}

}  // namespace render
