#pragma once

#include <string_view>

#include "platform/component.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

// The magnet collector: rides just ahead of the car while the magnet runs and takes every coin
// its trigger volume touches off the road into the magnet holder.
class MiknatisSystem : public platform::Component {
 public:
  // How far ahead of the car the collector rides, metres along z.
  static constexpr float kAhead = 4.0F;

  platform::SceneObject* car = nullptr;
  // The magnet holder: the object that carries Poolmiknatis.
  platform::SceneObject* coinPoolmik = nullptr;
  // Last coin taken.
  platform::SceneObject* geciciCoin = nullptr;

  // Takes its place ahead of the car at once, so its first physics step already sweeps there.
  void onEnable() override;
  // Keeps its own x and y and rides kAhead metres ahead of the car.
  void update() override;
  // Takes a coin ("coin1" to "coin3"); any other tag changes nothing.
  void onTriggerEnter(platform::Collider& other) override;
  // Moves `coin` into the magnet holder, keeping its world position.
  void poolAt(platform::SceneObject* coin);

  [[nodiscard]] std::string_view typeName() const override { return "MiknatisSystem"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  void follow();
};
