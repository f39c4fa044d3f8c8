/*
 * Draws the 2D interface over whatever the framebuffer holds, as textured and optionally rounded
 * quads. A frame first walks the scene depth first into a flat list of rectangles with their
 * inherited alpha, then looks up the glyphs of the labels and uploads the changed part of the
 * atlas, and finally turns the list into quads in that same order, so later elements cover earlier
 * ones. Quads gather in one vertex list that goes to GL when the texture changes, the list is full
 * or the frame ends. The current batch texture, the broken lines and the canvas scale are shared
 * state that the steps leave for one another, so their order matters.
 */
#include "render/ui_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/fadeable.h"
#include "platform/graphics/texture.h"
#include "platform/ui/widgets.h"
#include "render/coverage_texture.h"

namespace render {
namespace {

using platform::Colour;
using platform::PixelRect;
using platform::Vec2;

// Positions arrive in pixels with the origin at the bottom left and y upwards: in a viewport 800
// wide, x = 400 maps to 0 and x = 800 to 1 in clip space. The shape values vary linearly between
// the corners, so a fragment receives its own offset from the centre, also in pixels, which lets
// the fragment shader soften a rounded edge over about one pixel.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aRadius;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColour;
out vec4 vShape;
out float vRadius;
void main() {
  vUv = aUv;
  vColour = aColour;
  vShape = aShape;
  vRadius = aRadius;
  gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Every quad samples its texture once: plain colours a white texel, pictures their pixels, and
// glyphs the atlas, whose coverage reads as (1, 1, 1, coverage). vShape: the pixel's offset from
// the rectangle's centre and the rectangle's half size; vRadius: the corner radius.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
in vec4 vShape;
in float vRadius;
uniform sampler2D uTexture;
out vec4 outColour;
void main() {
  vec4 colour = vColour * texture(uTexture, vUv);
  if (vRadius > 0.0) {
    vec2 q = abs(vShape.xy) - (vShape.zw - vRadius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
    colour.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (colour.a <= 0.0) {
    discard;
  }
  outColour = colour;
}
)";

// Quads in one draw; a frame with more draws again.
constexpr std::size_t kMaxQuads = 1024;
// Corner radius of buttons, in reference pixels.
constexpr float kButtonCorner = 22.0F;
// The halo of the button holding the keyboard / gamepad focus: its width in reference pixels
// and its colour.
constexpr float kFocusHalo = 12.0F;
constexpr Colour kFocusColour{1.0F, 0.80F, 0.10F, 1.0F};
// The slider's track height and handle diameter as parts of its rectangle's height.
constexpr float kTrackHeight = 0.36F;
constexpr float kHandleSize = 0.9F;
// Calls of draw between two sweeps of the picture cache.
constexpr long long kSweepFrames = 120;

// Works on its own copy, so the caller's colour keeps its alpha and can be faded again for another
// quad.
Colour faded(Colour colour, float alpha) {
  colour.a *= alpha;
  return colour;
}

// White leaves the other colour unchanged, and alphas multiply too: two colours of alpha 0.5 give
// 0.25.
Colour tinted(const Colour& a, const Colour& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The first component that is a Fadeable decides, and any later ones are ignored. An object
// without one returns 1, which leaves its children's alpha as inherited.
float groupAlpha(const platform::SceneObject& object) {
  for (const auto& component : object.components()) {
    if (const auto* fade = dynamic_cast<const platform::Fadeable*>(component.get())) {
      return fade->alpha();
    }
  }
  return 1.0F;
}

// Folds "absent" and "disabled" into one null result, so callers need a single test. The pointer
// belongs to the object.
template <class T>
const T* enabledComponent(const platform::SceneObject& object) {
  const T* found = object.getComponent<T>();
  return found != nullptr && found->enabled() ? found : nullptr;
}

FontFace faceOf(const platform::Label& label) {
  return label.bold() ? FontFace::kBold : FontFace::kRegular;
}

// Rounds to whole pixels, since the atlas keys glyphs by an integer size, and never goes below 1:
// a font size of 30 at scale 0.75 is 22.5 and gives 23. Preparing, measuring and drawing must all
// use this same size, or drawing would ask for glyphs that were not prepared.
int pixelSizeOf(const platform::Label& label, float scale) {
  return std::max(1, static_cast<int>(std::lround(label.fontSize() * scale)));
}

// Horizontal and vertical placement of a label's text: 0 start (left / top), 0.5 centre,
// 1 end (right / bottom).
Vec2 alignmentOf(platform::TextAlignment alignment) {
  using A = platform::TextAlignment;
  switch (alignment) {
    case A::kTopLeft:
      return {0.0F, 0.0F};
    case A::kTop:
      return {0.5F, 0.0F};
    case A::kTopRight:
      return {1.0F, 0.0F};
    case A::kLeft:
      return {0.0F, 0.5F};
    case A::kCentre:
      return {0.5F, 0.5F};
    case A::kRight:
      return {1.0F, 0.5F};
    case A::kBottomLeft:
      return {0.0F, 1.0F};
    case A::kBottom:
      return {0.5F, 1.0F};
    case A::kBottomRight:
      return {1.0F, 1.0F};
  }
  // Reached only by a value outside the listed enumerators, which is then centred.
  return {0.5F, 0.5F};
}

}  // namespace

// Sets up what stays the same between frames: the sampler's unit, the vertex layout, the index
// pattern and the fixed textures. It makes GL calls throughout, so a context must be current.
UiRenderer::UiRenderer(FontFiles fonts, std::function<void(std::string_view)> log)
    : log_(std::move(log)), atlas_(std::move(fonts)), program_(kVertex, kFragment) {
  viewportUniform_ = program_.uniform("uViewport");
  glUseProgram(program_.id());
  glUniform1i(program_.uniform("uTexture"), 0);

  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  // Reserves room for a full batch without filling it; flush overwrites the start of this storage
  // and never needs to grow it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
               GL_STREAM_DRAW);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
  const auto attribute = [](GLuint location, GLint size, std::size_t firstFloat) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(  // NOLINT: GL offset
                              firstFloat * sizeof(float)));
  };
  // A vertex is 13 floats: position at 0, texture coordinates at 2, colour at 4, shape at 8 and
  // radius at 12. The order must match both the shader's locations and the values that push
  // appends.
  attribute(0, 2, 0);
  attribute(1, 2, 2);
  attribute(2, 4, 4);
  attribute(3, 4, 8);
  attribute(4, 1, 12);
  std::vector<std::uint16_t> indices;
  indices.reserve(kMaxQuads * 6);
  for (std::size_t quad = 0; quad < kMaxQuads; ++quad) {
    // The largest index is 1024 * 4 - 1 = 4095, well inside 16 bits. Raising the quad limit above
    // 16384 would make this cast wrap.
    const auto first = static_cast<std::uint16_t>(quad * 4);
    // Two triangles share the diagonal from the first corner to the third: quad 1 gets 4, 5, 6 and
    // 4, 6, 7. This relies on push adding the corners in order around the rectangle.
    indices.insert(
        indices.end(),
        {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2), first,
         static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)});
  }
  // The element buffer binding is recorded in the bound vertex array, so this must come before the
  // array is unbound; draw then gets the indices back by binding the array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  vertices_.reserve(kMaxQuads * 4);

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
  // A single white texel lets plain colours go through the same shader as pictures, because
  // multiplying by white changes nothing.
  glBindTexture(GL_TEXTURE_2D, white_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
  // The default minifying filter expects mipmaps. With only level 0 defined the texture would be
  // incomplete and sample as black, so a filter without mipmaps has to be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_.id());
  defineCoverageTexture(atlas_.size(), atlas_.pixels().data());
  atlasSize_ = atlas_.size();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The whole atlas has just been sent, so the revision noted here keeps uploadAtlas idle until a
  // glyph is added.
  atlas_.markUploaded();
  uploadedAtlas_ = atlas_.revision();
  glBindTexture(GL_TEXTURE_2D, 0);

  if (!atlas_.hasFace(FontFace::kRegular)) {
    report("render: no DejaVu Sans font found; labels are not drawn");
  }
}

