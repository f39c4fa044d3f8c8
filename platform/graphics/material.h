#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/colour.h"

namespace platform {

// How a surface looks: a base colour and an optional glow. Shared (std::shared_ptr) between
// renderers, so changing it changes every renderer that uses it.
class Material {
 public:
  // A material called `name` (for logs and tools) of base `colour`, without emission.
  explicit Material(std::string name, Colour colour = Colour::white())
      : name_(std::move(name)), colour_(colour) {}

  [[nodiscard]] const std::string& name() const { return name_; }
  // The base (diffuse) colour; alpha below 1 is see-through.
  [[nodiscard]] const Colour& colour() const { return colour_; }
  void setColour(const Colour& colour) { colour_ = colour; }
  // The colour the surface gives off regardless of light; none when unset.
  [[nodiscard]] const std::optional<Colour>& emission() const { return emission_; }
  void setEmission(std::optional<Colour> emission) { emission_ = emission; }

 private:
  std::string name_;
  Colour colour_;
  std::optional<Colour> emission_;
};

}  // namespace platform
