/*
 * Paints six pictures in memory from gradients, rectangles and discs and puts them into the
 * engine's texture library. A painting function starts a blank Canvas, lays shapes from back to
 * front, and ends with take(), which gives the pixels away as a named texture. The four loading
 * pictures begin with scenery(), which fills the whole canvas; the guide's face and the fingertip
 * skip it and so keep a transparent surround.
 */
#include "scenes/pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/colour.h"
#include "platform/engine.h"
#include "platform/graphics/texture.h"
#include "scenes/palette.h"

namespace scenes {
namespace {

using platform::Colour;

constexpr int kSize = 256;

// A small canvas with y growing downwards, as the texture's rows run.
class Canvas {
 public:
  // Four bytes a pixel, in the order red, green, blue, alpha. They start at 0, so a pixel that
  // nothing paints stays fully transparent.
  Canvas() : pixels_(static_cast<std::size_t>(kSize) * kSize * 4U, 0) {}

  void verticalGradient(const Colour& top, const Colour& bottom) {
    for (int y = 0; y < kSize; ++y) {
      const Colour c = platform::lerp(top, bottom, static_cast<float>(y) / (kSize - 1));
      for (int x = 0; x < kSize; ++x) {
        put(x, y, c);
      }
    }
  }
  // The end edges are exclusive: rect(60, 120, 66, 170) fills columns 60 to 65. Edges are rounded
  // down and cut to the canvas, so a rectangle whose edges round to the same pixel paints nothing.
  void rect(float x0, float y0, float x1, float y1, const Colour& c) {
    for (int y = clampi(y0); y < clampi(y1); ++y) {
      for (int x = clampi(x0); x < clampi(x1); ++x) {
        put(x, y, c);
      }
    }
  }
  void circle(float cx, float cy, float r, const Colour& c) {
    for (int y = clampi(cy - r); y < clampi(cy + r + 1); ++y) {
      for (int x = clampi(cx - r); x < clampi(cx + r + 1); ++x) {
        // Distance is taken from the pixel's centre, hence the half. With r = 9, a pixel up to 8.5
        // away gets full cover, one at 9 gets half, and one from 9.5 on gets none.
        const float d =
            std::hypot(static_cast<float>(x) + 0.5F - cx, static_cast<float>(y) + 0.5F - cy);
        // One pixel of soft edge keeps the shapes from looking jagged.
        const float cover = std::clamp(r - d + 0.5F, 0.0F, 1.0F);
        if (cover > 0.0F) {
          blend(x, y, c, cover);
        }
      }
    }
  }
  // A road in perspective: a trapezoid from the horizon's vanishing point to the bottom edge.
  void road(float horizon, float halfTop, float halfBottom, const Colour& c) {
    for (int y = clampi(horizon); y < kSize; ++y) {
      // t goes from 0 at the horizon towards 1 at the bottom edge. For road(120, 6, 120), row 120
      // has a half width of 6 and row 188, at t = 0.5, has 63.
      const float t = (static_cast<float>(y) - horizon) / (kSize - horizon);
      const float half = halfTop + (halfBottom - halfTop) * t;
      rect(kSize * 0.5F - half, static_cast<float>(y), kSize * 0.5F + half,
           static_cast<float>(y + 1), c);
    }
  }
  platform::Texture take(std::string name) {
    // Moving the pixels out leaves the canvas without its buffer, so take() has to be the last
    // call on it.
    return {std::move(name), kSize, kSize, std::move(pixels_)};
  }

