#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

class ZeminOlustur;

namespace testing_support {

// The rules the game keeps after every frame, whatever the player does, checked on the live
// scene of an engine: balances never negative, the speed step 0 or a step of its table, the
// side sections within their travel and, on the game scene, every pooled obstacle, coin and
// magnet in exactly one place with no pool ever empty. Tests and the fuzzer share it.
class GameInvariants {
 public:
  // Checks `engine`'s scene; it must outlive this checker.
  explicit GameInvariants(platform::Engine& engine);

  // The first broken rule, as a sentence naming the objects, or "" when all hold. Call
  // between frames; it learns the game scene's pools again after each load of that scene.
  [[nodiscard]] std::string check();
  // The pooled obstacles the last check followed.
  [[nodiscard]] std::size_t obstacleCount() const;

 private:
  // What may hold a tracked object besides its place on the road.
  enum class Kind { kObstacle, kCoin, kMagnet };
  struct Tracked {
    platform::Ref<platform::SceneObject> object;
    // Its pool; for a magnet, which has none, nullptr.
    const platform::SceneObject* home;
    // The segment (0 to 2) whose places it may sit on.
    std::size_t segment;
    Kind kind;
    // Its name, for a report after it was destroyed.
    std::string name;
  };
  // A place on the road: a slot position, a coin position or a magnet position.
  struct Place {
    // The pool whose objects may sit here; nullptr for a magnet position.
    const platform::SceneObject* pool;
    std::size_t segment;
    Kind kind;
  };

  void attach(ZeminOlustur& conveyor);
  void addPlace(const platform::SceneObject* place, const platform::SceneObject* pool,
                std::size_t segment, Kind kind);
  void track(platform::SceneObject* object, const platform::SceneObject* pool, std::size_t segment,
             Kind kind);
  [[nodiscard]] std::string balanceBreak() const;
  [[nodiscard]] std::string speedBreak() const;
  [[nodiscard]] std::string sectionBreak() const;
  [[nodiscard]] std::string poolBreak() const;

  platform::Engine* engine_;
  platform::Ref<ZeminOlustur> conveyor_;
  const platform::SceneObject* holder_ = nullptr;
  std::array<platform::Ref<platform::SceneObject>, 2> sections_{};
  std::vector<platform::Ref<platform::SceneObject>> pools_;
  std::vector<Tracked> tracked_;
  std::unordered_map<const platform::SceneObject*, Place> places_;
};

}  // namespace testing_support