void UiRenderer::report(const std::string& message) const {
  if (log_) {
    log_(message);
  }
}

// Changes the viewport, depth test, culling and blending and restores none of their earlier
// values: blending ends up off, and the depth test and culling stay off. A pass that needs them
// must set them itself.
void UiRenderer::draw(const platform::Engine& engine, int width, int height) {
  stats_ = {};
  elements_.clear();
  platform::Screen screen;
  screen.setSize(width, height);
  // Factor from reference pixels to screen pixels, used below for font sizes, outlines, button
  // corners and the focus halo. It has to be set before text is prepared.
  scale_ = platform::CanvasFit::of(screen).scale;
  for (const platform::SceneObject* root : engine.roots()) {
    collect(*root, 1.0F, screen);
  }
  stats_.elements = elements_.size();
  const auto* library = engine.subsystem<platform::TextureLibrary>();
  // Drops pictures whose names the library no longer knows. It runs before the early return, so an
  // empty interface still lets go of them, and before any quad is queued, so no pending batch uses
  // an entry being erased.
  if (++framesSinceSweep_ >= kSweepFrames) {
    framesSinceSweep_ = 0;
    std::erase_if(pictures_, [&](const auto& item) {
      return library == nullptr || library->find(item.first) == nullptr;
    });
  }
  if (elements_.empty()) {
    return;
  }

  // Glyphs are gathered first and uploaded once, so the texture already holds them when the first
  // quad is drawn. Uploading between quads would also change the texture binding behind the
  // current batch.
  prepareText();
  uploadAtlas();
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha is blended with factor one so that the framebuffer's own alpha stays right: a
  // half-transparent quad over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors
  // would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(viewportUniform_, static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(vertexArray_.id());
  // Unlike the index buffer, this binding is not part of the vertex array, and flush writes
  // through it.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  glActiveTexture(GL_TEXTURE0);
  // Zero is no real texture, so the first quad is sure to bind its own, whatever was bound before.
  batchTexture_ = 0;
  for (const Element& element : elements_) {
    drawElement(element, library);
  }
  // Sends the last batch, which no texture change or full list has pushed out.
  flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// Adds a parent before its children, and children in their stored order, which makes the list the
// painting order. An object without a UiRect is not listed itself but still passes its alpha on to
// its children.
void UiRenderer::collect(const platform::SceneObject& object, float inherited,
                         const platform::Screen& screen) {
  if (!object.activeInHierarchy() || inherited <= 0.0F) {
    return;  // a faded-out parent hides everything below it
  }
  if (const auto* rect = object.getComponent<platform::UiRect>(); rect != nullptr) {
    elements_.push_back({&object, rect->screenRect(screen), inherited});
  }
  // A group's fade applies to what is below it, not to its own element, which was listed with the
  // inherited alpha. Fades multiply down the tree: a 0.5 group inside another 0.5 group gives its
  // children 0.25.
  const float below = inherited * groupAlpha(object);
  for (const platform::SceneObject* child : object.children()) {
    collect(*child, below, screen);
  }
}

void UiRenderer::prepareText() {
  // Every glyph of the frame is looked up before any is drawn, so a reset of a full atlas
  // cannot leave earlier glyphs of the same frame pointing at cleared space.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::size_t resets = atlas_.resetCount();
    for (const Element& element : elements_) {
      const auto* label = enabledComponent<platform::Label>(*element.object);
      if (label == nullptr) {
        continue;
      }
      const FontFace face = faceOf(*label);
      const int size = pixelSizeOf(*label, scale_);
      const std::string& text = label->text();
      for (std::size_t at = 0; at < text.size();) {
        atlas_.glyph(face, size, nextCodePoint(text, at));
      }
    }
    // An unchanged count means that nothing found in this pass was cleared away later in it. After
    // a reset, the second pass looks everything up again in the emptied atlas; stopping at two
    // keeps text too large for the atlas from looping forever.
    if (atlas_.resetCount() == resets) {
      return;
    }
  }
}

