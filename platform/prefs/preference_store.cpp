#include "platform/prefs/preference_store.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/prefs/move_aside.h"
#include "platform/prefs/store_file.h"
#include "platform/prefs/store_lock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using store_file::Connection;
using store_file::Failure;
using store_file::Fault;
using store_file::Opened;
using store_file::Reading;
using store_file::Row;
using store_file::Value;
using store_file::Values;

// Frames between tries while commits fail: 1, 2, 4 ... up to this (about 2 s at 60 frames a
// second), so a lasting fault costs one short try now and then, not one every frame.
constexpr int kLongestWait = 128;
// Tries at reading the file at the start, a short pause apart: a passing fault then costs the
// start a moment rather than the session its saving.
constexpr int kReadTries = 3;
constexpr std::chrono::milliseconds kReadPause(20);

std::string inQuotes(const fs::path& path) { return "\"" + path.string() + "\""; }

fs::path homeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return home;
  }
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return {};
}

// Reads `file`, trying again a few times while the failure says nothing about the file. Damage
// is found twice before it counts: it lasts, and a file moved aside by mistake costs the player
// every value in it.
std::optional<Failure> readPatiently(const fs::path& file, Opened& opened, Reading& reading) {
  bool damageSeen = false;
  for (int attempt = 1;; ++attempt) {
    reading = Reading{};
    auto failure = store_file::openAndRead(file, opened, reading);
    if (!failure || attempt == kReadTries) {
      return failure;
    }
    if (failure->fault == Fault::kDamaged && std::exchange(damageSeen, true)) {
      return failure;
    }
    if (failure->fault != Fault::kTransient && failure->fault != Fault::kDamaged) {
      return failure;
    }
    std::this_thread::sleep_for(kReadPause * attempt);
  }
}

}  // namespace

struct PreferenceStore::Impl {
  explicit Impl(LogSink sink) : log(std::move(sink)) {}

  // Paths and SQLite's messages may hold newlines; a log entry stays on one line.
  void say(std::string line) const {
    std::replace(line.begin(), line.end(), '\n', ' ');
    if (log) {
      log(line);
    } else {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
  }

  void open(const fs::path& path);
  void refuse(Refusal::Reason reason, const fs::path& path, const std::string& problem);
  void set(std::string_view key, Value value);
  void commitFrame();
  bool tryWrite();
  std::optional<std::string> reattach();
  void failed(const std::string& problem);
  void keepInMemory(const std::string& why);
  void save();

  template <typename T>
  const T* find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second.value);
  }

  LogSink log;
  fs::path file;  // Empty while memory-only.
  // Commits that reached the file.
  std::uint64_t writes = 0;
  Values values;
  std::vector<Row*> pending;  // Entries to write at the next commit.
  StoreLock lock;
  std::optional<Connection> conn;  // Empty until the file is ready for writes.
  // Until then, what the file held when it was read: the file is taken up later only if it
  // still holds just that, since this session's values were built on it.
  std::optional<Values> baseline;
  std::optional<Refusal> refusal;
  bool failing = false;  // The values do not reach the file.
  int backoff = 0;       // Frames between tries while failing.
  int wait = 0;          // Frames left before the next try.
};

