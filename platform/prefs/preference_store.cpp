#include "platform/prefs/preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "values are stored as 32-bit");

// Codes of the `type` column. They are part of the file format: never renumber them.
enum class ValueType : int { kInt = 1, kFloat = 2, kString = 3 };

using Value = std::variant<int, float, std::string>;

struct Entry {
  Value value;
  bool pending = false;  // Written since the last commit.
};

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using Values = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStmt {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// An open store file and the statements every frame reuses.
struct Connection {
  DbPtr db;  // First, so the statements are finalized before it closes.
  StmtPtr begin;
  StmtPtr upsert;
  StmtPtr commit;
  StmtPtr rollback;
  StmtPtr checkpoint;
};

// Why a file could not be used, and whether moving it aside could help.
struct OpenFailure {
  bool fileAtFault;
  std::string problem;  // Reads after the file name: "<file> could not be read (...)".
};

// A locked, full or out-of-memory moment says nothing about the file, which may well be fine
// the next time the game starts; those leave the file where it is.
bool isTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

OpenFailure sqliteFailure(sqlite3* db, int rc) {
  return {!isTransient(rc), "could not be read (" + std::string(sqlite3_errmsg(db)) + ")"};
}

OpenFailure notAStore(const std::string& detail) {
  return {true, "is not a preference file (" + detail + ")"};
}

std::string describe(int error) { return std::generic_category().message(error); }

std::optional<StmtPtr> prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  return StmtPtr(stmt);
}

// Runs a statement that returns no rows and readies it for its next use.
int run(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(stmt, column));
}

// Reads the whole file once, so damage anywhere is found now rather than halfway through a run.
std::optional<OpenFailure> checkIntegrity(sqlite3* db) {
  auto stmt = prepare(db, "PRAGMA quick_check(1)");
  if (!stmt) return sqliteFailure(db, sqlite3_errcode(db));
  const int rc = sqlite3_step(stmt->get());
  if (rc != SQLITE_ROW) return sqliteFailure(db, rc);
  const std::string verdict = columnText(stmt->get(), 0);
  if (verdict != "ok") return OpenFailure{true, "is damaged (" + verdict + ")"};
  return std::nullopt;
}

// A fresh file has no tables; ours has exactly prefs(key TEXT PRIMARY KEY, type, value).
std::optional<OpenFailure> checkSchema(sqlite3* db, bool& fresh) {
  auto tables = prepare(db,
                        "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                        "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
  if (!tables) return sqliteFailure(db, sqlite3_errcode(db));
  std::string names;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(tables->get())) == SQLITE_ROW) {
    names += (names.empty() ? "" : ", ") + columnText(tables->get(), 0);
  }
  if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
  fresh = names.empty();
  if (fresh) return std::nullopt;
  if (names != "prefs") return notAStore("its tables are " + names);

  auto columns = prepare(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
  if (!columns) return sqliteFailure(db, sqlite3_errcode(db));
  std::string layout;
  while ((rc = sqlite3_step(columns->get())) == SQLITE_ROW) {
    layout += (layout.empty() ? "" : ", ") + columnText(columns->get(), 0);
    if (sqlite3_column_int(columns->get(), 1) != 0) layout += " primary key";
  }
  if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
  if (layout != "key primary key, type, value") return notAStore("prefs has columns " + layout);
  return std::nullopt;
}

// Floats are kept as their bit pattern: a REAL column turns NaN into NULL and may drop the sign
// of -0, while the bits come back exactly.
std::optional<Value> decode(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
  if (sqlite3_column_type(stmt, typeColumn) != SQLITE_INTEGER) return std::nullopt;
  const int storage = sqlite3_column_type(stmt, valueColumn);
  const std::int64_t number = sqlite3_column_int64(stmt, valueColumn);
  switch (static_cast<ValueType>(sqlite3_column_int64(stmt, typeColumn))) {
    case ValueType::kInt:
      if (storage != SQLITE_INTEGER || number < std::numeric_limits<int>::min() ||
          number > std::numeric_limits<int>::max()) {
        return std::nullopt;
      }
      return Value(static_cast<int>(number));
    case ValueType::kFloat:
      if (storage != SQLITE_INTEGER || number < 0 ||
          number > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
      }
      return Value(std::bit_cast<float>(static_cast<std::uint32_t>(number)));
    case ValueType::kString:
      if (storage != SQLITE_TEXT) return std::nullopt;
      return Value(columnText(stmt, valueColumn));
  }
  return std::nullopt;
}

