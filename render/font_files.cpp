/*
 * Asks fontconfig for the best match to two patterns and returns the file paths, using a
 * configuration loaded and destroyed within the one call.
 */
#include "render/font_files.h"

#include <fontconfig/fontconfig.h>

namespace render {
namespace {

std::filesystem::path match(FcConfig* config, const char* pattern) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (wanted == nullptr) {
    return {};
  }
  // Both substitutions must come before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, wanted, &result);
  std::filesystem::path path;
  FcChar8* file = nullptr;
  if (found != nullptr && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    // The string belongs to the found pattern, so it is copied into the path before that is
    // destroyed.
    path = reinterpret_cast<const char*>(file);
  }
  if (found != nullptr) {
    FcPatternDestroy(found);
  }
  FcPatternDestroy(wanted);
  return path;
}

}  // namespace

FontFiles findDejaVuSans() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) {
    return {};
  }
  FontFiles files{match(config, "DejaVu Sans:style=Book"), match(config, "DejaVu Sans:bold")};
  FcConfigDestroy(config);
  return files;
}

}  // namespace render
