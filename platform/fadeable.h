#pragma once

namespace platform {

// Something on a scene object with an alpha that animation can drive (UI elements).
class Fadeable {
 public:
  virtual ~Fadeable() = default;
  [[nodiscard]] virtual float alpha() const = 0;
  virtual void setAlpha(float alpha) = 0;
};

}  // namespace platform
