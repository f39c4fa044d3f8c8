// Draws the game's icon: the car seen from above on a stretch of road, both side sections slid
// out, in the game's own colours. Usage: sidecut_draw_icon SIZE FILE.PNG
//
// Every shape is a rounded rectangle given in a 0..1 square, so one drawing serves all sizes;
// each pixel averages a grid of samples, so small sizes stay smooth.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "render/png_file.h"
#include "scenes/palette.h"

namespace {

using platform::Colour;

// A rounded rectangle: centre, half size and corner radius, in the 0..1 square (y down).
struct Shape {
  float cx = 0.0F;
  float cy = 0.0F;
  float hx = 0.0F;
  float hy = 0.0F;
  float radius = 0.0F;
  Colour colour;
};

constexpr Colour kCutter = palette::kAccent;
constexpr Colour kLaneDash = palette::kLaneMark;

// Back to front: the tile, kerbs, lane dashes, the sections (out beside the body), their
// cutters, the body, the glass and the spoiler.
constexpr std::array kShapes = {
    Shape{0.5F, 0.5F, 0.47F, 0.47F, 0.16F, palette::kAsphalt},
    Shape{0.09F, 0.5F, 0.025F, 0.40F, 0.02F, palette::kKerb},
    Shape{0.91F, 0.5F, 0.025F, 0.40F, 0.02F, palette::kKerb},
    Shape{0.5F, 0.13F, 0.018F, 0.06F, 0.015F, kLaneDash},
    Shape{0.5F, 0.87F, 0.018F, 0.06F, 0.015F, kLaneDash},
    Shape{0.22F, 0.54F, 0.085F, 0.21F, 0.04F, palette::kCarSide},
    Shape{0.78F, 0.54F, 0.085F, 0.21F, 0.04F, palette::kCarSide},
    Shape{0.22F, 0.32F, 0.085F, 0.025F, 0.02F, kCutter},
    Shape{0.78F, 0.32F, 0.085F, 0.025F, 0.02F, kCutter},
    Shape{0.5F, 0.52F, 0.16F, 0.30F, 0.08F, palette::kCarBody},
    Shape{0.5F, 0.42F, 0.115F, 0.075F, 0.04F, palette::kGlass},
    Shape{0.5F, 0.78F, 0.19F, 0.028F, 0.02F, palette::kCarFront},
};

// Whether (x, y) lies inside `shape`.
bool inside(const Shape& shape, float x, float y) {
  const float dx = std::max(std::abs(x - shape.cx) - (shape.hx - shape.radius), 0.0F);
  const float dy = std::max(std::abs(y - shape.cy) - (shape.hy - shape.radius), 0.0F);
  return dx * dx + dy * dy <= shape.radius * shape.radius;
}

// The colour at (x, y), transparent outside the tile.
Colour sample(float x, float y) {
  Colour colour{0.0F, 0.0F, 0.0F, 0.0F};
  for (const Shape& shape : kShapes) {
    if (inside(shape, x, y)) {
      colour = shape.colour;
      colour.a = 1.0F;
    }
  }
  return colour;
}

render::RgbaImage draw(int size) {
  constexpr int kGrid = 6;  // samples per pixel along each axis
  render::RgbaImage image{size, size, {}};
  image.pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4U);
  const float step = 1.0F / static_cast<float>(size * kGrid);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      // Premultiplied sums, so edges against the transparent outside do not darken.
      float r = 0.0F;
      float g = 0.0F;
      float b = 0.0F;
      float a = 0.0F;
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          const Colour c = sample((static_cast<float>(px * kGrid + sx) + 0.5F) * step,
                                  (static_cast<float>(py * kGrid + sy) + 0.5F) * step);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      const auto channel = [](float value) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255.0F));
      };
      const float coverage = a / static_cast<float>(kGrid * kGrid);
      const float unpremultiply = a > 0.0F ? 1.0F / a : 0.0F;
      image.pixels.push_back(channel(r * unpremultiply));
      image.pixels.push_back(channel(g * unpremultiply));
      image.pixels.push_back(channel(b * unpremultiply));
      image.pixels.push_back(channel(coverage));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sidecut_draw_icon SIZE FILE.PNG\n";
    return EXIT_FAILURE;
  }
  const std::string_view sizeText = argv[1];
  int size = 0;
  const auto parsed = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
  if (parsed.ec != std::errc() || parsed.ptr != sizeText.data() + sizeText.size() || size < 1 ||
      size > 4096) {
    std::cerr << "sidecut_draw_icon: SIZE must be 1 to 4096, not '" << sizeText << "'\n";
    return EXIT_FAILURE;
  }
  std::string error;
  if (!render::writePng(argv[2], draw(size), error)) {
    std::cerr << "sidecut_draw_icon: " << error << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
