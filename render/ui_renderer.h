#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colour.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "render/font_files.h"
#include "render/gl_program.h"
#include "render/glyph_atlas.h"

namespace platform {
class Button;
class Image;
class Label;
class Slider;
class TextureLibrary;
}  // namespace platform

namespace render {

// Counts of the last frame's UI work.
struct UiStats {
  std::size_t drawCalls = 0;
  std::size_t quads = 0;
  std::size_t elements = 0;  // UI rectangles drawn
};

// The UI pass, drawn over the 3D scene. It walks the scene in order (a parent before its
// children, later siblings on top) and draws each active object's UiRect widgets, laid out on
// the 1080 x 1920 reference canvas and scaled onto the framebuffer by CanvasFit:
//  - Image and Panel: their colour, or their named picture from the engine's TextureLibrary
//    tinted by it;
//  - Button: a rounded rectangle of its currentColour() (an Image on the same object gives
//    the picture, tinted by both);
//  - Slider: a rounded track, the filled part up to the value, and a round handle;
//  - Label: its text in DejaVu Sans (bold for bold labels) at the font size times the canvas
//    scale, placed by its alignment; lines end at each '\n' and wrap at spaces to fit the
//    rectangle's width (text may still run past its top and bottom).
// A parent's alpha (its first Fadeable's) multiplies into everything below it, so fading a
// panel fades its contents; a see-through backdrop behind solid content should therefore be
// a sibling drawn before the content rather than its parent, and what lies below a parent at
// alpha 0 is skipped without being laid out. Glyphs come from a GlyphAtlas
// and pictures are uploaded once per version, so steady frames create no textures.
class UiRenderer {
 public:
  // `log` receives one line per problem: no font, and each picture name that is missing.
  UiRenderer(FontFiles fonts, std::function<void(std::string_view)> log);

  // Draws the engine's UI over the bound framebuffer of `width` x `height` pixels.
  void draw(const platform::Engine& engine, int width, int height);
  [[nodiscard]] const UiStats& stats() const { return stats_; }
  [[nodiscard]] const GlyphAtlas& glyphs() const { return atlas_; }

 private:
  struct Element {
    const platform::SceneObject* object = nullptr;
    platform::PixelRect rect;
    float alpha = 1.0F;
  };
  struct Vertex {
    float x, y, u, v, r, g, b, a, localX, localY, halfX, halfY, radius;
  };
  struct Quad {
    platform::PixelRect rect;
    platform::Colour colour;
    platform::Vec2 uvTopLeft{0.0F};
    platform::Vec2 uvBottomRight{1.0F};
    float radius = 0.0F;
    GLuint texture = 0;  // none: the plain colour
  };
  struct Line {
    std::string_view text;
    int width = 0;  // pixels
  };
  // Where the lines of one label's text go: the text starts at `top` (pixels) and lines up in
  // `rect` by `align` (0 start, 0.5 centre, 1 end).
  struct TextBlock {
    FontFace face;
    int size;
    LineMetrics metrics;
    platform::PixelRect rect;
    platform::Vec2 align;
    float top;
  };
  struct Picture {
    GlTexture texture;
    std::uint64_t revision = 0;
  };

  void collect(const platform::SceneObject& object, float inherited,
               const platform::Screen& screen);
  void prepareText();
  void drawElement(const Element& element, const platform::TextureLibrary* library);
  void drawButton(const platform::Button& button, const platform::Image* image,
                  const Element& element, const platform::TextureLibrary* library);
  void drawImage(const platform::Image& image, const Element& element,
                 const platform::TextureLibrary* library);
  void drawSlider(const platform::Slider& slider, const Element& element);
  void drawLabel(const platform::Label& label, const Element& element);
  // Draws the lines broken for `block` in `colour`, moved by `offset` pixels.
  void drawLines(const TextBlock& block, const platform::Colour& colour, platform::Vec2 offset);
  void breakLines(std::string_view text, FontFace face, int size, float maxWidth);
  GLuint picture(std::string_view name, const platform::TextureLibrary* library);
  void uploadAtlas();
  void push(const Quad& quad);
  void flush();
  void report(const std::string& message) const;

  std::function<void(std::string_view)> log_;
  GlyphAtlas atlas_;
  GlProgram program_;
  GLint viewportUniform_ = -1;
  GlVertexArray vertexArray_;
  GlBuffer vertexBuffer_;
  GlBuffer indexBuffer_;
  GlTexture white_;
  GlTexture atlasTexture_;
  std::uint64_t uploadedAtlas_ = 0;
  int atlasSize_ = 0;  // the atlas texture's side, pixels
  std::map<std::string, Picture, std::less<>> pictures_;
  std::set<std::string, std::less<>> missingPictures_;

  float scale_ = 1.0F;
  std::vector<Element> elements_;
  std::vector<Vertex> vertices_;
  std::vector<Line> lines_;
  GLuint batchTexture_ = 0;
  UiStats stats_;
  long long framesSinceSweep_ = 0;
};

}  // namespace render
