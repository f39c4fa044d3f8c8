#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

// The preference store's file on SQLite: reading it, readying it for writes, and committing.
namespace platform::store_file {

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
using Row = Values::value_type;

// True when both hold the same keys with the same values, floats compared bit for bit.
bool sameValues(const Values& a, const Values& b);

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStmt {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// Why a file could not be used.
enum class Fault {
  kTransient,  // Says nothing about the file (locked, full, an I/O error): it is left alone.
  kDamaged,    // SQLite finds it damaged or not a database, or it is not a store.
  kNewer,      // A store of a newer format than this version writes.
  kNotAFile,   // Something other than a regular file.
};
struct Failure {
  Fault fault;
  std::string problem;  // Reads after the file name: "<file> could not be read (...)".
};

// A file opened and read, not yet written to.
struct Opened {
  DbPtr db;
  bool fresh = false;  // No store there yet.
  int format = 0;      // The file's format version (0: from before versions were recorded).
};

// What reading found: every row this version can read (also when reading stopped midway), and
// how many it skipped, which stay in the file as they are.
struct Reading {
  Values values;
  int skipped = 0;
  std::string firstSkipped;  // The key of the first skipped row.
};

// A failure when something other than a regular file is at `file` (nothing there is fine).
std::optional<Failure> checkKind(const std::filesystem::path& file);

// Opens and reads the store at `file` without writing to it.
std::optional<Failure> openAndRead(const std::filesystem::path& file, Opened& opened,
                                   Reading& reading);

// An open store file and the statements every frame reuses.
struct Connection {
  DbPtr db;  // First, so the statements are finalized before it closes.
  StmtPtr begin;
  StmtPtr upsert;
  StmtPtr commit;
  StmtPtr rollback;
  StmtPtr checkpoint;
};

// Readies a file read by openAndRead for writing: the journal, the table of a fresh store, the
// format version. On failure `opened` is left as it was.
std::optional<Failure> makeWritable(Opened& opened, Connection& conn);

// Writes `rows` in one transaction; returns what went wrong, or nothing.
std::optional<std::string> commitRows(Connection& conn, const std::vector<Row*>& rows);

// Copies the write-ahead log into the file and syncs both; returns what went wrong, or nothing.
std::optional<std::string> checkpoint(Connection& conn);

}  // namespace platform::store_file
