#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/preference_store.h"

// What the store's tests share: a scratch store, a second connection to its file, and a child
// process killed at a chosen moment.
namespace platform {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

inline std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second connection to the file, which sees only what the store has committed.
class RawDb {
 public:
  // `vfs` names the SQLite file system to go through (nullptr: the default).
  explicit RawDb(const fs::path& file, const char* vfs = nullptr) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
  }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  // The first column of the first row of `sql`, with `arg` bound to ?1 when given.
  std::optional<std::string> text(const char* sql, std::string_view arg = {}) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      return std::nullopt;
    }
    if (!arg.empty()) {
      sqlite3_bind_text(stmt, 1, arg.data(), static_cast<int>(arg.size()), SQLITE_STATIC);
    }
    std::optional<std::string> result;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return result;
  }
  bool hasKey(std::string_view key) {
    return text("SELECT 1 FROM prefs WHERE key = ?1", key).has_value();
  }

 private:
  sqlite3* db_ = nullptr;
};

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "prefs-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    path_ = root_ / "game" / "prefs.sqlite";
  }
  void TearDown() override { fs::remove_all(root_); }

  std::unique_ptr<PreferenceStore> open() {
    return std::make_unique<PreferenceStore>(
        path_, [this](std::string_view line) { log_.emplace_back(line); });
  }

  // The files that bad stores were moved to, oldest first (the names sort by age).
  [[nodiscard]] std::vector<fs::path> movedAside() const {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(path_.parent_path())) {
      const std::string name = item.path().filename().string();
      const bool side =
          name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.starts_with("prefs.sqlite.corrupt-") && !side) {
        found.push_back(item.path());
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // Matches a log line that names `file`, quoted as the store quotes paths.
  static auto names(const fs::path& file) { return HasSubstr("\"" + file.string() + "\""); }

  fs::path root_;
  fs::path path_;
  std::vector<std::string> log_;
};

// Runs `body` in a forked child and SIGKILLs the child once it calls the `ready` it is given,
// after `meanwhile` has run here. Returns false if the child ended any other way.
inline void nothing() {}
template <typename Body, typename Meanwhile = void (*)()>
bool killWhenReady(Body body, Meanwhile meanwhile = nothing) {
  int fds[2];
  if (::pipe(fds) != 0) {
    return false;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const auto ready = [fd = fds[1]] {
      const char byte = 1;
      if (::write(fd, &byte, 1) != 1) {
        ::_exit(2);
      }
    };
    body(ready);
    ::_exit(3);
  }
  ::close(fds[1]);
  char byte = 0;
  const bool reported = pid > 0 && ::read(fds[0], &byte, 1) == 1;
  ::close(fds[0]);
  if (pid <= 0) {
    return false;
  }
  if (reported) {
    meanwhile();
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return reported && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

inline void blockForever() {
  for (;;) {
    ::pause();
  }
}

}  // namespace platform