void PreferenceStore::Impl::open(const fs::path& path) {
  const std::string memoryOnly = "; keeping preferences in memory only";
  if (path.empty()) {
    say("prefs: no location for the preference file" + memoryOnly);
    return;
  }
  std::error_code error;
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), error);
  }
  if (error) {
    say("prefs: cannot create " + inQuotes(path.parent_path()) + " (" + error.message() + ")" +
        memoryOnly);
    failing = true;
    return;
  }
  if (auto odd = store_file::checkKind(path); odd && odd->fault == Fault::kNotAFile) {
    refuse(Refusal::Reason::kNotAFile, path, odd->problem);
    return;
  }
  std::string lockProblem;
  const StoreLock::Result locked = lock.acquire(path, lockProblem);
  if (locked == StoreLock::Result::kHeldElsewhere) {
    refuse(Refusal::Reason::kInUse, path, "is in use by another process");
    return;
  }

  Opened opened;
  Reading reading;
  auto failure = readPatiently(path, opened, reading);
  if (failure && failure->fault == Fault::kDamaged) {
    const std::string what = "prefs: " + inQuotes(path) + " " + failure->problem;
    const MoveAsideResult moved = moveAside(path);
    if (!moved.error.empty()) {
      say(what + " and could not be moved to " + inQuotes(moved.aside) + " (" + moved.error + ")" +
          memoryOnly);
      failing = true;
      return;
    }
    const std::string movedTo = what + "; moved it to " + inQuotes(moved.aside);
    failure = readPatiently(path, opened, reading);
    if (failure) {
      say(movedTo + ", but a new file there " + failure->problem + memoryOnly);
      failing = true;
      return;
    }
    say(movedTo + " and started with empty preferences");
  }
  if (failure && failure->fault == Fault::kNewer) {
    refuse(Refusal::Reason::kNewerFormat, path, failure->problem);
    return;
  }
  if (failure && failure->fault == Fault::kNotAFile) {
    refuse(Refusal::Reason::kNotAFile, path, failure->problem);
    return;
  }
  values = std::move(reading.values);
  if (failure) {
    // What could not be read cannot be written over: this session stays in memory.
    keepInMemory(inQuotes(path) + " " + failure->problem +
                 "; this session plays from what could be read and is not saved; the file is "
                 "left as it is");
    return;
  }
  if (reading.skipped > 0) {
    say("prefs: " + inQuotes(path) + " has " + std::to_string(reading.skipped) +
        " rows this version cannot read (the first is \"" + reading.firstSkipped +
        "\"); they were skipped and stay in the file as they are");
  }
  file = path;
  Connection ready;
  if (locked != StoreLock::Result::kTaken) {
    failure = Failure{Fault::kTransient, "could not be locked (" + lockProblem + ")"};
  } else {
    failure = store_file::makeWritable(opened, ready);
  }
  if (failure) {
    baseline = values;
    failed(failure->problem);
    return;
  }
  conn = std::move(ready);
}

void PreferenceStore::Impl::refuse(Refusal::Reason reason, const fs::path& path,
                                   const std::string& problem) {
  refusal = Refusal{reason, path, inQuotes(path) + " " + problem};
}

void PreferenceStore::Impl::set(std::string_view key, Value value) {
  auto it = values.find(key);
  if (it == values.end()) {
    it = values.emplace(std::string(key), store_file::Entry{}).first;
  }
  it->second.value = std::move(value);
  if (!file.empty() && !it->second.pending) {
    it->second.pending = true;
    pending.push_back(&*it);
  }
}

void PreferenceStore::Impl::commitFrame() {
  if (file.empty()) {
    return;
  }
  if (failing) {
    if (--wait <= 0) {
      tryWrite();
    }
    return;
  }
  if (!pending.empty()) {
    tryWrite();
  }
}

// Writes everything pending in one transaction. A failure keeps it all pending, so the writes
// of the frames until the file takes them again still land together.
bool PreferenceStore::Impl::tryWrite() {
  std::optional<std::string> problem;
  if (!conn) {
    problem = reattach();
    if (file.empty()) {
      return false;
    }
  }
  if (!problem && !pending.empty()) {
    if (auto error = store_file::commitRows(*conn, pending)) {
      problem = "could not be written (" + *error + ")";
    }
  }
  if (problem) {
    failed(*problem);
    return false;
  }
  if (!pending.empty()) {
    ++writes;
  }
  for (Row* row : pending) {
    row->second.pending = false;
  }
  pending.clear();
  if (failing) {
    say("prefs: " + inQuotes(file) + " is saved to again");
  }
  failing = false;
  backoff = 0;
  return true;
}

