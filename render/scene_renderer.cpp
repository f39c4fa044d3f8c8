#include "render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/graphics/blob_shadow.h"
#include "platform/graphics/camera.h"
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

constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColour = aColour;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uCameraPosition;
uniform vec4 uColour;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 outColour;
void main() {
  vec3 n = normalize(vNormal);
  float sun = max(dot(n, uLightDirection), 0.0);
  // Ambient a little stronger from the sky than from the ground.
  vec3 light = uAmbient * mix(0.75, 1.1, 0.5 + 0.5 * n.y) + uLightColour * sun;
  vec4 base = uColour * vColour;
  vec3 lit = base.rgb * light + uEmission;
  float distance = length(vWorld - uCameraPosition);
  float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  outColour = vec4(mix(lit, uFogColour, fog), base.a);
}
)";

constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vNdc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(vNdc, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 outColour;
void main() {
  vec3 direction = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
  outColour = vec4(mix(uHorizon, uZenith, smoothstep(0.0, 0.75, direction.y)), 1.0);
}
)";

constexpr const char* kBillboardVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uAxisU;
uniform vec3 uAxisV;
out vec2 vCorner;
out vec4 vColour;
out vec3 vWorld;
void main() {
  vec3 world = aCentreSize.xyz + (aCorner.x * uAxisU + aCorner.y * uAxisV) * (0.5 * aCentreSize.w);
  vCorner = aCorner;
  vColour = aColour;
  vWorld = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kBillboardFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in vec4 vColour;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform float uFogFades;
uniform float uSoftness;
out vec4 outColour;
void main() {
  float edge = 1.0 - smoothstep(uSoftness, 1.0, length(vCorner));
  if (edge <= 0.0) {
    discard;
  }
  float distance = length(vWorld - uCameraPosition);
  float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  vec4 colour = vColour;
  colour.a *= edge;
  if (uFogFades > 0.5) {
    colour.a *= 1.0 - fog;
  } else {
    colour.rgb = mix(colour.rgb, uFogColour, fog);
  }
  outColour = colour;
}
)";

// Floats per billboard instance: centre (3), size (1), colour (4).
constexpr std::size_t kInstanceFloats = 8;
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
  platform::Vec2 fogRange{0.0F, 1.0F};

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
  mesh_ = {meshProgram_.uniform("uViewProjection"), meshProgram_.uniform("uModel"),
           meshProgram_.uniform("uNormalMatrix"),   meshProgram_.uniform("uCameraPosition"),
           meshProgram_.uniform("uColour"),         meshProgram_.uniform("uEmission"),
           meshProgram_.uniform("uLightDirection"), meshProgram_.uniform("uLightColour"),
           meshProgram_.uniform("uAmbient"),        meshProgram_.uniform("uFogColour"),
           meshProgram_.uniform("uFogRange")};
  sky_ = {skyProgram_.uniform("uForward"), skyProgram_.uniform("uRight"),
          skyProgram_.uniform("uUp"), skyProgram_.uniform("uHorizon"),
          skyProgram_.uniform("uZenith")};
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
  glClearColor(frame.clear.r, frame.clear.g, frame.clear.b, 1.0F);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.camera == nullptr) {
    return;
  }

  const platform::Camera& camera = *frame.camera;
  const platform::SceneObject& eye = camera.object();
  frame.aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  frame.viewProjection = camera.projectionMatrix(frame.aspect) * camera.viewMatrix();
  frame.position = eye.position();
  frame.forward = eye.forward();
  frame.right = eye.right();
  frame.up = eye.up();
  frame.tanHalf = std::tan(glm::radians(camera.fieldOfView()) * 0.5F);
  const Mat4& m = frame.viewProjection;
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  frame.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};

  for (const platform::SceneObject* root : engine.roots()) {
    collect(*root, frame);
  }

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
    frame.fogRange = {fog_->startDistance(), std::max(fog_->endDistance(), fog_->startDistance())};
  } else {
    frame.fogColour = rgb(frame.clear);
    frame.fogRange = {camera.farClip() * kDefaultFogStart, camera.farClip()};
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The camera's view mirrors the world's winding (see Camera), so clockwise faces the eye.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.mesh->serial != b.mesh->serial) {
      return a.mesh->serial < b.mesh->serial;
    }
    return a.material < b.material;
  });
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

