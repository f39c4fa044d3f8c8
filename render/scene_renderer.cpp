#include "render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/graphics/blob_shadow.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/draw_lists.h"
#include "platform/graphics/fog.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/particle_blending.h"
#include "platform/graphics/particle_system.h"

namespace render {
namespace {

using platform::Colour;
using platform::Mat4;
using platform::Vec3;
using platform::Vec4;

// Lighting is worked out per vertex: the meshes are low-poly with flat faces, so a face's
// light is the same at its corners as across it. Each instance brings its model matrix (as
// columns), its normal matrix and its material's colour and emission.
constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec3 aModel0;
layout(location = 4) in vec3 aModel1;
layout(location = 5) in vec3 aModel2;
layout(location = 6) in vec3 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aMaterialColour;
layout(location = 11) in vec3 aEmission;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
out vec4 vColour;
out vec3 vFromEye;
void main() {
  vec3 world = mat3(aModel0, aModel1, aModel2) * aPosition + aModel3;
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  float sun = max(dot(n, uLightDirection), 0.0);
  // Ambient a little stronger from the sky than from the ground.
  vec3 light = uAmbient * mix(0.75, 1.1, 0.5 + 0.5 * n.y) + uLightColour * sun;
  vec4 base = aMaterialColour * aColour;
  vColour = vec4(base.rgb * light + aEmission, base.a);
  vFromEye = world - uCameraPosition;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// uFogRange: where the fog starts, and 1 / the depth over which it thickens.
constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec4 vColour;
in vec3 vFromEye;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 outColour;
void main() {
  float fog = clamp((length(vFromEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  outColour = vec4(mix(vColour.rgb, uFogColour, fog), vColour.a);
}
)";

// The sky is drawn only above the horizon (below it, it is the fog's colour, which the frame is
// cleared to): uCorners is that part of the screen, a convex polygon in device coordinates. The
// view direction is linear across the screen, so the vertices work it out.
constexpr const char* kSkyVertex = R"(#version 300 es
uniform vec2 uCorners[5];
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDirection;
void main() {
  vec2 ndc = uCorners[gl_VertexID];
  vDirection = uForward + ndc.x * uRight + ndc.y * uUp;
  gl_Position = vec4(ndc, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 outColour;
void main() {
  float up = vDirection.y * inversesqrt(dot(vDirection, vDirection));
  outColour = vec4(mix(uHorizon, uZenith, smoothstep(0.0, 0.75, up)), 1.0);
}
)";

// A billboard is small against the fog's depth, so its fog is taken at its centre, per vertex.
constexpr const char* kBillboardVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uAxisU;
uniform vec3 uAxisV;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform float uFogFades;
out vec2 vCorner;
out vec4 vColour;
void main() {
  vec3 world = aCentreSize.xyz + (aCorner.x * uAxisU + aCorner.y * uAxisV) * (0.5 * aCentreSize.w);
  float distance = length(aCentreSize.xyz - uCameraPosition);
  float fog = clamp((distance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  vec4 colour = aColour;
  if (uFogFades > 0.5) {
    colour.a *= 1.0 - fog;
  } else {
    colour.rgb = mix(colour.rgb, uFogColour, fog);
  }
  vCorner = aCorner;
  vColour = colour;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kBillboardFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in vec4 vColour;
uniform float uSoftness;
out vec4 outColour;
void main() {
  float edge = 1.0 - smoothstep(uSoftness, 1.0, length(vCorner));
  if (edge <= 0.0) {
    discard;
  }
  outColour = vec4(vColour.rgb, vColour.a * edge);
}
)";

// Floats per billboard instance: centre (3), size (1), colour (4).
constexpr std::size_t kInstanceFloats = 8;
// Floats per mesh instance, and where each of its attributes starts and how many floats it has:
// the model matrix's four columns (3 each), the normal matrix's three, the material's colour
// (4) and emission (3).
constexpr std::size_t kMeshInstanceFloats = 28;
constexpr std::array<std::pair<std::size_t, GLint>, 9> kMeshInstanceSlots{
    {{0, 3}, {3, 3}, {6, 3}, {9, 3}, {12, 3}, {15, 3}, {18, 3}, {21, 4}, {25, 3}}};
// How far the shadow disc floats above its ground, in metres, against depth fighting.
constexpr float kShadowLift = 0.02F;
// The tint of blob shadows: a cool near-black.
constexpr Colour kShadowTint{0.04F, 0.05F, 0.09F, 1.0F};
// Fraction of the far clip that is clear when the scene has no Fog.
constexpr float kDefaultFogStart = 0.6F;
// Frames between sweeps of the buffers of meshes that are gone.
constexpr long long kSweepFrames = 120;

Vec3 rgb(const Colour& colour) { return {colour.r, colour.g, colour.b}; }

Vec3 deeperSky(const Colour& horizon) { return rgb(horizon) * Vec3(0.62F, 0.75F, 0.92F); }

void pushInstance(std::vector<float>& out, Vec3 centre, float size, const Colour& colour) {
  out.insert(out.end(),
             {centre.x, centre.y, centre.z, size, colour.r, colour.g, colour.b, colour.a});
}

}  // namespace

struct SceneRenderer::Frame {
  const platform::Camera* camera = nullptr;
  Mat4 viewProjection{1.0F};
  Vec3 position{0.0F};
  Vec3 forward{0.0F, 0.0F, 1.0F};
  Vec3 right{1.0F, 0.0F, 0.0F};
  Vec3 up{0.0F, 1.0F, 0.0F};
  float tanHalf = 1.0F;
  float aspect = 1.0F;
  std::array<Vec4, 6> planes{};
  Colour clear;
  // Filled after the scene walk found the light and the fog.
  Vec3 towardLight{0.0F, 1.0F, 0.0F};
  Vec3 lightColour{1.0F};
  Vec3 ambient{0.5F};
  Vec3 fogColour{1.0F};
  float fogStart = 0.0F;  // metres
  float fogEnd = 1.0F;    // metres; nothing shows beyond
  // The shaders' fog: its start, and 1 / the depth over which it thickens.
  [[nodiscard]] platform::Vec2 fogRange() const {
    return {fogStart, 1.0F / std::max(fogEnd - fogStart, 0.001F)};
  }

  // True when a sphere of `radius` around `centre` lies wholly outside the view.
  [[nodiscard]] bool outside(Vec3 centre, float radius) const {
    return std::any_of(planes.begin(), planes.end(), [&](const Vec4& plane) {
      const Vec3 normal(plane);
      return glm::dot(normal, centre) + plane.w < -radius * glm::length(normal);
    });
  }
};

SceneRenderer::SceneRenderer(DefaultLook look)
    : look_(look),
      meshProgram_(kMeshVertex, kMeshFragment),
      skyProgram_(kSkyVertex, kSkyFragment),
      billboardProgram_(kBillboardVertex, kBillboardFragment) {
  mesh_ = {meshProgram_.uniform("uViewProjection"), meshProgram_.uniform("uCameraPosition"),
           meshProgram_.uniform("uLightDirection"), meshProgram_.uniform("uLightColour"),
           meshProgram_.uniform("uAmbient"),        meshProgram_.uniform("uFogColour"),
           meshProgram_.uniform("uFogRange")};
  sky_ = {skyProgram_.uniform("uCorners"), skyProgram_.uniform("uForward"),
          skyProgram_.uniform("uRight"),   skyProgram_.uniform("uUp"),
          skyProgram_.uniform("uHorizon"), skyProgram_.uniform("uZenith")};
  billboard_ = {
      billboardProgram_.uniform("uViewProjection"), billboardProgram_.uniform("uAxisU"),
      billboardProgram_.uniform("uAxisV"),          billboardProgram_.uniform("uCameraPosition"),
      billboardProgram_.uniform("uFogColour"),      billboardProgram_.uniform("uFogRange"),
      billboardProgram_.uniform("uFogFades"),       billboardProgram_.uniform("uSoftness")};

  // A unit quad as a triangle strip, with per-instance centre, size and colour.
  constexpr std::array<float, 8> kCorners{-1, -1, 1, -1, -1, 1, 1, 1};
  glBindVertexArray(billboardArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  constexpr auto kStride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride, nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(4 * sizeof(float)));  // NOLINT: GL offset
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
}

void SceneRenderer::draw(const platform::Engine& engine, int width, int height) {
  stats_ = {};
  opaque_.clear();
  transparent_.clear();
  shadowInstances_.clear();
  alphaParticles_.clear();
  additiveParticles_.clear();
  light_ = nullptr;
  fog_ = nullptr;

  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  Frame frame;
  frame.camera = platform::mainCamera(engine);
  frame.clear = frame.camera != nullptr ? frame.camera->clearColour() : look_.sky;
  if (frame.camera == nullptr) {
    glClearColor(frame.clear.r, frame.clear.g, frame.clear.b, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  const platform::Camera& camera = *frame.camera;
  const platform::SceneObject& eye = camera.object();
  frame.aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  frame.viewProjection = camera.projectionMatrix(frame.aspect) * camera.viewMatrix();
  const Mat4 eyePose = eye.drawMatrix();
  frame.position = Vec3(eyePose[3]);
  frame.forward = glm::normalize(Vec3(eyePose[2]));
  frame.right = glm::normalize(Vec3(eyePose[0]));
  frame.up = glm::normalize(Vec3(eyePose[1]));
  frame.tanHalf = std::tan(glm::radians(camera.fieldOfView()) * 0.5F);
  const Mat4& m = frame.viewProjection;
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  frame.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};

  collect(engine, frame);

  if (light_ != nullptr) {
    frame.towardLight = -glm::normalize(light_->direction());
    frame.lightColour = rgb(light_->colour()) * light_->intensity();
    frame.ambient = rgb(light_->ambient());
  } else {
    frame.towardLight = -glm::normalize(look_.sunDirection);
    frame.lightColour = rgb(look_.sunColour) * look_.sunIntensity;
    frame.ambient = rgb(look_.ambient);
  }
  if (fog_ != nullptr) {
    frame.fogColour = rgb(fog_->colour().value_or(frame.clear));
    frame.fogStart = fog_->startDistance();
    frame.fogEnd = std::max(fog_->endDistance(), fog_->startDistance());
  } else {
    frame.fogColour = rgb(frame.clear);
    frame.fogStart = camera.farClip() * kDefaultFogStart;
    frame.fogEnd = camera.farClip();
  }
  cullFogged(frame);
  // The colour the sky has at and below the horizon: drawSky() need only draw above it.
  glClearColor(frame.fogColour.r, frame.fogColour.g, frame.fogColour.b, 1.0F);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The camera's view mirrors the world's winding (see Camera), so clockwise faces the eye.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  orderOpaque();
  drawMeshes(frame, opaque_);
  // The sky after the solid meshes, so the depth test spares shading the pixels they cover.
  drawSky(frame);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawBillboards(frame);
  std::sort(transparent_.begin(), transparent_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  drawMeshes(frame, transparent_);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);

  if (++framesSinceSweep_ >= kSweepFrames) {
    framesSinceSweep_ = 0;
    meshes_.dropUnused();
  }
  stats_.meshesCached = meshes_.size();
}

void SceneRenderer::collect(const platform::Engine& engine, const Frame& frame) {
  platform::DrawLists* lists = platform::DrawLists::of(engine);
  if (lists == nullptr) {
    return;
  }
  for (const platform::MeshRenderer* renderer :
       lists->inSceneOrder<platform::MeshRenderer>(engine)) {
    if (renderer->isActiveAndEnabled()) {
      addRenderer(renderer->object(), *renderer, frame);
    }
  }
  for (const platform::BlobShadow* shadow : lists->inSceneOrder<platform::BlobShadow>(engine)) {
    if (shadow->isActiveAndEnabled()) {
      addShadow(*shadow, frame);
    }
  }
  for (const platform::ParticleSystem* system :
       lists->inSceneOrder<platform::ParticleSystem>(engine)) {
    if (system->isActiveAndEnabled()) {
      addParticles(*system);
    }
  }
  const auto firstRunning = [](const auto& list) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [](const auto* each) { return each->isActiveAndEnabled(); });
    return found != list.end() ? *found : nullptr;
  };
  light_ = firstRunning(lists->inSceneOrder<platform::Light>(engine));
  fog_ = firstRunning(lists->inSceneOrder<platform::Fog>(engine));
}

void SceneRenderer::addShadow(const platform::BlobShadow& shadow, const Frame& frame) {
  const Vec3 at(shadow.object().drawMatrix()[3]);
  const float height = at.y - shadow.groundHeight();
  const float fade = std::clamp(1.0F - height / (4.0F * shadow.radius()), 0.0F, 1.0F);
  Colour colour = kShadowTint;
  colour.a = std::clamp(shadow.opacity(), 0.0F, 1.0F) * fade;
  if (colour.a > 0.0F && !frame.outside({at.x, shadow.groundHeight(), at.z}, shadow.radius())) {
    pushInstance(shadowInstances_, {at.x, shadow.groundHeight() + kShadowLift, at.z},
                 2.0F * shadow.radius(), colour);
    ++stats_.shadows;
  }
}

void SceneRenderer::addParticles(const platform::ParticleSystem& system) {
  // The object's blending, when it has one that is enabled; else alpha blending.
  const auto* blending = system.object().getComponent<platform::ParticleBlending>();
  const bool additive = blending != nullptr && blending->enabled() &&
                        blending->blend() == platform::ParticleBlend::kAdditive;
  std::vector<float>& out = additive ? additiveParticles_ : alphaParticles_;
  for (const platform::Particle& particle : system.particles()) {
    pushInstance(out, particle.position, particle.size, particle.colour);
  }
  stats_.particles += system.particles().size();
}

void SceneRenderer::addRenderer(const platform::SceneObject& object,
                                const platform::MeshRenderer& renderer, const Frame& frame) {
  if (!renderer.visible()) {
    return;
  }
  const GpuMesh* mesh = meshes_.get(renderer.mesh());
  if (mesh == nullptr) {
    return;
  }
  const Mat4 model = object.drawMatrix();
  const Vec3 centre(model * Vec4(mesh->centre, 1.0F));
  const float scale = std::max(
      {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  if (frame.outside(centre, mesh->radius * scale)) {
    ++stats_.meshesCulled;
    return;
  }
  const float distance = glm::length(centre - frame.position);
  const float nearest = distance - mesh->radius * scale;
  for (std::size_t i = 0; i < mesh->submeshes.size(); ++i) {
    const platform::Material* material = renderer.material(i);
    if (material == nullptr || mesh->submeshes[i].indexCount == 0) {
      continue;
    }
    DrawItem item{mesh, material, mesh->submeshes[i], model, distance, nearest};
    (material->colour().a < 1.0F ? transparent_ : opaque_).push_back(item);
  }
  ++stats_.meshesDrawn;
}

void SceneRenderer::drawSky(const Frame& frame) {
  const Vec3 right = frame.right * (frame.tanHalf * frame.aspect);
  const Vec3 up = frame.up * frame.tanHalf;
  // The screen's square cut down to where the view looks above the horizon: the view direction
  // at device point p is forward + p.x * right + p.y * up, so its height is linear in p.
  const auto height = [&](platform::Vec2 p) {
    return frame.forward.y + p.x * right.y + p.y * up.y;
  };
  constexpr std::array<platform::Vec2, 4> kScreen{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  std::array<platform::Vec2, 5> corners{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < kScreen.size(); ++i) {
    const platform::Vec2 from = kScreen[i];
    const platform::Vec2 to = kScreen[(i + 1) % kScreen.size()];
    const float a = height(from);
    const float b = height(to);
    if (a >= 0.0F) {
      corners[count++] = from;
    }
    if ((a >= 0.0F) != (b >= 0.0F)) {
      corners[count++] = from + (to - from) * (a / (a - b));
    }
  }
  if (count < 3) {
    return;
  }
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_.id());
  glUniform2fv(sky_.corners, static_cast<GLsizei>(count), glm::value_ptr(corners[0]));
  glUniform3fv(sky_.forward, 1, glm::value_ptr(frame.forward));
  glUniform3fv(sky_.right, 1, glm::value_ptr(right));
  glUniform3fv(sky_.up, 1, glm::value_ptr(up));
  glUniform3fv(sky_.horizon, 1, glm::value_ptr(frame.fogColour));
  const Vec3 zenith = deeperSky(frame.clear);
  glUniform3fv(sky_.zenith, 1, glm::value_ptr(zenith));
  glBindVertexArray(skyArray_.id());
  glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void SceneRenderer::cullFogged(const Frame& frame) {
  // Beyond the fog's end a mesh is the fog's colour, as the sky is at and below the horizon.
  const auto fogged = [&](const DrawItem& item) { return item.nearest >= frame.fogEnd; };
  const auto hidden =
      static_cast<std::size_t>(std::count_if(opaque_.begin(), opaque_.end(), fogged) +
                               std::count_if(transparent_.begin(), transparent_.end(), fogged));
  std::erase_if(opaque_, fogged);
  std::erase_if(transparent_, fogged);
  stats_.meshesCulled += hidden;
  stats_.meshesDrawn -= hidden;
}

void SceneRenderer::orderOpaque() {
  // Near to far, then grouped by mesh (each group one draw), the groups in the order of their
  // nearest item: the near things that hide the most are drawn first either way.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  meshOrder_.clear();
  for (DrawItem& item : opaque_) {
    const std::pair<const GpuMesh*, std::uint32_t> key{item.mesh, item.range.firstIndex};
    const auto found = std::find(meshOrder_.begin(), meshOrder_.end(), key);
    item.order = static_cast<std::size_t>(found - meshOrder_.begin());
    if (found == meshOrder_.end()) {
      meshOrder_.push_back(key);
    }
  }
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
}

void SceneRenderer::drawMeshes(const Frame& frame, const std::vector<DrawItem>& items) {
  if (items.empty()) {
    return;
  }
  // Every item's instance data in one upload; then one draw per run of items that share a
  // mesh and a range of it.
  meshInstances_.clear();
  for (const DrawItem& item : items) {
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    const Colour& colour = item.material->colour();
    const Colour emission = item.material->emission().value_or(Colour{0.0F, 0.0F, 0.0F, 1.0F});
    const Mat4& m = item.model;
    const glm::mat3& n = normalMatrix;
    meshInstances_.insert(
        meshInstances_.end(),
        {m[0].x,   m[0].y,   m[0].z,   m[1].x,   m[1].y,     m[1].z,     m[2].x,
         m[2].y,   m[2].z,   m[3].x,   m[3].y,   m[3].z,     n[0].x,     n[0].y,
         n[0].z,   n[1].x,   n[1].y,   n[1].z,   n[2].x,     n[2].y,     n[2].z,
         colour.r, colour.g, colour.b, colour.a, emission.r, emission.g, emission.b});
  }
  uploadInstances(meshInstances_, meshInstanceBuffer_.id(), meshInstanceCapacity_);

  glUseProgram(meshProgram_.id());
  glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  glUniform3fv(mesh_.cameraPosition, 1, glm::value_ptr(frame.position));
  glUniform3fv(mesh_.lightDirection, 1, glm::value_ptr(frame.towardLight));
  glUniform3fv(mesh_.lightColour, 1, glm::value_ptr(frame.lightColour));
  glUniform3fv(mesh_.ambient, 1, glm::value_ptr(frame.ambient));
  glUniform3fv(mesh_.fogColour, 1, glm::value_ptr(frame.fogColour));
  const platform::Vec2 fogRange = frame.fogRange();
  glUniform2fv(mesh_.fogRange, 1, glm::value_ptr(fogRange));
  constexpr auto kStride = static_cast<GLsizei>(kMeshInstanceFloats * sizeof(float));
  for (std::size_t first = 0; first < items.size();) {
    const DrawItem& item = items[first];
    std::size_t end = first + 1;
    while (end < items.size() && items[end].mesh == item.mesh &&
           items[end].range.firstIndex == item.range.firstIndex) {
      ++end;
    }
    glBindVertexArray(item.mesh->vertexArray.id());
    // The instance attributes follow the mesh's own (locations 0 to 2).
    const std::size_t base = first * kMeshInstanceFloats;
    for (GLuint slot = 0; slot < kMeshInstanceSlots.size(); ++slot) {
      const auto [offset, size] = kMeshInstanceSlots[slot];
      const GLuint location = slot + 3;
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<const void*>(  // NOLINT: GL offset
                                (base + offset) * sizeof(float)));
      glVertexAttribDivisor(location, 1);
    }
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(item.range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(  // NOLINT: GL offset
            static_cast<std::size_t>(item.range.firstIndex) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(end - first));
    ++stats_.drawCalls;
    first = end;
  }
}

void SceneRenderer::uploadInstances(const std::vector<float>& instances, GLuint buffer,
                                    std::size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const std::size_t bytes = instances.size() * sizeof(float);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void SceneRenderer::drawBillboards(const Frame& frame) {
  if (shadowInstances_.empty() && alphaParticles_.empty() && additiveParticles_.empty()) {
    return;
  }
  glUseProgram(billboardProgram_.id());
  glBindVertexArray(billboardArray_.id());
  glUniformMatrix4fv(billboard_.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  glUniform3fv(billboard_.cameraPosition, 1, glm::value_ptr(frame.position));
  glUniform3fv(billboard_.fogColour, 1, glm::value_ptr(frame.fogColour));
  const platform::Vec2 fogRange = frame.fogRange();
  glUniform2fv(billboard_.fogRange, 1, glm::value_ptr(fogRange));
  glDisable(GL_CULL_FACE);

  const auto drawSet = [&](const std::vector<float>& instances) {
    if (instances.empty()) {
      return;
    }
    uploadInstances(instances, instanceBuffer_.id(), instanceCapacity_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4,
                          static_cast<GLsizei>(instances.size() / kInstanceFloats));
    ++stats_.drawCalls;
  };

  // Shadows lie flat on the ground, pulled towards the eye in depth so the ground cannot
  // cover them.
  glUniform3f(billboard_.axisU, 1.0F, 0.0F, 0.0F);
  glUniform3f(billboard_.axisV, 0.0F, 0.0F, 1.0F);
  glUniform1f(billboard_.fogFades, 1.0F);
  glUniform1f(billboard_.softness, 0.2F);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0F, -2.0F);
  drawSet(shadowInstances_);
  glDisable(GL_POLYGON_OFFSET_FILL);

  glUniform3fv(billboard_.axisU, 1, glm::value_ptr(frame.right));
  glUniform3fv(billboard_.axisV, 1, glm::value_ptr(frame.up));
  glUniform1f(billboard_.softness, 0.35F);
  glUniform1f(billboard_.fogFades, 0.0F);
  drawSet(alphaParticles_);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  glUniform1f(billboard_.fogFades, 1.0F);
  drawSet(additiveParticles_);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
}

}  // namespace render
