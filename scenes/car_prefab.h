#pragma once

#include <array>
#include <memory>

#include "scenes/garage_prefab.h"

namespace platform {
class Engine;
class Material;
class SceneObject;
class WheelCollider;
}  // namespace platform

namespace scenes {

// The car's six paintable parts, each its own material.
struct CarPaint {
  std::shared_ptr<platform::Material> cylinder;
  std::shared_ptr<platform::Material> body;
  std::shared_ptr<platform::Material> rim;
  std::shared_ptr<platform::Material> front;
  std::shared_ptr<platform::Material> side;
  std::shared_ptr<platform::Material> exhaust;
};

// What the rest of the scene wires to.
struct CarParts {
  platform::SceneObject* car = nullptr;
  // Wheel colliders and wheel models: front left, front right, rear left, rear right.
  std::array<platform::WheelCollider*, 4> wheels{};
  std::array<platform::SceneObject*, 4> wheelModels{};
  // The sliding side sections (local x 0 closed), each with its opening and closing clips.
  platform::SceneObject* aracSag = nullptr;
  platform::SceneObject* aracSol = nullptr;
  // The boost particles at the exhausts.
  platform::SceneObject* pt1 = nullptr;
  platform::SceneObject* pt2 = nullptr;
  CarPaint paint;
  // The front and side cutter pairs, hidden until fitted.
  CutterParts cutters;
};

// Builds the player's car at its start on the road.
CarParts buildCar(platform::Engine& engine);

}  // namespace scenes
