/*
 * Feeds a stream straight from a file descriptor: the constructor opens it and checks what it is,
 * and underflow() refills one buffer whenever the reader runs out.
 */
#include "app/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {

ScriptFile::ScriptFile(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  struct stat info {};
  // open() accepts a folder for reading, so the file's type has to be asked for separately.
  if (::fstat(fd_, &info) != 0) {
    error_ = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error_ = "it is a folder";
  }
  if (!error_.empty()) {
    ::close(fd_);
    fd_ = -1;
  }
}

ScriptFile::~ScriptFile() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

ScriptFile::int_type ScriptFile::underflow() {
  if (fd_ < 0) {
    return traits_type::eof();
  }
  ssize_t got = 0;
  // A signal may interrupt a blocked read before any byte arrives; that is no error, so it is
  // tried again.
  do {
    got = ::read(fd_, chunk_.data(), chunk_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    throw std::system_error(errno, std::generic_category(), "reading the script");
  }
  if (got == 0) {
    return traits_type::eof();
  }
  setg(chunk_.data(), chunk_.data(), chunk_.data() + got);
  return traits_type::to_int_type(chunk_[0]);
}

}  // namespace app
