#include "platform/prefs/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/compat/bit.h"

namespace platform::store_file {
namespace {

namespace fs = std::filesystem;

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "values are stored as 32-bit");

// Codes of the `type` column. They are part of the file format: never renumber them.
enum class ValueType : int { kInt = 1, kFloat = 2, kString = 3 };

// The format version kept in the file's user_version, major * 1000 + minor. A newer minor
// version only adds (columns, tables, rows of new types), so this one reads it and leaves the
// rest alone; a newer major version may mean anything, so this one does not touch it.
constexpr int kFormatMajor = 1;
constexpr int kFormatMinor = 0;
constexpr int kFormat = kFormatMajor * 1000 + kFormatMinor;

// Only SQLite's own verdict of damage moves a file aside. Everything else (locked, full,
// read-only, out of memory, an I/O error, a file that cannot be opened now) says nothing about
// the file, which may well be fine in a moment.
Failure sqliteFailure(sqlite3* db, int rc, const char* doing = "read") {
  const int primary = rc & 0xff;
  const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {damaged ? Fault::kDamaged : Fault::kTransient,
          std::string("could not be ") + doing + " (" + message + ")"};
}

Failure notAStore(const std::string& detail) {
  return {Fault::kDamaged, "is not a preference file (" + detail + ")"};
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

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISFIFO(mode)) {
    return "a named pipe";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "not a regular file";
}

std::optional<Failure> notAFile(mode_t mode) {
  return Failure{Fault::kNotAFile, std::string("is ") + kindOf(mode) +
                                       ", not a preference file; it was left as it is"};
}

// Looks at the first bytes before SQLite does: given a file that is not a database, SQLite would
// still "recover" a -journal beside it, rewriting a file that must be moved aside untouched.
// Opens without blocking, so a pipe or a device put there cannot stall the start.
std::optional<Failure> checkHeader(const fs::path& file) {
  static constexpr std::string_view kMagic("SQLite format 3\0", 16);
  if (auto failure = checkKind(file)) {
    return failure;
  }
  struct stat info {};
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0 && errno == ENOENT) {
    return std::nullopt;
  }
  if (fd < 0) {
    return Failure{Fault::kTransient, "could not be opened (" + describe(errno) + ")"};
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return notAFile(info.st_mode);
  }
  std::array<char, kMagic.size()> header{};
  const ssize_t got = ::read(fd, header.data(), header.size());
  const int readError = errno;
  ::close(fd);
  if (got < 0) {
    return Failure{Fault::kTransient, "could not be read (" + describe(readError) + ")"};
  }
  if (got == 0 || std::string_view(header.data(), got) == kMagic) {
    return std::nullopt;
  }
  return Failure{Fault::kDamaged, "is not a database (it lacks the SQLite header)"};
}

std::optional<Failure> readFormat(sqlite3* db, int& format) {
  auto stmt = prepare(db, "PRAGMA user_version");
  if (!stmt) {
    return sqliteFailure(db, sqlite3_errcode(db));
  }
  const int rc = sqlite3_step(stmt->get());
  if (rc != SQLITE_ROW) {
    return sqliteFailure(db, rc);
  }
  format = sqlite3_column_int(stmt->get(), 0);
  if (format < 0 || format / 1000 > kFormatMajor) {
    return Failure{Fault::kNewer, "was written by a newer version of the game (store format " +
                                      std::to_string(format) + "; this version writes " +
                                      std::to_string(kFormat) + "); it was left as it is"};
  }
  return std::nullopt;
}

