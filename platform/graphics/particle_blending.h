#pragma once

#include "platform/component.h"

namespace platform {

// How a particle system's billboards mix with what lies behind them.
enum class ParticleBlend {
  kAlpha,     // see-through by the particle's alpha (smoke, dust)
  kAdditive,  // adds light (sparks, glows): brightens and never darkens
};

// Chooses the blending of the ParticleSystem on the same object. Data only; a system without
// one is alpha blended.
class ParticleBlending : public Component {
 public:
  ParticleBlending() = default;
  explicit ParticleBlending(ParticleBlend blend) : blend_(blend) {}

  [[nodiscard]] ParticleBlend blend() const { return blend_; }
  void setBlend(ParticleBlend blend) { blend_ = blend; }

  [[nodiscard]] std::string_view typeName() const override { return "ParticleBlending"; }

 private:
  ParticleBlend blend_ = ParticleBlend::kAlpha;
};

}  // namespace platform
