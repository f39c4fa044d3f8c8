/*
 * Generates box, cylinder, wedge and sphere meshes as positions, normals and triangle indices.
 * Flat-sided solids go through addFlatFace, which corrects the winding itself, while the cylinder
 * and sphere write their indices directly and depend on the order in which their vertices were
 * pushed. Cylinders are built along y and turned by alongAxis as each vertex is added.
 */
#include "platform/graphics/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace platform {
namespace {

constexpr float kTwoPi = 2.0F * std::numbers::pi_v<float>;

// The index the next pushed vertex will get, so it must be read before the pushes it is meant to
// number.
std::uint32_t nextIndex(const Mesh& mesh) {
  return static_cast<std::uint32_t>(mesh.positions.size());
}

// Adds a flat convex polygon whose corners run around it in order; they are reversed when
// needed so that the face looks towards `outward`.
void addFlatFace(Mesh& mesh, std::initializer_list<Vec3> corners, Vec3 outward) {
  // Room for a triangle or a quad, the only faces built here; the normal needs at least three
  // corners.
  std::array<Vec3, 4> ordered{};
  std::copy(corners.begin(), corners.end(), ordered.begin());
  const auto count = static_cast<std::uint32_t>(corners.size());
  Vec3 normal = glm::normalize(glm::cross(ordered[1] - ordered[0], ordered[2] - ordered[0]));
  if (glm::dot(normal, outward) < 0.0F) {
    // Reversing the corners flips the sign of their cross product, so the normal is negated to
    // match. Only the first count entries move, which keeps a triangle's unused fourth slot out of
    // the face.
    std::reverse(ordered.begin(), ordered.begin() + count);
    normal = -normal;
  }
  const std::uint32_t first = nextIndex(mesh);
  for (std::uint32_t i = 0; i < count; ++i) {
    mesh.positions.push_back(ordered[i]);
    mesh.normals.push_back(normal);
  }
  // A fan from the first corner: a quad yields (0, 1, 2) and (0, 2, 3), a triangle just (0, 1, 2).
  for (std::uint32_t i = 1; i + 1 < count; ++i) {
    mesh.indices.insert(mesh.indices.end(), {first, first + i, first + i + 1});
  }
}

// Maps a point or direction of a y-axis solid onto `axis` by a proper rotation, so winding
// and normals stay outward.
Vec3 alongAxis(Vec3 v, MeshAxis axis) {
  // Both mappings have determinant +1. For kX, +y (0, 1, 0) becomes (1, 0, 0); for kZ it becomes
  // (0, 0, 1).
  switch (axis) {
    case MeshAxis::kX:
      return {v.y, -v.x, v.z};
    case MeshAxis::kZ:
      return {v.x, -v.z, v.y};
    case MeshAxis::kY:
      break;
  }
  return v;
}

}  // namespace

// Without explicit submeshes the index is ignored and the whole index list is returned; otherwise
// an index past the end throws std::out_of_range.
SubMesh Mesh::submesh(std::size_t index) const {
  if (submeshes.empty()) {
    return SubMesh{0, static_cast<std::uint32_t>(indices.size())};
  }
  return submeshes.at(index);
}

Mesh makeBox(Vec3 size) {
  Mesh mesh;
  mesh.name = "box";
  const Vec3 half = size * 0.5F;
  // Each face: its normal n and two axes u, v across it.
  const std::array<std::array<Vec3, 3>, 6> faces{{
      {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)},
      {Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
      {Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)},
      {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
      {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)},
      {Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0)},
  }};
  // Each corner has components of +1 or -1 that are scaled per axis by half: for size (2, 4, 6)
  // the first corner of the +x face is (1, -1, -1) * (1, 2, 3) = (1, -2, -3). In each row cross(u,
  // v) equals n, so the corners already run counter-clockwise.
  for (const auto& [n, u, v] : faces) {
    addFlatFace(
        mesh, {(n - u - v) * half, (n + u - v) * half, (n + u + v) * half, (n - u + v) * half}, n);
  }
  return mesh;
}