std::optional<OpenFailure> load(sqlite3* db, Values& values) {
  auto rows = prepare(db, "SELECT key, type, value FROM prefs");
  if (!rows) return sqliteFailure(db, sqlite3_errcode(db));
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(rows->get())) == SQLITE_ROW) {
    if (sqlite3_column_type(rows->get(), 0) != SQLITE_TEXT) return notAStore("a key is not text");
    std::string key = columnText(rows->get(), 0);
    auto value = decode(rows->get(), 1, 2);
    if (!value) return notAStore("unreadable value for key \"" + key + "\"");
    values.emplace(std::move(key), Entry{std::move(*value)});
  }
  if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
  return std::nullopt;
}

// WAL with synchronous=NORMAL: a commit is a single append to the WAL handed to the kernel before
// commitFrame() returns, so it survives the process being killed, and a commit cut short is
// ignored on the next open, leaving the previous frame. NORMAL skips the fsync per commit (a
// frame's commit must stay cheap); only power loss can undo the last commits, never corrupt the
// file. save() checkpoints, which fsyncs, when the values must reach the disk now.
std::optional<OpenFailure> configure(sqlite3* db, bool fresh) {
  const char* setup = fresh ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value)"
                            : "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;";
  const int rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc);
  return std::nullopt;
}

std::optional<OpenFailure> prepareStatements(Connection& conn) {
  sqlite3* db = conn.db.get();
  auto begin = prepare(db, "BEGIN IMMEDIATE");
  auto upsert = prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
  auto commit = prepare(db, "COMMIT");
  auto rollback = prepare(db, "ROLLBACK");
  auto checkpoint = prepare(db, "PRAGMA wal_checkpoint(TRUNCATE)");
  if (!begin || !upsert || !commit || !rollback || !checkpoint) {
    return sqliteFailure(db, sqlite3_errcode(db));
  }
  conn.begin = std::move(*begin);
  conn.upsert = std::move(*upsert);
  conn.commit = std::move(*commit);
  conn.rollback = std::move(*rollback);
  conn.checkpoint = std::move(*checkpoint);
  return std::nullopt;
}

// Looks at the first bytes before SQLite does: given a file that is not a database, SQLite would
// still "recover" a -journal beside it, rewriting a file that must be moved aside untouched.
std::optional<OpenFailure> checkHeader(const fs::path& file) {
  static constexpr std::string_view kMagic("SQLite format 3\0", 16);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    return OpenFailure{true, "could not be opened (" + describe(errno) + ")"};
  }
  std::array<char, kMagic.size()> header{};
  const ssize_t got = ::read(fd, header.data(), header.size());
  const int readError = errno;
  ::close(fd);
  if (got < 0) return OpenFailure{true, "could not be read (" + describe(readError) + ")"};
  if (got == 0 || std::string_view(header.data(), got) == kMagic) return std::nullopt;
  return OpenFailure{true, "is not a database (it lacks the SQLite header)"};
}

