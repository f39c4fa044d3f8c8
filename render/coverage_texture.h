#pragma once

#include <cstdint>

namespace render {

// The glyph atlas's texture: one byte of coverage a texel that the UI shader samples as
// (1, 1, 1, coverage). OpenGL ES 3.0 stores one channel and swizzles it; WebGL 2 has no swizzle,
// so the browser's version stores luminance and alpha. Both act on the bound 2D texture.

// (Re)defines the bound texture as `size` x `size` texels from `coverage` (rows of `size`).
void defineCoverageTexture(int size, const std::uint8_t* coverage);
// Replaces rows [first, first + rows) of the bound texture; `coverage` points at row `first`.
void updateCoverageRows(int size, int first, int rows, const std::uint8_t* coverage);

}  // namespace render
