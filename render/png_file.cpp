/*
 * Saves and loads 8-bit RGBA images through libpng's simplified API, with tightly packed rows in
 * both directions. Each call sets up its own png_image and shares no state with others.
 */
#include "render/png_file.h"

#include <png.h>

#include <system_error>

namespace render {

bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
  // Sizes are multiplied as size_t, beyond int's range; a 2 x 3 image must hold exactly 24 bytes,
  // or libpng would read past the vector.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4U) {
    error = "the image has no pixels";
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) {
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  png_image writer{};
  writer.version = PNG_IMAGE_VERSION;
  writer.width = static_cast<png_uint_32>(image.width);
  writer.height = static_cast<png_uint_32>(image.height);
  writer.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&writer, file.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
    error = "cannot write " + file.string() + " (" + writer.message + ")";
    png_image_free(&writer);
    return false;
  }
  return true;
}

std::optional<RgbaImage> readPng(const std::filesystem::path& file) {
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&reader, file.c_str()) == 0) {
    return std::nullopt;
  }
  // Must be set before PNG_IMAGE_SIZE, which works out the byte count from it.
  reader.format = PNG_FORMAT_RGBA;
  RgbaImage image;
  image.width = static_cast<int>(reader.width);
  image.height = static_cast<int>(reader.height);
  image.pixels.resize(PNG_IMAGE_SIZE(reader));
  if (png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&reader);
    return std::nullopt;
  }
  return image;
}

}  // namespace render
