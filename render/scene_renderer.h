#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/colour.h"
#include "platform/engine.h"
#include "platform/graphics/material.h"
#include "platform/math.h"
#include "render/gl_program.h"
#include "render/mesh_cache.h"

namespace platform {
class BlobShadow;
class Fog;
class Light;
class MeshRenderer;
class ParticleSystem;
}  // namespace platform

namespace render {

// The look used when the scene does not say: the sky shown without a camera, and the sun and
// ambient light used without a Light.
struct DefaultLook {
  platform::Colour sky{0.53F, 0.78F, 0.96F, 1.0F};
  platform::Vec3 sunDirection{0.4F, -1.0F, 0.5F};  // the way the light travels
  platform::Colour sunColour{1.0F, 0.96F, 0.9F, 1.0F};
  float sunIntensity = 0.85F;
  platform::Colour ambient{0.46F, 0.5F, 0.58F, 1.0F};
};

// Counts of the last frame's work.
struct SceneStats {
  std::size_t drawCalls = 0;
  std::size_t meshesDrawn = 0;   // renderers drawn
  std::size_t meshesCulled = 0;  // renderers wholly outside the view or beyond the fog
  std::size_t meshesCached = 0;  // distinct meshes held in GL buffers
  std::size_t particles = 0;
  std::size_t shadows = 0;
};

// The 3D pass of a forward renderer. Each frame it reads the scene (never changing it) through
// the engine's DrawLists, the components it draws kept in scene order, rather than a search of
// every object: the main camera (platform::mainCamera: the first enabled camera on an active object
// marked main, else the first one, depth first) gives the view; the first enabled Light and Fog on
// active objects give the light and the haze. It draws a sky that meets the fog colour at the
// horizon, then the visible MeshRenderers of active objects, the BlobShadows, and the live
// particles of each running ParticleSystem as camera-facing soft discs. Needs a current GL ES
// 3.0 context.
//
// It is built to spare a software rasteriser: meshes wholly outside the view or wholly beyond
// the fog's end (where the fog hides them) are not drawn; the renderers of one mesh are drawn
// together as instances of one draw, opaque ones near to far (and the meshes in the order of
// their nearest renderer) so the depth test rejects hidden pixels before they are shaded, and
// see-through ones far to near; light is worked out per vertex; and the sky is drawn only above
// the horizon (the frame is cleared to its colour below) and after the solid things, only where
// nothing else was.
class SceneRenderer {
 public:
  explicit SceneRenderer(DefaultLook look = {});

  // Clears the bound framebuffer of `width` x `height` pixels and draws the scene into it.
  void draw(const platform::Engine& engine, int width, int height);
  [[nodiscard]] const SceneStats& stats() const { return stats_; }

 private:
  struct DrawItem {
    const GpuMesh* mesh = nullptr;
    const platform::Material* material = nullptr;
    platform::SubMesh range;
    platform::Mat4 model{1.0F};
    float distance = 0.0F;  // from the eye to the mesh's centre, metres
    float nearest = 0.0F;   // from the eye to the nearest point of the mesh's bounding sphere
    std::size_t order = 0;  // opaque: where the item's mesh comes in the drawing order
  };
  struct Frame;

  // Takes what the frame draws from the engine's DrawLists.
  void collect(const platform::Engine& engine, const Frame& frame);
  void addShadow(const platform::BlobShadow& shadow, const Frame& frame);
  void addParticles(const platform::ParticleSystem& system);
  void addRenderer(const platform::SceneObject& object, const platform::MeshRenderer& renderer,
                   const Frame& frame);
  void drawSky(const Frame& frame);
  void cullFogged(const Frame& frame);
  void orderOpaque();
  void drawMeshes(const Frame& frame, const std::vector<DrawItem>& items);
  void drawBillboards(const Frame& frame);
  // Copies `instances` into `buffer`, growing it (and `capacity`, in bytes) when too small.
  static void uploadInstances(const std::vector<float>& instances, GLuint buffer,
                              std::size_t& capacity);

  DefaultLook look_;
  MeshCache meshes_;
  GlProgram meshProgram_;
  GlProgram skyProgram_;
  GlProgram billboardProgram_;
  GlVertexArray skyArray_;
  GlVertexArray billboardArray_;
  GlBuffer cornerBuffer_;
  GlBuffer instanceBuffer_;
  std::size_t instanceCapacity_ = 0;
  GlBuffer meshInstanceBuffer_;
  std::size_t meshInstanceCapacity_ = 0;

  std::vector<DrawItem> opaque_;
  std::vector<DrawItem> transparent_;
  std::vector<std::pair<const GpuMesh*, std::uint32_t>> meshOrder_;
  std::vector<float> meshInstances_;
  std::vector<float> shadowInstances_;
  std::vector<float> alphaParticles_;
  std::vector<float> additiveParticles_;
  const platform::Light* light_ = nullptr;
  const platform::Fog* fog_ = nullptr;
  SceneStats stats_;
  long long framesSinceSweep_ = 0;

  struct Uniforms {
    GLint viewProjection, cameraPosition, lightDirection, lightColour, ambient, fogColour, fogRange;
  } mesh_{};
  struct SkyUniforms {
    GLint corners, forward, right, up, horizon, zenith;
  } sky_{};
  struct BillboardUniforms {
    GLint viewProjection, axisU, axisV, cameraPosition, fogColour, fogRange, fogFades, softness;
  } billboard_{};
};

}  // namespace render
