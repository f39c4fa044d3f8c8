#pragma once

#include <array>

class ZeminOlustur;

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace scenes {

struct CarParts;
struct RoadParts;

// What the rest of the scene wires to.
struct TrackParts {
  // The conveyor, on its sensor that rides with the car.
  ZeminOlustur* conveyor = nullptr;
  // The coin pools of segments 1, 2, 3 (yol1coinpool, yol2coinpool, yol3coinpool).
  std::array<platform::SceneObject*, 3> coinPools{};
  // The magnet trigger object (inactive until a magnet is picked up) and the magnet holder.
  platform::SceneObject* miknatisCollider = nullptr;
  platform::SceneObject* coinPoolmik = nullptr;
};

// Fills the road's three segments with obstacle slots, coin and magnet positions, jump pickups
// and the six markers; builds the obstacle and coin pools and the magnet objects; puts the
// conveyor on the car and the magnet's collector and holder in the scene, all wired.
TrackParts buildTrack(platform::Engine& engine, const RoadParts& road, const CarParts& car);

}  // namespace scenes
