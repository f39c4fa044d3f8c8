#pragma once

#include <compare>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

// An advisory lock beside a store file (<file>.lock) that tells one process from another: the
// first process to take it keeps it until it lets go or ends (the system drops it then, so a
// killed process never blocks the next). Stores of one process share the lock of a file.
class StoreLock {
 public:
  enum class Result { kTaken, kHeldElsewhere, kUnavailable };

  StoreLock() = default;
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Takes the lock of `store` without waiting; `error` says why when it is unavailable.
  Result acquire(const std::filesystem::path& store, std::string& error);
  [[nodiscard]] bool held() const { return key_.has_value(); }

 private:
  struct Key {
    unsigned long device;
    unsigned long inode;
    friend bool operator<(const Key& a, const Key& b) {
      return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    }
  };
  struct Holding {
    int fd;
    int users;
  };
  // The locks this process holds, by the lock file's identity. A second store on the same file
  // in the same process is the same copy of the game, so it shares the lock rather than meeting
  // it. Guarded by a mutex of its own.
  static std::map<Key, Holding>& holdings();

  std::optional<Key> key_;
};

}  // namespace platform