// A fresh file has no tables. A store has prefs with at least key (the primary key), type and
// value; newer versions may add columns and tables, which this one leaves alone.
std::optional<Failure> checkSchema(sqlite3* db, bool& fresh) {
  auto tables = prepare(db,
                        "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                        "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
  if (!tables) {
    return sqliteFailure(db, sqlite3_errcode(db));
  }
  std::string names;
  bool hasPrefs = false;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(tables->get())) == SQLITE_ROW) {
    const std::string name = columnText(tables->get(), 0);
    hasPrefs = hasPrefs || name == "prefs";
    names += (names.empty() ? "" : ", ") + name;
  }
  if (rc != SQLITE_DONE) {
    return sqliteFailure(db, rc);
  }
  fresh = names.empty();
  if (fresh) {
    return std::nullopt;
  }
  if (!hasPrefs) {
    return notAStore("its tables are " + names);
  }

  auto columns = prepare(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
  if (!columns) {
    return sqliteFailure(db, sqlite3_errcode(db));
  }
  std::string layout;
  int found = 0;
  while ((rc = sqlite3_step(columns->get())) == SQLITE_ROW) {
    const std::string name = columnText(columns->get(), 0);
    const bool key = sqlite3_column_int(columns->get(), 1) != 0;
    layout += (layout.empty() ? "" : ", ") + name + (key ? " primary key" : "");
    if ((name == "key" && key) || name == "type" || name == "value") {
      ++found;
    }
  }
  if (rc != SQLITE_DONE) {
    return sqliteFailure(db, rc);
  }
  if (found != 3) {
    return notAStore("prefs has columns " + layout);
  }
  return std::nullopt;
}

// Floats are kept as their bit pattern: a REAL column turns NaN into NULL and may drop the sign
// of -0, while the bits come back exactly.
std::optional<Value> decode(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
  if (sqlite3_column_type(stmt, typeColumn) != SQLITE_INTEGER) {
    return std::nullopt;
  }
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
      if (storage != SQLITE_TEXT) {
        return std::nullopt;
      }
      return Value(columnText(stmt, valueColumn));
  }
  return std::nullopt;
}

std::optional<Failure> load(sqlite3* db, Reading& reading) {
  auto rows = prepare(db, "SELECT key, type, value FROM prefs");
  if (!rows) {
    return sqliteFailure(db, sqlite3_errcode(db));
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(rows->get())) == SQLITE_ROW) {
    const bool textKey = sqlite3_column_type(rows->get(), 0) == SQLITE_TEXT;
    std::string key = columnText(rows->get(), 0);
    auto value = textKey ? decode(rows->get(), 1, 2) : std::nullopt;
    if (!value) {
      if (reading.skipped++ == 0) {
        reading.firstSkipped = key;
      }
      continue;
    }
    reading.values.emplace(std::move(key), Entry{std::move(*value)});
  }
  if (rc != SQLITE_DONE) {
    return sqliteFailure(db, rc);
  }
  return std::nullopt;
}

// Reads the whole file once, so damage anywhere is found now rather than halfway through a run.
std::optional<Failure> checkIntegrity(sqlite3* db) {
  auto stmt = prepare(db, "PRAGMA quick_check(1)");
  if (!stmt) {
    return sqliteFailure(db, sqlite3_errcode(db));
  }
  const int rc = sqlite3_step(stmt->get());
  if (rc != SQLITE_ROW) {
    return sqliteFailure(db, rc);
  }
  const std::string verdict = columnText(stmt->get(), 0);
  if (verdict == "ok") {
    return std::nullopt;
  }
  // A page the check could not read is reported in its verdict with the read's error code: an
  // I/O error there says nothing about the file.
  static constexpr std::string_view kCode = "error code=";
  if (const std::size_t at = verdict.find(kCode); at != std::string::npos) {
    const int code = std::atoi(verdict.c_str() + at + kCode.size());
    if ((code & 0xff) != SQLITE_CORRUPT && (code & 0xff) != SQLITE_NOTADB) {
      return Failure{Fault::kTransient, "could not be read (" + verdict + ")"};
    }
  }
  return Failure{Fault::kDamaged, "is damaged (" + verdict + ")"};
}

std::optional<Failure> prepareStatements(sqlite3* db, Connection& conn) {
  auto begin = prepare(db, "BEGIN IMMEDIATE");
  // An upsert rather than a replace, so columns a newer version added keep their values.
  auto upsert =
      prepare(db,
              "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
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

void bind(sqlite3_stmt* upsert, const Row& row) {
  const std::string& key = row.first;
  const Value& value = row.second.value;
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert, 2, static_cast<int>(ValueType::kInt));
    sqlite3_bind_int(upsert, 3, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    sqlite3_bind_int(upsert, 2, static_cast<int>(ValueType::kFloat));
    sqlite3_bind_int64(upsert, 3, std::bit_cast<std::uint32_t>(*real));
  } else {
    const auto& text = std::get<std::string>(value);
    sqlite3_bind_int(upsert, 2, static_cast<int>(ValueType::kString));
    sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
}

}  // namespace

std::optional<Failure> checkKind(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      return std::nullopt;
    }
    return Failure{Fault::kTransient, "could not be opened (" + describe(errno) + ")"};
  }
  if (!S_ISREG(info.st_mode)) {
    return notAFile(info.st_mode);
  }
  return std::nullopt;
}

