#pragma once

#include <array>
#include <filesystem>
#include <streambuf>
#include <string>

namespace app {

// A script file read as a stream, one chunk at a time (a pipe or a FIFO plays as it is written).
// Its descriptor is close-on-exec, so a program the game starts never inherits it. A folder or
// a file that cannot be opened is refused; a read that fails part way throws from the buffer,
// which leaves the reading stream bad.
class ScriptFile : public std::streambuf {
 public:
  explicit ScriptFile(const std::filesystem::path& path);
  ~ScriptFile() override;
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  // "" when the file is open, else why it could not be.
  [[nodiscard]] const std::string& error() const { return error_; }

 protected:
  int_type underflow() override;

 private:
  static constexpr std::size_t kChunk = 4096;

  int fd_ = -1;
  std::string error_;
  std::array<char, kChunk> chunk_{};
};

}  // namespace app