// Opens `file` as a store, filling `conn` and `values` only on success.
std::optional<OpenFailure> connect(const fs::path& file, Connection& conn, Values& values) {
  if (auto failure = checkHeader(file)) return failure;
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) return sqliteFailure(db.get(), rc);
  // Waits out another copy of the game that is committing at the same moment.
  sqlite3_busy_timeout(db.get(), 1000);
  // Until the file is known to be ours, closing it must not checkpoint a WAL into it: a file
  // that gets moved aside keeps the bytes it had.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  bool fresh = false;
  Values loaded;
  if (auto failure = checkIntegrity(db.get())) return failure;
  if (auto failure = checkSchema(db.get(), fresh)) return failure;
  if (!fresh) {
    if (auto failure = load(db.get(), loaded)) return failure;
  }
  if (auto failure = configure(db.get(), fresh)) return failure;
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  Connection opened;
  opened.db = std::move(db);
  if (auto failure = prepareStatements(opened)) return failure;
  conn = std::move(opened);
  values = std::move(loaded);
  return std::nullopt;
}

// SQLite's side files, which only make sense next to their main file.
constexpr std::array<const char*, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

// 0 when nothing is at `path`, EEXIST when something is, else the error that hides the answer.
int probe(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return EEXIST;
  return errno == ENOENT ? 0 : errno;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

// Never replaces an existing file. Where the filesystem cannot promise that, the caller's check
// that the name is free stands in for it.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

struct MoveResult {
  std::string aside;  // Where the file went.
  std::string error;  // Empty when the file and its side files all moved.
};

// Moves `file` to <file>.corrupt-<local time>[-N], choosing N so that neither it nor any of its
// side files would replace an earlier moved-aside file, and moves the side files along with it.
MoveResult moveAside(const fs::path& file) {
  const std::string from = file.string();
  const std::string base = from + ".corrupt-" + timestamp();
  MoveResult result;
  for (int n = 1; result.aside.empty(); ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    int taken = probe(name);
    for (const char* suffix : kSideSuffixes) {
      if (taken == 0) taken = probe(name + suffix);
    }
    if (taken != 0 && taken != EEXIST) {
      return {name, "cannot check " + name + ": " + describe(taken)};
    }
    if (taken == 0) result.aside = name;
  }
  if (const int error = renameNoReplace(from, result.aside); error != 0) {
    result.error = describe(error);
    return result;
  }
  for (const char* suffix : kSideSuffixes) {
    if (probe(from + suffix) != EEXIST) continue;
    if (const int error = renameNoReplace(from + suffix, result.aside + suffix); error != 0) {
      result.error =
          "moved the file but not its " + std::string(suffix) + " file: " + describe(error);
      return result;
    }
  }
  return result;
}

std::string inQuotes(const fs::path& path) { return "\"" + path.string() + "\""; }

fs::path homeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return {};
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
  void set(std::string_view key, Value value);
  void commitFrame();
  std::string writePending();  // Empty on success, else what went wrong.
  void save();
  void goMemoryOnly(const std::string& why);

  template <typename T>
  const T* find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second.value);
  }

  LogSink log;
  fs::path file;
  Values values;
  std::vector<Values::value_type*> pending;  // Entries to write at the end of the frame.
  std::optional<Connection> conn;            // Empty while memory-only.
};

void PreferenceStore::Impl::open(const fs::path& path) {
  const std::string memoryOnly = "; keeping preferences in memory only";
  if (path.empty()) {
    say("prefs: no location for the preference file" + memoryOnly);
    return;
  }
  std::error_code error;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  if (error) {
    say("prefs: cannot create " + inQuotes(path.parent_path()) + " (" + error.message() + ")" +
        memoryOnly);
    return;
  }

  Connection opened;
  const auto failure = connect(path, opened, values);
  if (!failure) {
    conn = std::move(opened);
    file = path;
    return;
  }
  const std::string what = "prefs: " + inQuotes(path) + " " + failure->problem;
  if (!failure->fileAtFault || probe(path.string()) != EEXIST) {
    say(what + memoryOnly);
    return;
  }

  const MoveResult moved = moveAside(path);
  if (!moved.error.empty()) {
    say(what + " and could not be moved to " + inQuotes(moved.aside) + " (" + moved.error + ")" +
        memoryOnly);
    return;
  }
  const std::string movedTo = what + "; moved it to " + inQuotes(moved.aside);
  if (const auto fresh = connect(path, opened, values)) {
    say(movedTo + ", but a new file there " + fresh->problem + memoryOnly);
    return;
  }
  conn = std::move(opened);
  file = path;
  say(movedTo + " and started with empty preferences");
}