bool sameValues(const Values& a, const Values& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (const auto& [key, entry] : a) {
    const auto it = b.find(key);
    if (it == b.end() || it->second.value.index() != entry.value.index()) {
      return false;
    }
    const Value& other = it->second.value;
    if (const float* real = std::get_if<float>(&entry.value)) {
      if (std::bit_cast<std::uint32_t>(*real) !=
          std::bit_cast<std::uint32_t>(std::get<float>(other))) {
        return false;
      }
    } else if (entry.value != other) {
      return false;
    }
  }
  return true;
}

std::optional<Failure> openAndRead(const fs::path& file, Opened& opened, Reading& reading) {
  if (auto failure = checkHeader(file)) {
    return failure;
  }
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) {
    return sqliteFailure(db.get(), rc);
  }
  // Another program's lock on the file is waited out for a while at the start, where a failed
  // read costs the session its saving; once writable, see makeWritable().
  sqlite3_busy_timeout(db.get(), 1000);
  // Until the file is known to be ours, closing it must not checkpoint a WAL into it: a file
  // that gets moved aside keeps the bytes it had.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  int format = 0;
  bool fresh = false;
  if (auto failure = checkIntegrity(db.get())) {
    return failure;
  }
  if (auto failure = readFormat(db.get(), format)) {
    return failure;
  }
  if (auto failure = checkSchema(db.get(), fresh)) {
    return failure;
  }
  if (!fresh) {
    if (auto failure = load(db.get(), reading)) {
      return failure;
    }
  }
  opened.db = std::move(db);
  opened.fresh = fresh;
  opened.format = format;
  return std::nullopt;
}

// WAL with synchronous=NORMAL: a commit is a single append to the WAL handed to the kernel before
// commitRows() returns, so it survives the process being killed, and a commit cut short is
// ignored on the next open, leaving the previous frame. NORMAL skips the fsync per commit (a
// frame's commit must stay cheap); only power loss can undo the last commits, never corrupt the
// file. checkpoint() fsyncs when the values must reach the disk now.
std::optional<Failure> makeWritable(Opened& opened, Connection& conn) {
  sqlite3* db = opened.db.get();
  std::string setup = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;";
  if (opened.fresh) {
    setup += "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value);";
  }
  // A file from before versions were recorded holds format 1.0; a newer minor keeps its number.
  if (opened.format < kFormat) {
    setup += "PRAGMA user_version = " + std::to_string(kFormat) + ";";
  }
  const int rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    return sqliteFailure(db, rc, "written");
  }
  Connection ready;
  if (auto failure = prepareStatements(db, ready)) {
    return failure;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // No other copy of the game writes here (the store's lock sees to that), so this only waits
  // out another program's brief lock; a commit that still fails is tried again frames later.
  sqlite3_busy_timeout(db, 50);
  ready.db = std::move(opened.db);
  conn = std::move(ready);
  return std::nullopt;
}

std::optional<std::string> commitRows(Connection& conn, const std::vector<Row*>& rows) {
  sqlite3* db = conn.db.get();
  if (run(conn.begin.get()) != SQLITE_DONE) {
    return sqlite3_errmsg(db);
  }
  const auto abandon = [&] {
    std::string error = sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) {
      run(conn.rollback.get());
    }
    return error;
  };
  for (const Row* row : rows) {
    bind(conn.upsert.get(), *row);
    if (run(conn.upsert.get()) != SQLITE_DONE) {
      return abandon();
    }
  }
  if (run(conn.commit.get()) != SQLITE_DONE) {
    return abandon();
  }
  return std::nullopt;
}

std::optional<std::string> checkpoint(Connection& conn) {
  sqlite3_stmt* stmt = conn.checkpoint.get();
  const bool synced = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 0;
  sqlite3_reset(stmt);
  if (synced) {
    return std::nullopt;
  }
  return sqlite3_errmsg(conn.db.get());
}

}  // namespace platform::store_file
