#pragma once

#include <array>

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace scenes {

// The three ground segments laid end to end along +z, under one parent.
struct RoadParts {
  platform::SceneObject* road = nullptr;
  std::array<platform::SceneObject*, 3> segments{};
};

RoadParts buildRoad(platform::Engine& engine);

}  // namespace scenes