void UiRenderer::uploadAtlas() {
  if (atlas_.revision() == uploadedAtlas_) {
    return;
  }
  const int size = atlas_.size();
  const int first = atlas_.dirtyFirstRow();
  const int last = atlas_.dirtyLastRow();
  glBindTexture(GL_TEXTURE_2D, atlasTexture_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A changed size needs new storage and therefore the whole atlas. Otherwise only the touched
  // rows are sent, with the last row exclusive: rows 10 to 14 send four rows, starting 10 * size
  // bytes into the pixels.
  if (size != atlasSize_) {
    atlasSize_ = size;
    defineCoverageTexture(size, atlas_.pixels().data());
  } else if (last > first) {
    updateCoverageRows(
        size, first, last - first,
        atlas_.pixels().data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(size));
  }
  atlas_.markUploaded();
  uploadedAtlas_ = atlas_.revision();
}

// An image on the same object as an enabled button becomes the button's face instead of a quad of
// its own. The label comes last so that it lies on top of the object's other parts.
void UiRenderer::drawElement(const Element& element, const platform::TextureLibrary* library) {
  const platform::SceneObject& object = *element.object;
  const auto* image = enabledComponent<platform::Image>(object);
  if (const auto* button = enabledComponent<platform::Button>(object)) {
    drawButton(*button, image, element, library);
  } else if (image != nullptr) {
    drawImage(*image, element, library);
  }
  if (const auto* slider = enabledComponent<platform::Slider>(object)) {
    drawSlider(*slider, element);
  }
  if (const auto* label = enabledComponent<platform::Label>(object)) {
    drawLabel(*label, element);
  }
}

// Returns the GL texture for a named picture, uploading it on first use or when the library's
// revision has moved on. Zero means there is no such picture, and push then draws the plain
// colour; the name is remembered so that the message appears once rather than each frame.
GLuint UiRenderer::picture(std::string_view name, const platform::TextureLibrary* library) {
  const platform::TextureLibrary::Entry* entry = library != nullptr ? library->find(name) : nullptr;
  if (entry == nullptr) {
    if (!missingPictures_.contains(name)) {
      missingPictures_.emplace(name);
      report("render: no picture named \"" + std::string(name) + "\"; drawing its colour");
    }
    return 0;
  }
  auto found = pictures_.find(name);
  if (found == pictures_.end()) {
    found = pictures_.try_emplace(std::string(name)).first;
  } else if (found->second.revision == entry->revision) {
    return found->second.texture.id();
  }
  // The pending batch draws with its own texture before the binding changes.
  flush();
  const platform::Texture& texture = entry->texture;
  Picture& picture = found->second;
  glBindTexture(GL_TEXTURE_2D, picture.texture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  picture.revision = entry->revision;
  // The upload left this picture bound without going through push. Forgetting the batch texture
  // forces a fresh bind, so the next quad cannot assume that its old texture is still there.
  batchTexture_ = 0;  // bound again by the next quad
  return picture.texture.id();
}

void UiRenderer::drawImage(const platform::Image& image, const Element& element,
                           const platform::TextureLibrary* library) {
  Quad quad;
  quad.rect = element.rect;
  quad.colour = faded(image.colour(), element.alpha);
  if (!image.imageName().empty()) {
    quad.texture = picture(image.imageName(), library);
  }
  push(quad);
}

void UiRenderer::drawButton(const platform::Button& button, const platform::Image* image,
                            const Element& element, const platform::TextureLibrary* library) {
  Quad quad;
  quad.rect = element.rect;
  quad.colour = faded(button.currentColour(), element.alpha);
  if (image != nullptr) {
    // The image's colour multiplies the button's current colour, so both the state of the button
    // and the tint of the image show.
    quad.colour = tinted(quad.colour, image->colour());
    if (!image->imageName().empty()) {
      quad.texture = picture(image->imageName(), library);
    }
  }
  // Only a face without a picture is rounded, which includes one whose picture was not found. The
  // radius stops at half the shorter side: at scale 1 a button of 100 by 30 gets 15 instead of 22,
  // making its ends half circles.
  if (quad.texture == 0) {
    quad.radius =
        std::min(kButtonCorner * scale_, 0.5F * std::min(element.rect.size.x, element.rect.size.y));
  }
  // The halo goes in before the face, which covers its middle and leaves a rim. At scale 1 a 100
  // by 40 button gets a halo of 124 by 64, and adding the same 12 to the radius keeps the two
  // curves concentric.
  if (button.focused()) {
    Quad halo;
    const float width = kFocusHalo * scale_;
    halo.rect = {element.rect.min - Vec2(width), element.rect.size + Vec2(2.0F * width)};
    halo.colour = faded(kFocusColour, element.alpha);
    halo.radius = quad.radius + width;
    push(halo);
  }
  push(quad);
}

// Sizes follow the rectangle's height: at 50 pixels the track is 18 high and the knob 45 across.
// The knob is centred on the value, so at either end half of it reaches past the rectangle.
void UiRenderer::drawSlider(const platform::Slider& slider, const Element& element) {
  const PixelRect& rect = element.rect;
  const float alpha = slider.alpha() * element.alpha;
  const float trackHeight = rect.size.y * kTrackHeight;
  const float centreY = rect.centre().y;
  const float handleX = rect.min.x + rect.size.x * slider.normalisedValue();

  Quad track;
  track.rect = {{rect.min.x, centreY - trackHeight * 0.5F}, {rect.size.x, trackHeight}};
  track.colour = faded(slider.trackColour(), alpha);
  track.radius = trackHeight * 0.5F;
  push(track);
  // At the lowest value there is nothing to fill, so the track shows alone beneath the knob.
  if (handleX > rect.min.x) {
    Quad fill = track;
    fill.rect.size.x = handleX - rect.min.x;
    fill.colour = faded(slider.fillColour(), alpha);
    // A short fill is narrower than the track's rounding, and a radius above half its width would
    // break the rounded shape: a fill 6 wide gets 3, not the track's 9.
    fill.radius = std::min(track.radius, fill.rect.size.x * 0.5F);
    push(fill);
  }
  const float handle = rect.size.y * kHandleSize;
  Quad knob;
  knob.rect = {{handleX - handle * 0.5F, centreY - handle * 0.5F}, {handle, handle}};
  knob.colour = faded(slider.handleColour(), alpha);
  knob.radius = handle * 0.5F;
  push(knob);
}

// Fills lines_ with the pieces of text and their pixel widths for drawLines. With glyphs 10 wide,
// no kerning and a limit of 45, "ab cd" reaches 50 at the "d", so "ab" is stored with width 20 and
// "cd" starts the next line.
void UiRenderer::breakLines(std::string_view text, FontFace face, int size, float maxWidth) {
  // Each '\n' ends a line; a line wider than maxWidth breaks at its last space that fits (a
  // single word wider than that stays whole).
  lines_.clear();
  std::size_t paragraph = 0;
  // The comparison includes the end of the text, so empty text and a trailing newline each yield
  // an empty line, which counts towards the block's height.
  while (paragraph <= text.size()) {
    const std::size_t newline = std::min(text.find('\n', paragraph), text.size());
    std::size_t lineStart = paragraph;
    std::size_t lastSpace = std::string_view::npos;
    int width = 0;
    int widthBeforeSpace = 0;
    char32_t previous = 0;
    for (std::size_t at = paragraph; at < newline;) {
      const std::size_t codeStart = at;
      const char32_t code = nextCodePoint(text, at);
      if (code == U' ') {
        lastSpace = codeStart;
        // Taken before the space is added, so a broken line is measured without the space it ends
        // at and is centred or right-aligned by its visible text.
        widthBeforeSpace = width;
      }
      if (const Glyph* glyph = atlas_.glyph(face, size, code)) {
        width += glyph->advance + (previous != 0 ? atlas_.kerning(face, size, previous, code) : 0);
      }
      previous = code;
      // Spaces never trigger a break themselves; they may run past the limit, and the next visible
      // character decides.
      if (code != U' ' && lastSpace != std::string_view::npos &&
          static_cast<float>(width) > maxWidth) {
        lines_.push_back({text.substr(lineStart, lastSpace - lineStart), widthBeforeSpace});
        lineStart = lastSpace + 1;
        lastSpace = std::string_view::npos;
        // The part of the word already read moves to the new line, so its width is measured afresh
        // instead of carrying on from the old line.
        width = atlas_.textWidth(face, size, text.substr(lineStart, at - lineStart));
      }
    }
    lines_.push_back({text.substr(lineStart, newline - lineStart), width});
    paragraph = newline + 1;
  }
}

// Relies on prepareText having looked up the glyphs at this face and size, and on breakLines
// filling lines_, which the outline and the text then share.
void UiRenderer::drawLabel(const platform::Label& label, const Element& element) {
  const Colour colour = faded(label.colour(), element.alpha);
  const std::string& text = label.text();
  if (colour.a <= 0.0F || text.empty()) {
    return;
  }
  const FontFace face = faceOf(label);
  const int size = pixelSizeOf(label, scale_);
  const LineMetrics metrics = atlas_.lineMetrics(face, size);
  if (metrics.lineSkip == 0) {
    return;
  }

  // Break the text into lines, then place the block and each line by the alignment.
  const PixelRect& rect = element.rect;
  breakLines(text, face, size, rect.size.x);
  const Vec2 align = alignmentOf(label.alignment());
  // Only the gaps between lines use the line skip; the last line adds its own height. Three lines
  // with a skip of 20 and a height of 18 make 58.
  const auto blockHeight =
      static_cast<float>((static_cast<int>(lines_.size()) - 1) * metrics.lineSkip + metrics.height);
  // Since y points up, the block hangs down from the top edge. In a rectangle ending at y = 200
  // and 100 high, a centred block of 40 starts at 200 - 60 * 0.5 = 170. Rounding keeps the glyphs
  // on whole pixels.
  const float top = std::round(rect.max().y - (rect.size.y - blockHeight) * align.y);
  const TextBlock block{face, size, metrics, rect, align, top};

  // The outline is the text drawn in its colour at eight whole-pixel offsets around it, under
  // the text itself.
  if (label.outlineWidth() > 0.0F) {
    const Colour rim = faded(label.outlineColour(), element.alpha);
    // At least one pixel, so an outline does not vanish on a small screen: 1.5 at scale 0.25 is
    // 0.375, which would round to 0.
    const float width = std::max(1.0F, std::round(label.outlineWidth() * scale_));
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0) {
          drawLines(block, rim, Vec2(static_cast<float>(dx), static_cast<float>(dy)) * width);
        }
      }
    }
  }
  drawLines(block, colour, Vec2(0.0F));
}

