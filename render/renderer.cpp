/*
 * Draws the scene and then the UI into whichever framebuffer is bound, which lets a capture reuse
 * the same path as the window. A capture binds its own framebuffer, draws, reads the pixels back
 * and rebinds framebuffer 0. Its GL objects are made on first use and kept for later captures.
 */
#include "render/renderer.h"

#include <algorithm>
#include <utility>

namespace render {

Renderer::Renderer(FontFiles fonts, std::function<void(std::string_view)> log)
    : ui_(std::move(fonts), std::move(log)) {
  // Every program is linked by now. The driver keeps the compiler's built-in functions (several
  // megabytes on Mesa) until told that no more shaders are coming.
  glReleaseShaderCompiler();
}

Renderer::~Renderer() {
  // GL ignores the name 0, so this also holds when nothing was ever captured.
  glDeleteFramebuffers(1, &frameBuffer_);
  glDeleteRenderbuffers(1, &colourBuffer_);
  glDeleteRenderbuffers(1, &depthBuffer_);
}

void Renderer::render(const platform::Engine& engine, int width, int height) {
  scene_.draw(engine, width, height);
  ui_.draw(engine, width, height);
}

RgbaImage Renderer::capture(const platform::Engine& engine, int width, int height) {
  // A minimised window may report zero; at least one pixel keeps the attachments complete.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (frameBuffer_ == 0) {
    glGenFramebuffers(1, &frameBuffer_);
    glGenRenderbuffers(1, &colourBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  // Storage is allocated again only when the size changes; the attachments stay with the
  // framebuffer between captures.
  if (width != captureWidth_ || height != captureHeight_) {
    captureWidth_ = width;
    captureHeight_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  }
  render(engine, width, height);

  RgbaImage image;
  image.width = width;
  image.height = height;
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
  // Rows follow each other without padding, as rowBytes assumes, whatever alignment was set
  // before.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // GL's rows start at the bottom; images start at the top.
  image.pixels.resize(bottomUp.size());
  // With height 3, output row 0 comes from GL row 2 and row 2 from GL row 0.
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    const auto* from = bottomUp.data() + (static_cast<std::size_t>(height) - 1 - y) * rowBytes;
    std::copy(from, from + rowBytes, image.pixels.data() + y * rowBytes);
  }
  // Starts at the first pixel's alpha byte and steps a pixel at a time, overwriting whatever alpha
  // the drawing left.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
    image.pixels[i] = 255;
  }
  return image;
}

}  // namespace render