void PreferenceStore::Impl::set(std::string_view key, Value value) {
  auto it = values.find(key);
  if (it == values.end()) it = values.emplace(std::string(key), Entry{}).first;
  it->second.value = std::move(value);
  if (conn && !it->second.pending) {
    it->second.pending = true;
    pending.push_back(&*it);
  }
}

// A failed commit leaves the file at the last good frame. The game carries on in memory rather
// than failing again, and logging again, every frame.
void PreferenceStore::Impl::commitFrame() {
  if (pending.empty()) return;
  if (const std::string error = writePending(); !error.empty()) {
    goMemoryOnly("could not be written (" + error + ")");
  }
  for (auto* entry : pending) entry->second.pending = false;
  pending.clear();
}

std::string PreferenceStore::Impl::writePending() {
  sqlite3* db = conn->db.get();
  sqlite3_stmt* upsert = conn->upsert.get();
  if (run(conn->begin.get()) != SQLITE_DONE) return sqlite3_errmsg(db);
  const auto abandon = [&] {
    std::string error = sqlite3_errmsg(db);
    run(conn->rollback.get());
    return error;
  };
  for (const auto* entry : pending) {
    const std::string& key = entry->first;
    const Value& value = entry->second.value;
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert, 2, static_cast<int>(ValueType::kInt));
      sqlite3_bind_int(upsert, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
      sqlite3_bind_int(upsert, 2, static_cast<int>(ValueType::kFloat));
      sqlite3_bind_int64(upsert, 3, std::bit_cast<std::uint32_t>(*real));
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_int(upsert, 2, static_cast<int>(ValueType::kString));
      sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (run(upsert) != SQLITE_DONE) return abandon();
  }
  if (run(conn->commit.get()) != SQLITE_DONE) return abandon();
  return {};
}

void PreferenceStore::Impl::save() {
  commitFrame();
  if (!conn) return;
  // A checkpoint fsyncs the WAL, copies it into the main file and fsyncs that too.
  sqlite3_stmt* checkpoint = conn->checkpoint.get();
  const bool synced =
      sqlite3_step(checkpoint) == SQLITE_ROW && sqlite3_column_int(checkpoint, 0) == 0;
  sqlite3_reset(checkpoint);
  if (!synced) {
    say("prefs: could not sync " + inQuotes(file) + " to storage (" +
        sqlite3_errmsg(conn->db.get()) + "); the values are committed and will be synced later");
  }
}

void PreferenceStore::Impl::goMemoryOnly(const std::string& why) {
  say("prefs: " + inQuotes(file) + " " + why + "; keeping preferences in memory only");
  conn.reset();
  file.clear();
}

PreferenceStore::PreferenceStore() : impl_(std::make_unique<Impl>(LogSink{})) {}

PreferenceStore::PreferenceStore(const std::filesystem::path& file, LogSink log)
    : impl_(std::make_unique<Impl>(std::move(log))) {
  impl_->open(file);
}

PreferenceStore::~PreferenceStore() { impl_->commitFrame(); }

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
  const float* value = impl_->find<float>(key);
  return value != nullptr ? *value : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  const std::string* value = impl_->find<std::string>(key);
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

void PreferenceStore::setInt(std::string_view key, int value) { impl_->set(key, value); }

void PreferenceStore::setFloat(std::string_view key, float value) { impl_->set(key, value); }

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  impl_->set(key, std::string(value));
}

void PreferenceStore::commitFrame() { impl_->commitFrame(); }

void PreferenceStore::save() { impl_->save(); }

const std::filesystem::path& PreferenceStore::file() const { return impl_->file; }

bool PreferenceStore::persistent() const { return impl_->conn.has_value(); }

}  // namespace platform
