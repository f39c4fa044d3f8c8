#pragma once

#include <filesystem>

namespace render {

// The font files the UI's text uses.
struct FontFiles {
  std::filesystem::path regular;
  std::filesystem::path bold;
};

// DejaVu Sans and its bold, as fontconfig matches them on this machine; a path is empty when
// fontconfig finds no font at all for it.
FontFiles findDejaVuSans();

}  // namespace render
