/*
 * Renders glyphs with SDL_ttf on first request and packs their coverage into one square bitmap.
 * glyph tries its cache, then opens a sized font, trims the rendered surface to its inked box and
 * asks place for room; place grows the bitmap, and when the largest is full, reset empties it.
 * Changes widen a dirty row range and raise a revision. Closing fonts leaves cached glyphs usable,
 * while reset drops glyphs but keeps fonts open.
 */
#include "render/glyph_atlas.h"

#include <algorithm>
#include <utility>

namespace render {
namespace {

// Fonts kept open at once; more sizes than this close them all (glyphs stay cached).
constexpr std::size_t kMaxOpenFonts = 32;
// Empty pixels around each glyph so filtering never picks up a neighbour.
constexpr int kPadding = 1;

// Gives each part its own bits: the code point 0 to 20, the pixel size 21 to 52, the face from 53.
// nextCodePoint yields at most 0x1FFFFF, which just fits.
std::uint64_t glyphKey(FontFace face, int pixelSize, char32_t codepoint) {
  return (static_cast<std::uint64_t>(face) << 53U) |
         (static_cast<std::uint64_t>(pixelSize) << 21U) | static_cast<std::uint64_t>(codepoint);
}

std::uint8_t alphaAt(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(surface.pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface.pitch;
  const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];  // NOLINT
  return static_cast<std::uint8_t>((pixel & surface.format->Amask) >> surface.format->Ashift);
}

}  // namespace

// Decodes one UTF-8 character and moves offset past it; offset must be below text.size(). For
// bytes C3 A9 the lead gives 3 and the next byte 0x29, so (3 << 6) | 0x29 = 0xE9. A malformed
// sequence yields U+FFFD and skips one byte, so a loop over the text still advances.
char32_t nextCodePoint(std::string_view text, std::size_t& offset) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(offset);
  int extra = 0;
  char32_t value = 0;
  if (lead < 0x80U) {
    ++offset;
    return lead;
  }
  if ((lead & 0xE0U) == 0xC0U) {
    extra = 1;
    value = lead & 0x1FU;
  } else if ((lead & 0xF0U) == 0xE0U) {
    extra = 2;
    value = lead & 0x0FU;
  } else if ((lead & 0xF8U) == 0xF0U) {
    extra = 3;
    value = lead & 0x07U;
  } else {
    ++offset;
    return kReplacement;
  }
  if (offset + static_cast<std::size_t>(extra) >= text.size()) {
    ++offset;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const std::uint8_t next = byte(offset + static_cast<std::size_t>(i));
    if ((next & 0xC0U) != 0x80U) {
      ++offset;
      return kReplacement;
    }
    value = (value << 6U) | (next & 0x3FU);
  }
  offset += static_cast<std::size_t>(extra) + 1;
  return value;
}

GlyphAtlas::GlyphAtlas(FontFiles files)
    : files_(std::move(files)),
      pixels_(static_cast<std::size_t>(kInitialSize) * static_cast<std::size_t>(kInitialSize), 0) {
  ttfStarted_ = TTF_Init() == 0;
}

GlyphAtlas::~GlyphAtlas() {
  // Fonts must be closed while SDL_ttf is still running.
  closeFonts();
  if (ttfStarted_) {
    TTF_Quit();
  }
}

void GlyphAtlas::closeFonts() {
  for (auto& [key, sized] : fonts_) {
    TTF_CloseFont(sized.font);
  }
  fonts_.clear();
}

bool GlyphAtlas::hasFace(FontFace face) const {
  const auto& path = face == FontFace::kBold ? files_.bold : files_.regular;
  return ttfStarted_ && !path.empty();
}

GlyphAtlas::SizedFont* GlyphAtlas::font(FontFace face, int pixelSize) {
  if (!hasFace(face) || pixelSize < 1) {
    return nullptr;
  }
  const std::uint32_t key = (static_cast<std::uint32_t>(face) << 16U) |
                            static_cast<std::uint32_t>(std::min(pixelSize, 0xFFFF));
  if (auto found = fonts_.find(key); found != fonts_.end()) {
    return &found->second;
  }
  if (fonts_.size() >= kMaxOpenFonts) {
    // Frees the fonts behind earlier SizedFont pointers, so none may be kept across a call for
    // another size.
    closeFonts();
  }
  const auto& path = face == FontFace::kBold ? files_.bold : files_.regular;
  TTF_Font* opened = TTF_OpenFont(path.c_str(), pixelSize);
  if (opened == nullptr) {
    return nullptr;
  }
  TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
  SizedFont& sized = fonts_[key];
  sized.font = opened;
  sized.metrics = {TTF_FontAscent(opened), TTF_FontHeight(opened), TTF_FontLineSkip(opened)};
  return &sized;
}

LineMetrics GlyphAtlas::lineMetrics(FontFace face, int pixelSize) {
  const SizedFont* sized = font(face, pixelSize);
  return sized != nullptr ? sized->metrics : LineMetrics{};
}

int GlyphAtlas::textWidth(FontFace face, int pixelSize, std::string_view text) {
  int width = 0;
  char32_t previous = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code = nextCodePoint(text, at);
    if (const Glyph* found = glyph(face, pixelSize, code)) {
      width += found->advance + (previous != 0 ? kerning(face, pixelSize, previous, code) : 0);
    }
    previous = code;
  }
  return width;
}

