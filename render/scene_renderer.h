#pragma once

#include <cstddef>
#include <vector>

#include "platform/colour.h"
#include "platform/engine.h"
#include "platform/graphics/material.h"
#include "platform/math.h"
#include "render/gl_program.h"
#include "render/mesh_cache.h"

namespace platform {
class Fog;
class Light;
class MeshRenderer;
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
  std::size_t meshesCulled = 0;  // renderers wholly outside the view
  std::size_t meshesCached = 0;  // distinct meshes held in GL buffers
  std::size_t particles = 0;
  std::size_t shadows = 0;
};

// The 3D pass of a forward renderer. Each frame it reads the scene (never changing it):
// the main camera (platform::mainCamera: the first enabled camera on an active object marked
// main, else the first one, depth first) gives the view; the first enabled Light and Fog on
// active objects give the light and the haze. It draws a sky that meets the fog colour at the
// horizon, then the visible MeshRenderers of active objects (opaque ones sorted by mesh and
// material, see-through ones far to near), the BlobShadows, and the live particles of each
// running ParticleSystem as camera-facing soft discs. Needs a current GL ES 3.0 context.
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
    float distance = 0.0F;
  };
  struct Frame;

  void collect(const platform::SceneObject& object, const Frame& frame);
  void addRenderer(const platform::SceneObject& object, const platform::MeshRenderer& renderer,
                   const Frame& frame);
  void drawSky(const Frame& frame);
  void drawMeshes(const Frame& frame, const std::vector<DrawItem>& items);
  void drawBillboards(const Frame& frame);
  void uploadInstances(const std::vector<float>& instances);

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

  std::vector<DrawItem> opaque_;
  std::vector<DrawItem> transparent_;
  std::vector<float> shadowInstances_;
  std::vector<float> alphaParticles_;
  std::vector<float> additiveParticles_;
  const platform::Light* light_ = nullptr;
  const platform::Fog* fog_ = nullptr;
  SceneStats stats_;
  long long framesSinceSweep_ = 0;

  struct Uniforms {
    GLint viewProjection, model, normalMatrix, cameraPosition, colour, emission, lightDirection,
        lightColour, ambient, fogColour, fogRange;
  } mesh_{};
  struct SkyUniforms {
    GLint forward, right, up, horizon, zenith;
  } sky_{};
  struct BillboardUniforms {
    GLint viewProjection, axisU, axisV, cameraPosition, fogColour, fogRange, fogFades, softness;
  } billboard_{};
};

}  // namespace render
