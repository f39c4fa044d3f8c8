#include "platform/log.h"

#include "platform/compat/algorithm.h"

namespace platform {

void Log::write(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  std::string entry(line);
  std::ranges::replace_if(
      entry, [](char c) { return c == '\n' || c == '\r'; }, ' ');
  if (echo_ != nullptr) {
    // One write of the line and its newline, so nothing else printed meanwhile splits them.
    entry.push_back('\n');
    std::fwrite(entry.data(), 1, entry.size(), echo_);
    entry.pop_back();
  }
  if (lines_.size() == kKeptLines) {
    lines_.pop_front();
  }
  lines_.push_back(std::move(entry));
}

}  // namespace platform
