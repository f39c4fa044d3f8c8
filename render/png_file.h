#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace render {

// An image of 8-bit red, green, blue and alpha pixels, rows from the top.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Writes `image` as a PNG file (creating missing folders); on failure returns false and sets
// `error`.
bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error);
// Reads a PNG file into RGBA; nothing when it is not a readable PNG.
std::optional<RgbaImage> readPng(const std::filesystem::path& file);

}  // namespace render
