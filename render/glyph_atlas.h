#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL_ttf.h>

#include "render/font_files.h"

namespace render {

enum class FontFace { kRegular, kBold };

// Where one rasterised glyph sits in the atlas and how it sits on a line of text (pixels).
struct Glyph {
  int x = 0;  // the bitmap's top-left corner in the atlas
  int y = 0;
  int width = 0;
  int height = 0;
  int left = 0;     // from the pen position to the bitmap's left edge
  int top = 0;      // from the line's top (its ascent line) down to the bitmap's top edge
  int advance = 0;  // pen movement to the next glyph
};

// The vertical measures of a font at one size, in pixels.
struct LineMetrics {
  int ascent = 0;    // from the line's top down to its baseline
  int height = 0;    // from the line's top to the lowest descender
  int lineSkip = 0;  // from one line's top to the next one's
};

// A cache of glyph bitmaps in one square coverage (alpha) texture, filled through SDL2_ttf as
// text asks for them: each glyph of a face at a pixel size is rasterised once and then reused.
// It starts small and doubles its side when full (glyphs keep their places and Glyph pointers
// stay valid); when full at kMaxSize it is cleared and refilled, which invalidates earlier
// Glyph pointers (resetCount() tells); callers look up all of a frame's glyphs before using any.
// Main thread; needs no GL context (the renderer uploads pixels() when revision() changes).
class GlyphAtlas {
 public:
  // Pixels on a side of the atlas: at first, and at most.
  static constexpr int kInitialSize = 512;
  static constexpr int kMaxSize = 2048;

  explicit GlyphAtlas(FontFiles files);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // False when the face's font file could not be opened (its text is not drawn).
  [[nodiscard]] bool hasFace(FontFace face) const;
  // The glyph of `codepoint` at `pixelSize` (an em in pixels), rasterised on first use; a
  // character the font lacks shows as '?'; nullptr without a font.
  const Glyph* glyph(FontFace face, int pixelSize, char32_t codepoint);
  // The extra pen movement between `previous` and `next` at `pixelSize`, in pixels.
  int kerning(FontFace face, int pixelSize, char32_t previous, char32_t next);
  // The line measures at `pixelSize`; zero without a font.
  LineMetrics lineMetrics(FontFace face, int pixelSize);
  // The width of `text` (UTF-8, one line) at `pixelSize`: the glyphs' advances and kerning.
  int textWidth(FontFace face, int pixelSize, std::string_view text);

  // Pixels on a side now.
  [[nodiscard]] int size() const { return size_; }
  // size() x size() coverage values, rows from the top.
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Grows whenever pixels() changes.
  [[nodiscard]] std::uint64_t revision() const { return revision_; }
  // The rows [first, last) changed since the last markUploaded().
  [[nodiscard]] int dirtyFirstRow() const { return dirtyFirst_; }
  [[nodiscard]] int dirtyLastRow() const { return dirtyLast_; }
  void markUploaded() { dirtyFirst_ = dirtyLast_ = 0; }
  // Glyphs held now, and how many times the atlas was cleared to make room.
  [[nodiscard]] std::size_t glyphCount() const { return glyphs_.size(); }
  [[nodiscard]] std::size_t resetCount() const { return resets_; }

 private:
  struct SizedFont {
    TTF_Font* font = nullptr;
    LineMetrics metrics;
  };

  SizedFont* font(FontFace face, int pixelSize);
  bool place(int width, int height, int& x, int& y);
  void grow();
  void reset();
  void closeFonts();

  FontFiles files_;
  bool ttfStarted_ = false;
  std::unordered_map<std::uint32_t, SizedFont> fonts_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  int size_ = kInitialSize;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
  std::size_t resets_ = 0;
  int dirtyFirst_ = 0;
  int dirtyLast_ = 0;
  // Shelf packing: the current row's top, height and filled width.
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  int shelfX_ = 0;
};

// Reads the next code point of UTF-8 `text` at `offset` and moves `offset` past it; a
// malformed sequence reads as U+FFFD and skips one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& offset);

}  // namespace render
