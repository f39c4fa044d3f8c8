#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The persistent key-value store of typed values (32-bit integer, 32-bit float, string).
// Reads are served from memory and see every write at once. Writes are collected and
// committed to an SQLite file as one transaction by commitFrame() (the engine calls it at
// the end of every frame), so the writes of one frame land together or not at all.
// A file that cannot be opened or is not a valid store is moved aside (never deleted),
// one line is logged saying where it went, and the store starts empty.
class PreferenceStore {
 public:
  enum class Type { kInt, kFloat, kString };
  using LogSink = std::function<void(std::string_view line)>;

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

  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // Commits the pending writes in one transaction (end of frame).
  void commitFrame();
  // Commits the pending writes and syncs the file to storage now.
  void save();

  // The file in use, or empty for a memory-only store.
  [[nodiscard]] const std::filesystem::path& file() const;
  // True while writes reach a file (false for memory-only or after a fallback).
  [[nodiscard]] bool persistent() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
