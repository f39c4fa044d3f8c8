#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/math.h"

namespace platform {

// A range of a mesh's indices drawn with one material.
struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// Triangle mesh data. The world is right-handed with +y up and +z forward. Outward faces are
// wound counter-clockwise seen from outside: for a triangle (a, b, c) the geometric normal
// cross(b - a, c - a) points out of the solid, and the vertex normals (unit length) lean the
// same way. The renderer relies on this for back-face culling and lighting.
struct Mesh {
  std::string name;
  std::vector<Vec3> positions;         // metres, in the object's space
  std::vector<Vec3> normals;           // one per position
  std::vector<Colour> colours;         // empty, or one per position
  std::vector<Vec2> uvs;               // empty, or one per position
  std::vector<std::uint32_t> indices;  // three per triangle
  // Index ranges drawn with the renderer's materials in order; empty: one range of all indices.
  std::vector<SubMesh> submeshes;

  // Vertices, triangles and index ranges held.
  [[nodiscard]] std::size_t vertexCount() const { return positions.size(); }
  [[nodiscard]] std::size_t triangleCount() const { return indices.size() / 3; }
  [[nodiscard]] std::size_t submeshCount() const {
    return submeshes.empty() ? 1 : submeshes.size();
  }
  // The index range of submesh `index` (< submeshCount()).
  [[nodiscard]] SubMesh submesh(std::size_t index) const;
};

// An axis of the object's space.
enum class MeshAxis { kX, kY, kZ };

// The low-poly generators below centre their solid's bounding box on the origin and give flat
// faces their own vertices (sharp edges); curved surfaces share smooth normals.

// A box of `size` metres (24 vertices, 36 indices).
Mesh makeBox(Vec3 size);
// A closed cylinder of `radius` and `height` metres along `axis`, with `segments` sides (at
// least 3): smooth sides, flat caps (segments * 12 indices).
Mesh makeCylinder(float radius, float height, int segments, MeshAxis axis = MeshAxis::kY);
// A ramp of `size` metres: flat bottom, rising along +z from height 0 at the back (-z) end to
// size.y at the front (+z) end, where a vertical face closes it (24 indices).
Mesh makeWedge(Vec3 size);
// A sphere of `radius` metres with `rings` bands from pole to pole (at least 2) and `segments`
// around (at least 3), smooth (segments * (rings - 1) * 6 indices).
Mesh makeSphere(float radius, int rings, int segments);

}  // namespace platform
