#include "render/png_file.h"

namespace render {

// A page keeps no screenshot files: the browser takes its own pictures of the canvas.
bool writePng(const std::filesystem::path& file, const RgbaImage& /*image*/, std::string& error) {
  error = "cannot save " + file.string() + ": the browser build writes no PNG files";
  return false;
}

std::optional<RgbaImage> readPng(const std::filesystem::path& /*file*/) { return std::nullopt; }

}  // namespace render