void UiRenderer::drawLines(const TextBlock& block, const Colour& colour, Vec2 offset) {
  Quad quad;
  quad.colour = colour;
  quad.texture = atlasTexture_.id();
  const float texel = 1.0F / static_cast<float>(atlas_.size());
  float lineTop = block.top + offset.y;
  for (const Line& line : lines_) {
    // The space left over beside the line is shared out by the alignment and rounded, so that
    // glyph texels meet screen pixels one to one and the linear filter does not blur them. A line
    // of 40 centred in 101 pixels from x = 10 starts at 40.5, rounded to 41.
    float penX = std::round(block.rect.min.x +
                            (block.rect.size.x - static_cast<float>(line.width)) * block.align.x) +
                 offset.x;
    char32_t previous = 0;
    for (std::size_t at = 0; at < line.text.size();) {
      const char32_t code = nextCodePoint(line.text, at);
      const Glyph* glyph = atlas_.glyph(block.face, block.size, code);
      if (glyph == nullptr) {
        continue;
      }
      if (previous != 0) {
        penX += static_cast<float>(atlas_.kerning(block.face, block.size, previous, code));
      }
      previous = code;
      // A glyph without pixels, such as a space, draws nothing but still moves the pen by its
      // advance below.
      if (glyph->width > 0) {
        const float left = penX + static_cast<float>(glyph->left);
        const float glyphTop = lineTop - static_cast<float>(glyph->top);
        const auto w = static_cast<float>(glyph->width);
        const auto h = static_cast<float>(glyph->height);
        // The glyph's top is measured downwards from the line's top, while a rectangle starts at
        // its lower edge, hence the height is taken off.
        quad.rect = {{left, glyphTop - h}, {w, h}};
        quad.uvTopLeft = Vec2(static_cast<float>(glyph->x), static_cast<float>(glyph->y)) * texel;
        quad.uvBottomRight = quad.uvTopLeft + Vec2(w, h) * texel;
        push(quad);
      }
      penX += static_cast<float>(glyph->advance);
    }
    lineTop -= static_cast<float>(block.metrics.lineSkip);
  }
}