void SceneRenderer::collect(const platform::SceneObject& object, const Frame& frame) {
  if (!object.activeInHierarchy()) {
    return;
  }
  const platform::ParticleSystem* particles = nullptr;
  const platform::ParticleBlending* blending = nullptr;
  for (const auto& component : object.components()) {
    const platform::Component* part = component.get();
    if (!part->enabled()) {
      continue;
    }
    if (const auto* renderer = dynamic_cast<const platform::MeshRenderer*>(part)) {
      addRenderer(object, *renderer, frame);
    } else if (const auto* shadow = dynamic_cast<const platform::BlobShadow*>(part)) {
      const Vec3 at = object.position();
      const float height = at.y - shadow->groundHeight();
      const float fade = std::clamp(1.0F - height / (4.0F * shadow->radius()), 0.0F, 1.0F);
      Colour colour = kShadowTint;
      colour.a = std::clamp(shadow->opacity(), 0.0F, 1.0F) * fade;
      if (colour.a > 0.0F &&
          !frame.outside({at.x, shadow->groundHeight(), at.z}, shadow->radius())) {
        pushInstance(shadowInstances_, {at.x, shadow->groundHeight() + kShadowLift, at.z},
                     2.0F * shadow->radius(), colour);
        ++stats_.shadows;
      }
    } else if (const auto* system = dynamic_cast<const platform::ParticleSystem*>(part)) {
      particles = system;
    } else if (const auto* blend = dynamic_cast<const platform::ParticleBlending*>(part)) {
      blending = blend;
    } else if (const auto* light = dynamic_cast<const platform::Light*>(part)) {
      light_ = light_ != nullptr ? light_ : light;
    } else if (const auto* fog = dynamic_cast<const platform::Fog*>(part)) {
      fog_ = fog_ != nullptr ? fog_ : fog;
    }
  }
  if (particles != nullptr) {
    const bool additive =
        blending != nullptr && blending->blend() == platform::ParticleBlend::kAdditive;
    std::vector<float>& out = additive ? additiveParticles_ : alphaParticles_;
    for (const platform::Particle& particle : particles->particles()) {
      pushInstance(out, particle.position, particle.size, particle.colour);
    }
    stats_.particles += particles->particles().size();
  }
  for (const platform::SceneObject* child : object.children()) {
    collect(*child, frame);
  }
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
  const Mat4 model = object.localToWorld();
  const Vec3 centre(model * Vec4(mesh->centre, 1.0F));
  const float scale = std::max(
      {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  if (frame.outside(centre, mesh->radius * scale)) {
    ++stats_.meshesCulled;
    return;
  }
  const float distance = glm::length(centre - frame.position);
  for (std::size_t i = 0; i < mesh->submeshes.size(); ++i) {
    const platform::Material* material = renderer.material(i);
    if (material == nullptr || mesh->submeshes[i].indexCount == 0) {
      continue;
    }
    DrawItem item{mesh, material, mesh->submeshes[i], model, distance};
    (material->colour().a < 1.0F ? transparent_ : opaque_).push_back(item);
  }
  ++stats_.meshesDrawn;
}

void SceneRenderer::drawSky(const Frame& frame) {
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_.id());
  glUniform3fv(sky_.forward, 1, glm::value_ptr(frame.forward));
  const Vec3 right = frame.right * (frame.tanHalf * frame.aspect);
  const Vec3 up = frame.up * frame.tanHalf;
  glUniform3fv(sky_.right, 1, glm::value_ptr(right));
  glUniform3fv(sky_.up, 1, glm::value_ptr(up));
  glUniform3fv(sky_.horizon, 1, glm::value_ptr(frame.fogColour));
  const Vec3 zenith = deeperSky(frame.clear);
  glUniform3fv(sky_.zenith, 1, glm::value_ptr(zenith));
  glBindVertexArray(skyArray_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void SceneRenderer::drawMeshes(const Frame& frame, const std::vector<DrawItem>& items) {
  if (items.empty()) {
    return;
  }
  glUseProgram(meshProgram_.id());
  glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  glUniform3fv(mesh_.cameraPosition, 1, glm::value_ptr(frame.position));
  glUniform3fv(mesh_.lightDirection, 1, glm::value_ptr(frame.towardLight));
  glUniform3fv(mesh_.lightColour, 1, glm::value_ptr(frame.lightColour));
  glUniform3fv(mesh_.ambient, 1, glm::value_ptr(frame.ambient));
  glUniform3fv(mesh_.fogColour, 1, glm::value_ptr(frame.fogColour));
  glUniform2fv(mesh_.fogRange, 1, glm::value_ptr(frame.fogRange));
  const GpuMesh* bound = nullptr;
  const platform::Material* material = nullptr;
  for (const DrawItem& item : items) {
    if (item.mesh != bound) {
      bound = item.mesh;
      glBindVertexArray(bound->vertexArray.id());
    }
    if (item.material != material) {
      material = item.material;
      const Colour& colour = material->colour();
      glUniform4f(mesh_.colour, colour.r, colour.g, colour.b, colour.a);
      const Colour emission = material->emission().value_or(Colour{0.0F, 0.0F, 0.0F, 1.0F});
      glUniform3f(mesh_.emission, emission.r, emission.g, emission.b);
    }
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(  // NOLINT: GL offset
                       static_cast<std::size_t>(item.range.firstIndex) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
  }
}

void SceneRenderer::uploadInstances(const std::vector<float>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  const std::size_t bytes = instances.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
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
  glUniform2fv(billboard_.fogRange, 1, glm::value_ptr(frame.fogRange));
  glDisable(GL_CULL_FACE);

  const auto drawSet = [&](const std::vector<float>& instances) {
    if (instances.empty()) {
      return;
    }
    uploadInstances(instances);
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
