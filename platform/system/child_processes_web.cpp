#include <emscripten.h>

#include <cerrno>

#include "platform/system/address_opener.h"

namespace platform {

// A page starts no programs: the opener's argv ({"xdg-open", address}) opens its address in a
// new browser tab instead, and nothing is left to collect.
ChildProcesses::~ChildProcesses() = default;

pid_t ChildProcesses::spawn(const std::vector<std::string>& argv) {
  if (argv.size() < 2) {
    errno = EINVAL;
    return -1;
  }
  const int opened = EM_ASM_INT(
      {
        const tab = window.open(UTF8ToString($0), "_blank", "noopener");
        return tab ? 1 : 0;
      },
      argv.back().c_str());
  if (opened == 0) {
    errno = EPERM;  // the browser's pop-up blocker said no
    return -1;
  }
  return 1;
}

void ChildProcesses::reap() {}

}  // namespace platform
