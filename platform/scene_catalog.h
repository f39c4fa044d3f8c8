#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// Builds a scene's objects and components and wires their fields, as a scene file would.
using SceneBuilder = std::function<void(Engine&)>;

// The scenes the game can load, by name.
class SceneCatalog {
 public:
  void add(std::string name, SceneBuilder builder);
  // The builder of `name`, or nullptr.
  [[nodiscard]] const SceneBuilder* find(std::string_view name) const;
  // Every registered scene's name, in name order.
  [[nodiscard]] std::vector<std::string> names() const;

 private:
  std::map<std::string, SceneBuilder, std::less<>> builders_;
};

// A background scene load: `done` turns true on a later frame, when the scene has replaced
// the current one.
struct SceneLoad {
  std::string scene;
  bool done = false;
  // 0 while waiting, 1 once done.
  float progress = 0.0F;
};

}  // namespace platform
