#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/subsystem.h"

namespace platform {

// A picture: `width` x `height` pixels of 8-bit red, green, blue and alpha, rows from the top.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The engine's pictures by name, which UI Images show through their image name. Scenes draw
// them in code and add them (engine.subsystem<TextureLibrary>()->add(...)); they stay across
// scene loads. The renderer uploads each one when first shown and again after it is replaced.
class TextureLibrary : public Subsystem {
 public:
  // A stored picture and the number of its version (it grows each time the name is replaced).
  struct Entry {
    Texture texture;
    std::uint64_t revision = 0;
  };

  // Adds the picture, replacing one of the same name; false (nothing stored) when the pixel
  // data does not hold width x height x 4 bytes or a side is not positive.
  bool add(Texture texture) {
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() != static_cast<std::size_t>(texture.width) *
                                   static_cast<std::size_t>(texture.height) * 4U) {
      return false;
    }
    std::string name = texture.name;
    entries_.insert_or_assign(std::move(name), Entry{std::move(texture), ++revisions_});
    return true;
  }
  // The picture called `name`, or nullptr.
  [[nodiscard]] const Entry* find(std::string_view name) const {
    const auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
  }
  // Drops the picture called `name`; false when there was none.
  bool remove(std::string_view name) {
    const auto found = entries_.find(name);
    if (found == entries_.end()) {
      return false;
    }
    entries_.erase(found);
    return true;
  }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, Entry, std::less<>> entries_;
  std::uint64_t revisions_ = 0;
};

}  // namespace platform