Mesh makeCylinder(float radius, float height, int segments, MeshAxis axis) {
  Mesh mesh;
  mesh.name = "cylinder";
  const int sides = std::max(segments, 3);
  const float top = height * 0.5F;
  const auto ring = [&](int i) {
    const float angle = kTwoPi * static_cast<float>(i % sides) / static_cast<float>(sides);
    return Vec3(std::cos(angle), 0.0F, std::sin(angle));
  };

  // Sides: a bottom and a top vertex per step around, sharing the radial normal.
  const std::uint32_t firstSide = nextIndex(mesh);
  // Vertices alternate bottom and top, so step i owns firstSide + 2i and firstSide + 2i + 1; the
  // index loop below relies on that layout.
  for (int i = 0; i < sides; ++i) {
    const Vec3 out = ring(i);
    mesh.positions.push_back(alongAxis(out * radius + Vec3(0.0F, -top, 0.0F), axis));
    mesh.positions.push_back(alongAxis(out * radius + Vec3(0.0F, top, 0.0F), axis));
    mesh.normals.push_back(alongAxis(out, axis));
    mesh.normals.push_back(alongAxis(out, axis));
  }
  const auto count = static_cast<std::uint32_t>(sides);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t bottom = firstSide + 2 * i;
    // The modulo closes the ring: with 4 sides, step 3 joins bottom vertex 6 back to vertex 0.
    const std::uint32_t nextBottom = firstSide + 2 * ((i + 1) % count);
    mesh.indices.insert(mesh.indices.end(),
                        {bottom, bottom + 1, nextBottom + 1, bottom, nextBottom + 1, nextBottom});
  }

  // Caps: a centre and a rim per end, each facing out along the axis.
  for (const float y : {top, -top}) {
    const Vec3 normal = alongAxis(Vec3(0.0F, y > 0.0F ? 1.0F : -1.0F, 0.0F), axis);
    // Caps get their own rim vertices because their normals point along the axis, not outward like
    // those of the sides.
    const std::uint32_t centre = nextIndex(mesh);
    mesh.positions.push_back(alongAxis(Vec3(0.0F, y, 0.0F), axis));
    mesh.normals.push_back(normal);
    for (int i = 0; i < sides; ++i) {
      mesh.positions.push_back(alongAxis(ring(i) * radius + Vec3(0.0F, y, 0.0F), axis));
      mesh.normals.push_back(normal);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t here = centre + 1 + i;
      const std::uint32_t next = centre + 1 + (i + 1) % count;
      // Ring angles run from +x towards +z, which is clockwise seen from above, so the top cap
      // lists next before here and the bottom cap does the opposite.
      if (y > 0.0F) {
        mesh.indices.insert(mesh.indices.end(), {centre, next, here});
      } else {
        mesh.indices.insert(mesh.indices.end(), {centre, here, next});
      }
    }
  }
  return mesh;
}

Mesh makeWedge(Vec3 size) {
  Mesh mesh;
  mesh.name = "wedge";
  const Vec3 h = size * 0.5F;
  const Vec3 backLeft(-h.x, -h.y, -h.z);
  const Vec3 backRight(h.x, -h.y, -h.z);
  const Vec3 frontLeft(-h.x, -h.y, h.z);
  const Vec3 frontRight(h.x, -h.y, h.z);
  const Vec3 topLeft(-h.x, h.y, h.z);
  const Vec3 topRight(h.x, h.y, h.z);
  addFlatFace(mesh, {backLeft, backRight, frontRight, frontLeft}, Vec3(0, -1, 0));
  addFlatFace(mesh, {frontLeft, frontRight, topRight, topLeft}, Vec3(0, 0, 1));
  // Perpendicular to the slope, which rises along (0, size.y, size.z): for size (2, 1, 4) the dot
  // product of (0, 4, -1) and (0, 1, 4) is 0. Only its sign against the computed normal matters,
  // so it need not be unit length.
  addFlatFace(mesh, {backLeft, backRight, topRight, topLeft}, Vec3(0, size.z, -size.y));
  addFlatFace(mesh, {backLeft, frontLeft, topLeft}, Vec3(-1, 0, 0));
  addFlatFace(mesh, {backRight, frontRight, topRight}, Vec3(1, 0, 0));
  return mesh;
}

Mesh makeSphere(float radius, int rings, int segments) {
  Mesh mesh;
  mesh.name = "sphere";
  const int bands = std::max(rings, 2);
  const int around = std::max(segments, 3);
  // Takes a unit direction, which serves unscaled as the smooth normal.
  const auto add = [&](Vec3 direction) {
    mesh.positions.push_back(direction * radius);
    mesh.normals.push_back(direction);
  };

  // Poles, then the rings between them from the top down.
  add(Vec3(0, 1, 0));
  // The index code depends on the top pole being vertex 0 and the bottom pole vertex 1.
  add(Vec3(0, -1, 0));
  for (int i = 1; i < bands; ++i) {
    const float polar =
        std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(bands);
    for (int j = 0; j < around; ++j) {
      const float angle = kTwoPi * static_cast<float>(j) / static_cast<float>(around);
      add(Vec3(std::sin(polar) * std::cos(angle), std::cos(polar),
               std::sin(polar) * std::sin(angle)));
    }
  }

  const auto count = static_cast<std::uint32_t>(around);
  // Index of vertex j on a ring, with rings counted from 1 and j wrapping around. With 8 segments,
  // at(2, 5) is 2 + 8 + 5 = 15 and at(2, 8) is 10, the ring's first vertex.
  const auto at = [&](int ringIndex, std::uint32_t j) {
    return 2U + static_cast<std::uint32_t>(ringIndex - 1) * count + j % count;
  };
  for (std::uint32_t j = 0; j < count; ++j) {
    mesh.indices.insert(mesh.indices.end(), {0U, at(1, j + 1), at(1, j)});
    mesh.indices.insert(mesh.indices.end(), {1U, at(bands - 1, j), at(bands - 1, j + 1)});
    // Joins neighbouring rings with two triangles per step. With 2 bands there is a single ring,
    // so this loop does not run and the two pole fans close the sphere.
    for (int i = 1; i + 1 < bands; ++i) {
      const std::uint32_t upper = at(i, j);
      const std::uint32_t upperNext = at(i, j + 1);
      const std::uint32_t lower = at(i + 1, j);
      const std::uint32_t lowerNext = at(i + 1, j + 1);
      mesh.indices.insert(mesh.indices.end(),
                          {lower, upper, upperNext, lower, upperNext, lowerNext});
    }
  }
  return mesh;
}

}  // namespace platform
