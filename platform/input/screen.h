#pragma once

#include "platform/math.h"

namespace platform {

// The size of the screen (or window) in pixels. Screen coordinates are pixels with the origin
// at the bottom-left corner and y growing upward.
class Screen {
 public:
  // Without a window the screen is a portrait phone of this size.
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  // Sets the size in pixels (the window calls this when it is resized); sizes below 1 read as 1.
  void setSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
  }
  // The middle of the screen in pixels.
  [[nodiscard]] Vec2 centre() const {
    return {static_cast<float>(width_) * 0.5F, static_cast<float>(height_) * 0.5F};
  }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};

}  // namespace platform