std::optional<std::string> PreferenceStore::Impl::reattach() {
  std::string lockProblem;
  const StoreLock::Result locked = lock.acquire(file, lockProblem);
  if (locked == StoreLock::Result::kHeldElsewhere) {
    return "is in use by another process";
  }
  if (locked == StoreLock::Result::kUnavailable) {
    return "could not be locked (" + lockProblem + ")";
  }
  Opened opened;
  Reading reading;
  if (auto failure = store_file::openAndRead(file, opened, reading)) {
    return failure->problem;
  }
  if (!store_file::sameValues(reading.values, *baseline)) {
    keepInMemory(inQuotes(file) +
                 " was changed by another program while this session could not save; this "
                 "session is not saved");
    return std::nullopt;
  }
  Connection ready;
  if (auto failure = store_file::makeWritable(opened, ready)) {
    return failure->problem;
  }
  conn = std::move(ready);
  baseline.reset();
  return std::nullopt;
}

void PreferenceStore::Impl::failed(const std::string& problem) {
  if (!failing) {
    say("prefs: " + inQuotes(file) + " " + problem +
        "; keeping this session's changes and trying again");
  }
  failing = true;
  backoff = std::min(std::max(backoff * 2, 1), kLongestWait);
  wait = backoff;
}

void PreferenceStore::Impl::keepInMemory(const std::string& why) {
  say("prefs: " + why);
  for (Row* row : pending) {
    row->second.pending = false;
  }
  pending.clear();
  file.clear();
  conn.reset();
  failing = true;
}

void PreferenceStore::Impl::save() {
  if (file.empty()) {
    return;
  }
  if ((failing || !pending.empty()) && !tryWrite()) {
    return;
  }
  if (!conn) {
    return;
  }
  // A checkpoint fsyncs the WAL, copies it into the main file and fsyncs that too.
  if (auto error = store_file::checkpoint(*conn)) {
    say("prefs: could not sync " + inQuotes(file) + " to storage (" + *error +
        "); the values are committed and will be synced later");
  }
}

PreferenceStore::PreferenceStore() : impl_(std::make_unique<Impl>(LogSink{})) {}

PreferenceStore::PreferenceStore(const std::filesystem::path& file, LogSink log)
    : impl_(std::make_unique<Impl>(std::move(log))) {
  impl_->open(file);
}

PreferenceStore::~PreferenceStore() {
  if (!impl_->file.empty() && !impl_->pending.empty()) {
    impl_->tryWrite();
  }
}

std::filesystem::path PreferenceStore::defaultPath(std::string_view game) {
  fs::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
    base = data;
  } else if (const fs::path home = homeDirectory(); !home.empty()) {
    base = home / ".local" / "share";
  } else {
    return {};
  }
  return base / game / "prefs.sqlite";
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
  const int* value = impl_->find<int>(key);
  return value != nullptr ? *value : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  const auto* value = impl_->find<float>(key);
  return value != nullptr ? *value : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  const auto* value = impl_->find<std::string>(key);
  return value != nullptr ? *value : std::string(fallback);
}

bool PreferenceStore::hasKey(std::string_view key) const { return impl_->values.contains(key); }

std::optional<PreferenceStore::Type> PreferenceStore::typeOf(std::string_view key) const {
  const auto it = impl_->values.find(key);
  if (it == impl_->values.end()) {
    return std::nullopt;
  }
  constexpr Type kByIndex[] = {Type::kInt, Type::kFloat, Type::kString};
  return kByIndex[it->second.value.index()];
}

std::vector<std::string> PreferenceStore::keys() const {
  std::vector<std::string> keys;
  keys.reserve(impl_->values.size());
  for (const auto& [key, entry] : impl_->values) {
    keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

void PreferenceStore::setInt(std::string_view key, int value) { impl_->set(key, value); }

void PreferenceStore::setFloat(std::string_view key, float value) { impl_->set(key, value); }

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  impl_->set(key, std::string(value));
}

void PreferenceStore::commitFrame() { impl_->commitFrame(); }

void PreferenceStore::save() { impl_->save(); }

const std::filesystem::path& PreferenceStore::file() const { return impl_->file; }

bool PreferenceStore::persistent() const { return impl_->conn.has_value() && !impl_->failing; }

bool PreferenceStore::savingFails() const { return impl_->failing; }

std::uint64_t PreferenceStore::writeCount() const { return impl_->writes; }

const std::optional<PreferenceStore::Refusal>& PreferenceStore::refusal() const {
  return impl_->refusal;
}

}  // namespace platform
