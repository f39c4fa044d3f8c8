#include "render/font_files.h"

namespace render {

// The page packs DejaVu Sans and its bold into the virtual file system under /fonts.
FontFiles findDejaVuSans() { return {"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"}; }

}  // namespace render
