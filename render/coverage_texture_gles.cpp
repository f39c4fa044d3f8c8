/*
 * Uploads coverage as a single red channel, one byte a texel. The swizzle belongs to the texture
 * object, so defineCoverageTexture sets it once and updateCoverageRows, which must come after it,
 * only replaces texels.
 */
#include <GLES3/gl3.h>

#include "render/coverage_texture.h"

namespace render {

void defineCoverageTexture(int size, const std::uint8_t* coverage) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

void updateCoverageRows(int size, int first, int rows, const std::uint8_t* coverage) {
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, size, rows, GL_RED, GL_UNSIGNED_BYTE, coverage);
}

}  // namespace render
