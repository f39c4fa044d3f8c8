#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct MoveAsideResult {
  std::string aside;  // Where the file went.
  std::string error;  // Empty when the file and its side files all moved.
};

// Called with the name of each step ("link -wal", "unlink", ...) before the step changes a file.
using MoveStepHook = std::function<void(std::string_view step)>;

// Moves a damaged store `file` and its SQLite side files to <file>.corrupt-<local time>[-N],
// never replacing an earlier moved-aside file. The copy is made whole before the original is
// touched (hard links, then the originals' names go, side files first), so a process stopped at
// any step leaves either the original or a complete copy. Where the filesystem has no hard links
// the files are renamed instead, side files first.
MoveAsideResult moveAside(const std::filesystem::path& file, const MoveStepHook& beforeStep = {});

}  // namespace platform
