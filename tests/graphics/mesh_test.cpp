/*
 * Checks the generated box, cylinder, wedge and sphere meshes against one table of expected
 * shapes. One test compares counts, bounds and centring, and another walks the triangles to prove
 * that they face outwards. The second test relies on the solids being convex, so a concave shape
 * cannot simply be added to the table. A last test covers meshes with explicit submesh ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/mesh.h"

namespace {

using platform::Mesh;
using platform::MeshAxis;
using platform::Vec3;

struct Case {
  std::string label;
  Mesh mesh;
  std::size_t vertices;
  std::size_t indices;
  Vec3 extent;  // bounding box size
};

std::vector<Case> cases() {
  // The box has 6 faces of 4 corners and 2 triangles, hence 24 and 36. A cylinder of n sides has
  // 4n + 2 vertices and 12n indices, so 8 sides give 34 and 96. The six-sided cylinder and sphere
  // are hexagons across, which measure 2r from corner to corner but only r times the root of 3
  // between flat sides.
  return {
      {"box", platform::makeBox({2.0F, 1.0F, 4.0F}), 24, 36, {2.0F, 1.0F, 4.0F}},
      {"cylinder", platform::makeCylinder(0.5F, 2.0F, 8), 34, 96, {1.0F, 2.0F, 1.0F}},
      {"cylinder along x",
       platform::makeCylinder(0.4F, 0.3F, 6, MeshAxis::kX),
       26,
       72,
       {0.3F, 0.8F, 0.4F * std::sqrt(3.0F)}},
      {"cylinder along z",
       platform::makeCylinder(1.0F, 3.0F, 4, MeshAxis::kZ),
       18,
       48,
       {2.0F, 2.0F, 3.0F}},
      {"wedge", platform::makeWedge({2.0F, 0.5F, 3.0F}), 18, 24, {2.0F, 0.5F, 3.0F}},
      {"sphere", platform::makeSphere(1.0F, 4, 6), 20, 108, {2.0F, 2.0F, std::sqrt(3.0F)}},
  };
}

TEST(MeshGenerators, CountsAndBoundsMatchTheShape) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.label);
    const Mesh& mesh = c.mesh;
    EXPECT_EQ(mesh.vertexCount(), c.vertices);
    EXPECT_EQ(mesh.indices.size(), c.indices);
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    // No submesh was set, so the whole index list counts as a single one.
    EXPECT_EQ(mesh.submeshCount(), 1U);
    EXPECT_EQ(mesh.submesh(0).indexCount, mesh.indices.size());
    // The bounds start inverted, so the first vertex replaces both.
    Vec3 low(1e9F);
    Vec3 high(-1e9F);
    for (const Vec3& p : mesh.positions) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(high[axis] - low[axis], c.extent[axis], 1e-5F) << "axis " << axis;
      EXPECT_NEAR(high[axis] + low[axis], 0.0F, 1e-5F) << "centred, axis " << axis;
    }
  }
}

TEST(MeshGenerators, EveryFaceIsWoundOutwardsWithMatchingNormals) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.label);
    const Mesh& mesh = c.mesh;
    ASSERT_EQ(mesh.indices.size() % 3, 0U);
    // The corners' average is inside a convex solid.
    Vec3 centre(0.0F);
    for (const Vec3& p : mesh.positions) {
      centre += p;
    }
    centre /= static_cast<float>(mesh.positions.size());
    for (const Vec3& n : mesh.normals) {
      EXPECT_NEAR(glm::length(n), 1.0F, 1e-5F);
    }
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
      SCOPED_TRACE("triangle " + std::to_string(t / 3));
      const std::uint32_t corners[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
      for (const std::uint32_t i : corners) {
        ASSERT_LT(i, mesh.vertexCount());
      }
      const Vec3 a = mesh.positions[corners[0]];
      const Vec3 b = mesh.positions[corners[1]];
      const Vec3 cc = mesh.positions[corners[2]];
      const Vec3 cross = glm::cross(b - a, cc - a);
      // The cross product's length is twice the triangle's area. It must not be zero, or
      // normalising it below would divide by zero.
      ASSERT_GT(glm::length(cross), 1e-6F) << "not degenerate";
      const Vec3 normal = glm::normalize(cross);
      EXPECT_GT(glm::dot(normal, (a + b + cc) / 3.0F - centre), 0.0F)
          << "faces away from the centre";
      for (const Vec3& p : mesh.positions) {
        // In a convex solid no vertex lies in front of the plane of a face; the small tolerance
        // absorbs rounding.
        EXPECT_LE(glm::dot(normal, p - a), 1e-4F) << "no corner in front of a face";
      }
      for (const std::uint32_t i : corners) {
        // The test asks for a positive dot product and not for equality, because smoothed normals
        // on curved sides differ from the face's own.
        EXPECT_GT(glm::dot(mesh.normals[i], normal), 0.0F) << "vertex normal leans outwards";
      }
    }
  }
}

TEST(MeshSubmeshes, RangesAreReportedInOrder) {
  Mesh mesh = platform::makeBox({1.0F, 1.0F, 1.0F});
  // Each pair is a first index and a count; 6 and 30 together cover the box's 36 indices.
  mesh.submeshes = {{0, 6}, {6, 30}};
  ASSERT_EQ(mesh.submeshCount(), 2U);
  EXPECT_EQ(mesh.submesh(1).firstIndex, 6U);
  EXPECT_EQ(mesh.submesh(1).indexCount, 30U);
}

}  // namespace
