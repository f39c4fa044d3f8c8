/*
 * Checks the atlas that keeps rasterised glyphs in one square image with a byte per pixel, and the
 * UTF-8 decoder used to look them up. layOut() walks a text through nextCodePoint() and asks for
 * each glyph, which adds those not yet held; the tests then read counters, metrics and pixels.
 * When room runs out the atlas doubles its side, and once full at its largest it is cleared. Tests
 * on the fixture need DejaVu Sans and are skipped without it.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "render/font_files.h"
#include "render/glyph_atlas.h"

namespace {

using render::FontFace;
using render::GlyphAtlas;

// Looks up every glyph of `text` as the UI does when it lays out a label.
void layOut(GlyphAtlas& atlas, std::string_view text, int size,
            FontFace face = FontFace::kRegular) {
  // The loop has no step of its own, because nextCodePoint() moves `at` past what it read. A
  // failed ASSERT leaves this helper but not the test that called it.
  for (std::size_t at = 0; at < text.size();) {
    ASSERT_NE(atlas.glyph(face, size, render::nextCodePoint(text, at)), nullptr);
  }
}

class GlyphAtlasTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies can count on both faces.
    if (!atlas_.hasFace(FontFace::kRegular) || !atlas_.hasFace(FontFace::kBold)) {
      GTEST_SKIP() << "DejaVu Sans is not installed (apt-get install fonts-dejavu-core)";
    }
  }
  GlyphAtlas atlas_{render::findDejaVuSans()};
};

TEST_F(GlyphAtlasTest, EachGlyphIsRasterisedOnceAndThenReused) {
  layOut(atlas_, "Hello, Dünya", 32);
  const std::size_t glyphs = atlas_.glyphCount();
  const auto revision = atlas_.revision();
  EXPECT_EQ(glyphs, 11U) << "one per distinct character (the two 'l's are one)";

  layOut(atlas_, "Hello, Dünya", 32);
  layOut(atlas_, "Hola", 32);
  EXPECT_EQ(atlas_.glyphCount(), glyphs) << "the same text again draws nothing new";
  EXPECT_EQ(atlas_.revision(), revision) << "so there is nothing to upload";

  // "Hello" has 4 distinct characters, so the count goes from 11 to 15 here and to 19 with the
  // bold face.
  layOut(atlas_, "Hello", 48);
  EXPECT_EQ(atlas_.glyphCount(), glyphs + 4) << "another size is another set of glyphs";
  layOut(atlas_, "Hello", 48, FontFace::kBold);
  EXPECT_EQ(atlas_.glyphCount(), glyphs + 8) << "and so is the bold face";
  EXPECT_EQ(atlas_.resetCount(), 0U);
}

TEST_F(GlyphAtlasTest, GlyphsSitOnTheLineByTheirMetrics) {
  const render::Glyph capital = *atlas_.glyph(FontFace::kRegular, 40, U'H');
  const render::Glyph small = *atlas_.glyph(FontFace::kRegular, 40, U'x');
  const render::Glyph descender = *atlas_.glyph(FontFace::kRegular, 40, U'p');
  const render::Glyph space = *atlas_.glyph(FontFace::kRegular, 40, U' ');
  // `top` and the ascent are both measured down from the top of the line, so a glyph standing on
  // the baseline has top + height equal to the ascent.
  const int baseline = atlas_.lineMetrics(FontFace::kRegular, 40).ascent;
  EXPECT_EQ(capital.top + capital.height, baseline) << "'H' stands on the baseline";
  EXPECT_EQ(small.top + small.height, baseline);
  EXPECT_GT(small.top, capital.top) << "'x' is shorter than 'H'";
  EXPECT_GT(descender.top + descender.height, baseline) << "'p' hangs below it";
  EXPECT_EQ(space.width, 0) << "a space has no pixels";
  EXPECT_GT(space.advance, 0) << "but moves the pen";
  // Folds x and y into one pixel index, so the two differ if either coordinate does.
  EXPECT_NE(capital.x + capital.y * atlas_.size(), small.x + small.y * atlas_.size())
      << "glyphs have their own places in the atlas";
}

// The coverage of `glyph`'s bitmap, row by row.
std::vector<std::uint8_t> bitmapOf(const GlyphAtlas& atlas, const render::Glyph& glyph) {
  std::vector<std::uint8_t> bitmap;
  for (int y = 0; y < glyph.height; ++y) {
    // Rows are stored one after another: in an atlas 512 wide, a glyph at (3, 2) starts at 2 * 512
    // + 3 = 1027. The step is the current side, so after growth the same x and y lead to another
    // offset.
    const auto row = static_cast<std::size_t>(glyph.y + y) * static_cast<std::size_t>(atlas.size());
    const auto* from = atlas.pixels().data() + row + static_cast<std::size_t>(glyph.x);
    bitmap.insert(bitmap.end(), from, from + glyph.width);
  }
  return bitmap;
}

TEST_F(GlyphAtlasTest, AFullAtlasGrowsKeepingItsGlyphsThenStartsAgainWhenFullAtItsLargest) {
  EXPECT_EQ(atlas_.size(), GlyphAtlas::kInitialSize) << "it starts small";
  const render::Glyph* first = atlas_.glyph(FontFace::kBold, 120, U'W');
  ASSERT_NE(first, nullptr);
  // A copy taken before the growth, to compare with what `first` points to after it.
  const render::Glyph placed = *first;
  const std::vector<std::uint8_t> bitmap = bitmapOf(atlas_, placed);

  // Large glyphs of many sizes fill the small atlas soon.
  int size = 100;
  // Each round uses a new size, since glyphs of a size already drawn would be reused and take no
  // room. The limit of 400 ends the loop if the atlas does not grow, and the assertion below then
  // fails.
  while (atlas_.size() == GlyphAtlas::kInitialSize && size < 400) {
    layOut(atlas_, "ABCDEFGHIJ", size++, FontFace::kBold);
  }
  ASSERT_EQ(atlas_.size(), 2 * GlyphAtlas::kInitialSize) << "it doubled its side";
  EXPECT_EQ(atlas_.pixels().size(), static_cast<std::size_t>(atlas_.size() * atlas_.size()));
  EXPECT_EQ(atlas_.resetCount(), 0U) << "growing keeps every glyph";
  EXPECT_EQ(first->x, placed.x) << "where it was, and the pointer still good";
  EXPECT_EQ(first->y, placed.y);
  EXPECT_EQ(bitmapOf(atlas_, *first), bitmap) << "with its pixels";
  EXPECT_EQ(atlas_.dirtyFirstRow(), 0) << "the whole grown atlas is to upload";
  // The last dirty row is one past the end: rows 0 to size - 1 are marked.
  EXPECT_EQ(atlas_.dirtyLastRow(), atlas_.size());

  // `size` carries on from the loop above, so these glyphs are new as well. `first` is not read
  // again from here on, as the clearing drops the glyphs held so far.
  while (atlas_.resetCount() == 0 && size < 2000) {
    layOut(atlas_, "ABCDEFGHIJ", size++, FontFace::kBold);
  }
  EXPECT_EQ(atlas_.size(), GlyphAtlas::kMaxSize) << "full at its largest";
  EXPECT_EQ(atlas_.resetCount(), 1U) << "it was cleared to make room";
}

TEST(Utf8, CodePointsAreDecodedAndBadBytesReplaced) {
  const struct {
    std::string_view text;
    std::u32string_view codes;
  } cases[] = {
      {"Az", U"Az"},
      {"\xC3\xBC\xC4\x9F", U"\u00FC\u011F"},  // ü ğ: two bytes each
      {"\xE2\x82\xAC", U"\u20AC"},            // €: three bytes
      {"\xF0\x9F\x9A\x97", U"\U0001F697"},    // an emoji: four bytes
      {"\xFFz", U"\uFFFDz"},                  // not a lead byte
      {"\xC3", U"\uFFFD"},                    // cut short at the end
      {"\xC3z", U"\uFFFDz"},                  // a lead byte without its follower
  };
  for (const auto& c : cases) {
    std::u32string decoded;
    // The loop ends only because bad input moves `at` on too. A stray or cut-short byte gives one
    // U+FFFD and uses up just itself, so a 'z' after it is still decoded.
    for (std::size_t at = 0; at < c.text.size();) {
      decoded.push_back(render::nextCodePoint(c.text, at));
    }
    EXPECT_EQ(decoded, c.codes) << "for " << c.text.size() << " bytes";
  }
}

}  // namespace
