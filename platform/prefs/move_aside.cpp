#include "platform/prefs/move_aside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/prefs/rename_no_replace.h"

namespace platform {
namespace {

// The main file and SQLite's side files, which only make sense next to it.
constexpr std::array<const char*, 4> kSuffixes = {"", "-wal", "-shm", "-journal"};

std::string describe(int error) { return std::generic_category().message(error); }

// 0 when nothing is at `path`, EEXIST when something is, else the error that hides the answer.
int probe(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) {
    return EEXIST;
  }
  return errno == ENOENT ? 0 : errno;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

bool noHardLinks(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == EXDEV;
}

// The first <base>[-N] under which none of the files would replace another.
std::string freeName(const std::string& base, MoveAsideResult& result) {
  for (int n = 1;; ++n) {
    std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    int taken = 0;
    for (const char* suffix : kSuffixes) {
      if (taken == 0) {
        taken = probe(name + suffix);
      }
    }
    if (taken == 0) {
      return name;
    }
    if (taken != EEXIST) {
      result.error = "cannot check " + name + ": " + describe(taken);
      return name;
    }
  }
}

}  // namespace

MoveAsideResult moveAside(const std::filesystem::path& file, const MoveStepHook& beforeStep) {
  const auto step = [&](const std::string& name) {
    if (beforeStep) {
      beforeStep(name);
    }
  };
  const std::string from = file.string();
  std::vector<std::string> present;  // main file first, then the side files there are
  for (const char* suffix : kSuffixes) {
    if (probe(from + suffix) == EEXIST) {
      present.emplace_back(suffix);
    }
  }
  MoveAsideResult result;
  result.aside = freeName(from + ".corrupt-" + timestamp(), result);
  if (!result.error.empty()) {
    return result;
  }

  bool linked = true;
  for (const std::string& suffix : present) {
    step("link" + (suffix.empty() ? "" : " " + suffix));
    if (::link((from + suffix).c_str(), (result.aside + suffix).c_str()) == 0) {
      continue;
    }
    const int error = errno;
    if (!noHardLinks(error) || &suffix != &present.front()) {
      result.error = "cannot link " + result.aside + suffix + ": " + describe(error);
      return result;
    }
    linked = false;
    break;
  }
  // The copy is whole: the original's names go, its side files before it, so a stop halfway
  // leaves at worst the main file, which the next start finds damaged and moves again.
  for (std::size_t i = present.size(); i-- > 0;) {
    const std::string& suffix = present[i];
    const std::string detail = suffix.empty() ? "" : " " + suffix;
    step((linked ? "unlink" : "rename") + detail);
    const int error = linked ? (::unlink((from + suffix).c_str()) == 0 ? 0 : errno)
                             : renameNoReplace(from + suffix, result.aside + suffix);
    if (error != 0) {
      result.error = "cannot move " + from;
      result.error += suffix + ": " + describe(error);
      return result;
    }
  }
  return result;
}

}  // namespace platform
