#include "platform/log.h"

#include <cstdio>

namespace platform {

void Log::write(std::string_view line) {
  lines_.emplace_back(line);
  if (echo_) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

}  // namespace platform