 private:
  // kSize itself is allowed, since the loops use the result as an exclusive end; as a start it
  // makes them empty. blend() has no bounds check and relies on this.
  static int clampi(float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, kSize); }
  void put(int x, int y, const Colour& c) { blend(x, y, c, 1.0F); }
  void blend(int x, int y, const Colour& c, float cover) {
    const std::size_t at = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4U;
    const float a = c.a * cover;
    const float channels[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
      const float old = static_cast<float>(pixels_[at + static_cast<std::size_t>(i)]) / 255.0F;
      // White at half cover over opaque black turns each colour channel to 128, while alpha, which
      // a blend never lowers, stays 255.
      pixels_[at + static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(std::lround((old + (channels[i] - old) * a) * 255.0F));
    }
    const float oldA = static_cast<float>(pixels_[at + 3]) / 255.0F;
    pixels_[at + 3] = static_cast<std::uint8_t>(std::lround((oldA + (1.0F - oldA) * a) * 255.0F));
  }

  std::vector<std::uint8_t> pixels_;
};

// The car seen from behind: body, two side sections at `spread` from the body, wheels.
void carFromBehind(Canvas& canvas, float cx, float bottom, float spread) {
  // The tyres go first so that the body covers their inner four columns and leaves their lowest 14
  // rows in full view.
  canvas.rect(cx - 36, bottom - 20, cx - 22, bottom, palette::kTyre);
  canvas.rect(cx + 22, bottom - 20, cx + 36, bottom, palette::kTyre);
  canvas.rect(cx - 26, bottom - 52, cx + 26, bottom - 14, palette::kCarBody);
  canvas.rect(cx - 18, bottom - 66, cx + 18, bottom - 50, palette::kGlass);
  canvas.rect(cx - 30, bottom - 70, cx + 30, bottom - 64, palette::kCarCylinder);
  canvas.rect(cx - 26 - spread - 22, bottom - 44, cx - 26 - spread, bottom - 16, palette::kCarBody);
  canvas.rect(cx + 26 + spread, bottom - 44, cx + 26 + spread + 22, bottom - 16, palette::kCarBody);
}

void scenery(Canvas& canvas) {
  canvas.verticalGradient(palette::kSky, palette::kFog);
  canvas.circle(190, 70, 26, Colour{1.0F, 0.92F, 0.6F, 1.0F});
  canvas.rect(0, 120, kSize, kSize, palette::kSand);
  canvas.road(120, 6, 120, palette::kAsphalt);
  canvas.road(120, 0.6F, 3, palette::kLaneMark);
}

platform::Texture swipePicture() {
  Canvas canvas;
  scenery(canvas);
  carFromBehind(canvas, 128, 236, 16);
  // The swipe: a hand's trail across the picture.
  for (int i = 0; i < 6; ++i) {
    canvas.circle(60.0F + static_cast<float>(i) * 26.0F, 150, 4.0F + static_cast<float>(i),
                  palette::kInkLight);
  }
  return canvas.take("loading0");
}

platform::Texture bothOpenPicture() {
  Canvas canvas;
  scenery(canvas);
  canvas.rect(96, 150, 110, 176, palette::kKerb);
  canvas.rect(146, 150, 160, 176, palette::kKerb);
  carFromBehind(canvas, 128, 236, 34);
  return canvas.take("loading1");
}

platform::Texture magnetPicture() {
  Canvas canvas;
  scenery(canvas);
  const Colour gold{0.98F, 0.80F, 0.20F, 1.0F};
  for (int i = 0; i < 5; ++i) {
    canvas.circle(128, 140.0F + static_cast<float>(i) * 14.0F, 5.0F + static_cast<float>(i), gold);
  }
  // The magnet is shaped by overpainting, since a blend cannot erase: a disc, a sky-coloured hole
  // of half its radius, a patch over the lower half, then two legs 11 pixels wide that carry the
  // ring downwards.
  canvas.circle(128, 112, 22, palette::kKerb);
  canvas.circle(128, 112, 11, palette::kSky);
  canvas.rect(104, 112, 152, 136, palette::kSky);
  canvas.rect(106, 112, 117, 134, palette::kKerb);
  canvas.rect(139, 112, 150, 134, palette::kKerb);
  carFromBehind(canvas, 128, 240, 6);
  return canvas.take("loading2");
}

platform::Texture cutterPicture() {
  Canvas canvas;
  scenery(canvas);
  const Colour palm{0.30F, 0.62F, 0.30F, 1.0F};
  canvas.rect(60, 120, 66, 170, palette::kCarExhaust);
  canvas.circle(63, 118, 16, palm);
  canvas.rect(188, 126, 194, 176, palette::kCarExhaust);
  canvas.circle(191, 124, 16, palm);
  canvas.rect(108, 162, 148, 180, palette::kAccent);
  canvas.rect(126, 150, 130, 192, palette::kInkLight);
  carFromBehind(canvas, 128, 240, 6);
  return canvas.take("loading3");
}

platform::Texture guideFace() {
  Canvas canvas;
  canvas.circle(128, 128, 126, palette::kAccent);
  canvas.circle(128, 140, 78, Colour{0.98F, 0.84F, 0.70F, 1.0F});
  canvas.rect(50, 40, 206, 100, palette::kInk);
  canvas.circle(128, 92, 70, palette::kInk);
  canvas.circle(100, 140, 9, palette::kInk);
  canvas.circle(156, 140, 9, palette::kInk);
  canvas.rect(104, 178, 152, 186, palette::kKerb);
  return canvas.take("guideFace");
}

// A fingertip seen from above: a white pad in a dark ring, clear against road and sky alike.
platform::Texture fingerTip() {
  Canvas canvas;
  canvas.circle(128, 128, 120, palette::kInk);
  canvas.circle(128, 128, 98, palette::kInkLight);
  return canvas.take("fingerTip");
}

}  // namespace

void addPictures(platform::Engine& engine) {
  auto* library = engine.subsystem<platform::TextureLibrary>();
  // The six are added together below, so finding the first stands for all of them.
  if (library == nullptr || library->find("loading0") != nullptr) {
    return;
  }
  library->add(swipePicture());
  library->add(bothOpenPicture());
  library->add(magnetPicture());
  library->add(cutterPicture());
  library->add(guideFace());
  library->add(fingerTip());
}

}  // namespace scenes
