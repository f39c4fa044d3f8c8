/*
 * Takes a non-blocking flock on a file beside the store and counts its users within the process.
 * acquire identifies the opened file by device and inode, then joins a holding already in the
 * shared map or locks the descriptor and records it; the destructor gives one user back. The map
 * is read and changed under holdingsMutex.
 */
#include "platform/prefs/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

std::mutex& holdingsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string describe(int error) { return std::generic_category().message(error); }

}  // namespace

std::map<StoreLock::Key, StoreLock::Holding>& StoreLock::holdings() {
  static std::map<Key, Holding> held;
  return held;
}

StoreLock::Result StoreLock::acquire(const std::filesystem::path& store, std::string& error) {
  // One object counts as one user however often it asks, matching the single decrement in the
  // destructor.
  if (key_) {
    return Result::kTaken;
  }
  const std::string path = store.string() + ".lock";
  // Non-blocking, so a pipe put in the lock file's place cannot stall the start.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  // flock needs no write access, so an existing file that may only be read still serves.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) {
    error = "cannot open " + path + ": " + describe(errno);
    return Result::kUnavailable;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = path + " is not a regular file";
    ::close(fd);
    return Result::kUnavailable;
  }
  const Key key{static_cast<unsigned long>(info.st_dev), static_cast<unsigned long>(info.st_ino)};
  const std::lock_guard guard(holdingsMutex());
  auto& held = holdings();
  // flock treats separately opened descriptors as rivals even within one process, so without this
  // lookup a second store here would get kHeldElsewhere.
  if (const auto it = held.find(key); it != held.end()) {
    ::close(fd);
    ++it->second.users;
    key_ = key;
    return Result::kTaken;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      return Result::kHeldElsewhere;
    }
    error = "cannot lock " + path + ": " + describe(why);
    return Result::kUnavailable;
  }
  held.emplace(key, Holding{fd, 1});
  key_ = key;
  return Result::kTaken;
}

StoreLock::~StoreLock() {
  if (!key_) {
    return;
  }
  const std::lock_guard guard(holdingsMutex());
  auto& held = holdings();
  // key_ is set only once its entry has been counted, so the search finds it.
  const auto it = held.find(*key_);
  if (--it->second.users == 0) {
    ::close(it->second.fd);  // closing the last descriptor lets go of the lock
    held.erase(it);
  }
}

}  // namespace platform