int GlyphAtlas::kerning(FontFace face, int pixelSize, char32_t previous, char32_t next) {
  const SizedFont* sized = font(face, pixelSize);
  if (sized == nullptr) {
    return 0;
  }
  // Kerning pulls a glyph back by one pixel size at most: at size 20, -25 becomes -20.
  return std::max(TTF_GetFontKerningSizeGlyphs32(sized->font, previous, next), -pixelSize);
}

// The returned pointer refers into glyphs_ and dies at the next reset, which a later call for a
// new glyph can trigger. Null means no font could be opened.
const Glyph* GlyphAtlas::glyph(FontFace face, int pixelSize, char32_t codepoint) {
  const std::uint64_t key = glyphKey(face, pixelSize, codepoint);
  if (auto found = glyphs_.find(key); found != glyphs_.end()) {
    return &found->second;
  }
  SizedFont* sized = font(face, pixelSize);
  if (sized == nullptr) {
    return nullptr;
  }
  // A character the font lacks is cached under its own key as a copy of the question mark.
  // Skipping the test for U'?' itself ends the recursion.
  if (codepoint != U'?' && TTF_GlyphIsProvided32(sized->font, codepoint) == 0) {
    const Glyph* fallback = glyph(face, pixelSize, U'?');
    if (fallback == nullptr) {
      return nullptr;
    }
    const Glyph copy = *fallback;
    return &glyphs_.emplace(key, copy).first->second;
  }

  Glyph made;
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  TTF_GlyphMetrics32(sized->font, codepoint, &minX, &maxX, &minY, &maxY, &made.advance);
  SDL_Surface* surface =
      TTF_RenderGlyph32_Blended(sized->font, codepoint, SDL_Color{255, 255, 255, 255});
  if (surface != nullptr) {
    SDL_LockSurface(surface);
    // The box starts empty, with left beyond right, so a surface without ink, such as a space's,
    // takes no room and keeps only its advance.
    int left = surface->w;
    int top = surface->h;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
      for (int x = 0; x < surface->w; ++x) {
        if (alphaAt(*surface, x, y) != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    if (right >= left) {
      const int width = right - left + 1;
      const int height = bottom - top + 1;
      int atX = 0;
      int atY = 0;
      bool placed = place(width, height, atX, atY);
      if (!placed) {
        reset();
        placed = place(width, height, atX, atY);
      }
      if (placed) {
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            pixels_[static_cast<std::size_t>(atY + y) * static_cast<std::size_t>(size_) +
                    static_cast<std::size_t>(atX + x)] = alphaAt(*surface, left + x, top + y);
          }
        }
        // The surface starts at the pen, or at minX when that is negative: minX -2 with ink from
        // column 0 gives -2, minX 3 with ink from column 3 gives 3.
        made = Glyph{atX, atY, width, height, std::min(0, minX) + left, top, made.advance};
        dirtyFirst_ = dirtyFirst_ == dirtyLast_ ? atY : std::min(dirtyFirst_, atY);
        dirtyLast_ = std::max(dirtyLast_, atY + height);
        ++revision_;
      }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
  }
  return &glyphs_.emplace(key, made).first->second;
}

// Fills shelves from left to right, each as tall as its tallest glyph. With size_ 256 and shelfX_
// 250, a glyph 10 wide needs 11 with padding, and 261 > 256 opens a new shelf below.
bool GlyphAtlas::place(int width, int height, int& x, int& y) {
  const int w = width + kPadding;
  const int h = height + kPadding;
  if (w > kMaxSize || h > kMaxSize) {
    return false;
  }
  for (;;) {
    const bool newShelf = shelfX_ + w > size_;
    const int top = newShelf ? shelfY_ + shelfHeight_ : shelfY_;
    // Shelf state changes only once the glyph fits, so after grow the same shelf, now with a
    // longer row, is tried again.
    if (w <= size_ && top + h <= size_) {
      if (newShelf) {
        shelfY_ = top;
        shelfX_ = 0;
        shelfHeight_ = 0;
      }
      x = shelfX_;
      y = shelfY_;
      shelfX_ += w;
      shelfHeight_ = std::max(shelfHeight_, h);
      return true;
    }
    if (size_ >= kMaxSize) {
      return false;
    }
    grow();
  }
}

void GlyphAtlas::grow() {
  // Rows keep their places: the old square becomes the new one's top-left quarter.
  const auto oldSize = static_cast<std::size_t>(size_);
  const auto newSize = oldSize * 2;
  std::vector<std::uint8_t> grown(newSize * newSize, 0);
  for (std::size_t row = 0; row < oldSize; ++row) {
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(row * oldSize), oldSize,
                grown.begin() + static_cast<std::ptrdiff_t>(row * newSize));
  }
  pixels_ = std::move(grown);
  size_ = static_cast<int>(newSize);
  dirtyFirst_ = 0;
  dirtyLast_ = size_;
  ++revision_;
}

// Positions given out earlier no longer hold. resets_ counts this apart from revision_, which also
// rises when a glyph is added or the bitmap grows.
void GlyphAtlas::reset() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  dirtyFirst_ = 0;
  dirtyLast_ = size_;
  ++revision_;
  ++resets_;
}

}  // namespace render
