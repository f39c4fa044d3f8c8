/*
 * Tries an exclusive rename first and falls back to a plain one on EINVAL.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/prefs/rename_no_replace.h"

namespace platform {

int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  // A taken name (EEXIST) must stop here, since plain rename would replace that file.
  if (errno != EINVAL) {
    return errno;
  }
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace platform
