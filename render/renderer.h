#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine.h"
#include "render/font_files.h"
#include "render/gl_program.h"
#include "render/png_file.h"
#include "render/scene_renderer.h"
#include "render/ui_renderer.h"

namespace render {

// Draws what a player sees of the engine: the 3D scene, then the UI over it. It only reads
// the scene. Made, used and destroyed with a current GL ES 3.0 context (the window's).
class Renderer {
 public:
  // `fonts` are the UI's text faces; `log` receives one line per problem found while drawing.
  Renderer(FontFiles fonts, std::function<void(std::string_view)> log);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws a frame into the window's framebuffer of `width` x `height` pixels.
  void render(const platform::Engine& engine, int width, int height);
  // Draws a frame off screen and returns it, opaque, rows from the top (screenshots).
  RgbaImage capture(const platform::Engine& engine, int width, int height);

  [[nodiscard]] const SceneStats& sceneStats() const { return scene_.stats(); }
  [[nodiscard]] const UiStats& uiStats() const { return ui_.stats(); }
  [[nodiscard]] const GlyphAtlas& glyphs() const { return ui_.glyphs(); }

 private:
  SceneRenderer scene_;
  UiRenderer ui_;
  GLuint frameBuffer_ = 0;
  GLuint colourBuffer_ = 0;
  GLuint depthBuffer_ = 0;
  int captureWidth_ = 0;
  int captureHeight_ = 0;
};

}  // namespace render