// Adds one quad to the batch, first sending the pending ones when the texture differs or the
// buffer is full. Invisible or empty quads are dropped before that test, so they neither split a
// batch nor count in the statistics.
void UiRenderer::push(const Quad& quad) {
  if (quad.colour.a <= 0.0F || quad.rect.size.x <= 0.0F || quad.rect.size.y <= 0.0F) {
    return;
  }
  const GLuint texture = quad.texture != 0 ? quad.texture : white_.id();
  if (texture != batchTexture_ || vertices_.size() + 4 > kMaxQuads * 4) {
    flush();
    batchTexture_ = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  const Vec2 half = quad.rect.size * 0.5F;
  const Vec2 low = quad.rect.min;
  const Vec2 high = quad.rect.max();
  const Colour& c = quad.colour;
  const auto corner = [&](float x, float y, float u, float v) {
    vertices_.push_back({x, y, u, v, c.r, c.g, c.b, c.a, x - low.x - half.x, y - low.y - half.y,
                         half.x, half.y, quad.radius});
  };
  // Pictures and glyphs have their top row first, at the rectangle's top.
  corner(low.x, low.y, quad.uvTopLeft.x, quad.uvBottomRight.y);
  corner(high.x, low.y, quad.uvBottomRight.x, quad.uvBottomRight.y);
  corner(high.x, high.y, quad.uvBottomRight.x, quad.uvTopLeft.y);
  corner(low.x, high.y, quad.uvTopLeft.x, quad.uvTopLeft.y);
  ++stats_.quads;
}

// Draws the queued quads with the texture bound at that moment, so it must run before another is
// bound. Four vertices become six indices: 8 vertices draw 12. The batch texture is kept, so more
// quads with it can follow without a new bind.
void UiRenderer::flush() {
  if (vertices_.empty()) {
    return;
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                 nullptr);
  ++stats_.drawCalls;
  vertices_.clear();
}

}  // namespace render
