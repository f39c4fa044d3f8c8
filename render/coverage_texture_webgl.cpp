/*
 * Widens coverage to two bytes a texel on the CPU before handing it to GL, both when defining the
 * texture and when replacing rows.
 */
#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include "render/coverage_texture.h"

namespace render {
namespace {

// Luminance 255 and the coverage as alpha: sampled as (1, 1, 1, coverage) with no swizzle.
const std::uint8_t* luminanceAlpha(std::size_t texels, const std::uint8_t* coverage) {
  // Kept between calls to reuse its memory, so the returned pointer holds only until the next
  // call. That suffices because GL copies the pixels before the upload call returns.
  static std::vector<std::uint8_t> pairs;
  pairs.resize(texels * 2);
  for (std::size_t i = 0; i < texels; ++i) {
    pairs[i * 2] = 255;
    pairs[i * 2 + 1] = coverage[i];
  }
  return pairs.data();
}

}  // namespace

void defineCoverageTexture(int size, const std::uint8_t* coverage) {
  const auto texels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, size, size, 0, GL_LUMINANCE_ALPHA,
               GL_UNSIGNED_BYTE, luminanceAlpha(texels, coverage));
}

void updateCoverageRows(int size, int first, int rows, const std::uint8_t* coverage) {
  const auto texels = static_cast<std::size_t>(size) * static_cast<std::size_t>(rows);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, size, rows, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                  luminanceAlpha(texels, coverage));
}

}  // namespace render
