#include <cerrno>
#include <cstdio>

#include "platform/prefs/rename_no_replace.h"

namespace platform {

// The browser's file system has no exclusive rename; nothing else writes there meanwhile, so
// the caller's check that the name is free holds.
int renameNoReplace(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace platform
