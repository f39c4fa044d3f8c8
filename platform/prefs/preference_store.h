#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The persistent key-value store of typed values (32-bit integer, 32-bit float, string).
// Reads are served from memory and see every write at once. Writes are collected and
// committed to an SQLite file as one transaction by commitFrame() (the engine calls it at
// the end of every frame), so the writes of one frame land together or not at all.
//
// Faults never cost more than the moments they last:
// - a file SQLite finds damaged is moved aside (never deleted), one line is logged saying where
//   it went, and the store starts empty;
// - any other failure to open or read leaves the file where it is: the session plays from what
//   could be read, says so once, and the next start reads the file again;
// - a failed commit keeps its writes; later frames' writes join them and the whole lot is tried
//   again with a growing pause, so a results screen still lands all at once;
// - a file held by another process, something other than a regular file, or a store of a newer
//   format is refused (refusal()) and left untouched.
class PreferenceStore {
 public:
  enum class Type { kInt, kFloat, kString };
  using LogSink = std::function<void(std::string_view line)>;

  // Why the store will not use its file at all. The store then keeps values in memory only.
  struct Refusal {
    enum class Reason { kInUse, kNotAFile, kNewerFormat };
    Reason reason;
    std::filesystem::path file;
    std::string message;  // One line naming the file and what is wrong.
  };

  // An in-memory store with no file (tests, or when no location can be used).
  PreferenceStore();
  // Opens or creates the store at `file`, creating parent directories as needed.
  explicit PreferenceStore(const std::filesystem::path& file, LogSink log = {});
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // $XDG_DATA_HOME/<game>/prefs.sqlite, else ~/.local/share/<game>/prefs.sqlite; empty when
  // no home directory is known either.
  static std::filesystem::path defaultPath(std::string_view game);

  // Typed reads: a missing key, or a key written with another type, reads `fallback`.
  [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const;
  [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0F) const;
  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = {}) const;
  [[nodiscard]] bool hasKey(std::string_view key) const;
  // The type a key was written with, or nothing when the key is missing.
  [[nodiscard]] std::optional<Type> typeOf(std::string_view key) const;
  // Every key held, sorted.
  [[nodiscard]] std::vector<std::string> keys() const;

  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // Commits the pending writes in one transaction (end of frame); while commits fail, only
  // every so many frames (1, 2, 4 ... up to 128) try again.
  void commitFrame();
  // Commits the pending writes (trying at once even while commits fail) and syncs the file.
  void save();

  // The file the store writes to (also while a commit is being retried), or empty for a
  // memory-only store.
  [[nodiscard]] const std::filesystem::path& file() const;
  // True while writes reach the file: it is open and the last commit succeeded.
  [[nodiscard]] bool persistent() const;
  // True while the game's values are not reaching the file the store was given: a commit or
  // the opening failed and is being retried, or the file could not be read this session.
  [[nodiscard]] bool savingFails() const;
  // How many commits have reached the file so far (a browser copies the file to its lasting
  // storage after each).
  [[nodiscard]] std::uint64_t writeCount() const;
  // Set when the file was refused.
  [[nodiscard]] const std::optional<Refusal>& refusal() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
