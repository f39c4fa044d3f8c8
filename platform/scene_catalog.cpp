/*
 * Keeps scene builders in a map sorted by name, where adding a name again replaces its builder.
 */
#include "platform/scene_catalog.h"

namespace platform {

void SceneCatalog::add(std::string name, SceneBuilder builder) {
  builders_.insert_or_assign(std::move(name), std::move(builder));
}

// The pointer leads into the map and stays valid while other names are added.
const SceneBuilder* SceneCatalog::find(std::string_view name) const {
  const auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneCatalog::names() const {
  std::vector<std::string> names;
  names.reserve(builders_.size());
  for (const auto& entry : builders_) {
    names.push_back(entry.first);
  }
  return names;
}

}  // namespace platform
