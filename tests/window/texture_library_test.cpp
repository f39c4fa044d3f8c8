/*
 * Adds small pictures to a library and checks which ones it takes, what a lookup by name then
 * returns and how the size changes. Each test builds its own empty library, so the counts depend
 * on that test's calls alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/texture.h"

namespace {

using platform::Texture;
using platform::TextureLibrary;

Texture picture(const char* name, int width, int height, std::uint8_t value = 255) {
  return {name, width, height,
          std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), value)};
}

TEST(TextureLibrary, KeepsWellFormedPicturesByNameAndCountsTheirVersions) {
  TextureLibrary library;
  ASSERT_TRUE(library.add(picture("badge", 2, 3)));
  const TextureLibrary::Entry* badge = library.find("badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->texture.width, 2);
  EXPECT_EQ(badge->texture.height, 3);
  const std::uint64_t first = badge->revision;

  ASSERT_TRUE(library.add(picture("badge", 1, 1, 7)));
  // The entry is looked up afresh after the replacement, so the test does not rely on the earlier
  // pointer still being valid.
  badge = library.find("badge");
  EXPECT_GT(badge->revision, first) << "a replaced picture is a new version to upload";
  EXPECT_EQ(badge->texture.rgba.front(), 7);
  EXPECT_EQ(library.size(), 1U);

  EXPECT_TRUE(library.remove("badge"));
  EXPECT_EQ(library.find("badge"), nullptr);
  EXPECT_FALSE(library.remove("badge"));
}

TEST(TextureLibrary, RefusesPicturesWhosePixelsDoNotMatchTheirSize) {
  TextureLibrary library;
  Texture shortOfPixels = picture("short", 4, 4);
  shortOfPixels.rgba.pop_back();
  EXPECT_FALSE(library.add(shortOfPixels));
  EXPECT_FALSE(library.add(picture("flat", 0, 4)));
  // -2 * -2 * 4 is 16, so the byte count agrees with the size and the sign alone is left as a
  // reason to refuse it.
  EXPECT_FALSE(library.add({"negative", -2, -2, std::vector<std::uint8_t>(16)}));
  EXPECT_EQ(library.size(), 0U);
}

}  // namespace
