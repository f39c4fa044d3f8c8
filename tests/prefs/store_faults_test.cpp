/*
 * Checks that a preference store keeps its file and its values when the file system, another
 * process or the file's own contents get in the way. Tables of faults, rows, format changes and
 * odd paths feed parameterized tests: each one prepares the path, applies one entry, opens and
 * writes through PreferenceStore, then reads the file back. The fault settings are global, so a
 * test arms one just before the step it examines and heals it before its closing checks. Tests
 * near the end fork children and SIGKILL them to examine the file's lock and each step of
 * moveAside.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/move_aside.h"
#include "platform/prefs/preference_store.h"
#include "test_support/faulty_vfs.h"
#include "tests/prefs/store_fixture.h"

namespace platform {
namespace {

using faulty_vfs::Call;
using Reason = PreferenceStore::Refusal::Reason;

// Every connection these tests open goes through the faulty file system; each test says what
// fails. Checks of the file go around it, through SQLite's own file system.
class StoreFaultTest : public PreferenceStoreTest {
 protected:
  void SetUp() override {
    // Installed before the base SetUp so that the file system is in place before a test can open
    // its first connection.
    faulty_vfs::install();
    PreferenceStoreTest::SetUp();
  }
  void TearDown() override {
    // A fault armed with kForever outlives the test body, even one that an ASSERT ended early;
    // healing here keeps it out of the next test.
    faulty_vfs::heal();
    PreferenceStoreTest::TearDown();
  }

  // A store that holds bt = 500, top = 77 and a name, closed as the game closes it.
  void makeStore() {
    // No commitFrame is called: the three values reach the file when the store is destroyed at the
    // closing brace, so every caller also relies on that last save.
    auto store = open();
    store->setInt("bt", 500);
    store->setInt("top", 77);
    store->setString("name", "alex");
  }
  [[nodiscard]] std::string onDisk(const char* sql) const {
    // Naming "unix" goes past the default file system, so this read works while a fault is armed
    // and uses up none of its counted failures. The connection is new for each call and sees
    // committed data only. A query that finds no row, or that cannot be prepared, gives "(none)".
    RawDb raw(path_, "unix");
    return raw.text(sql).value_or("(none)");
  }
  [[nodiscard]] long logged(std::string_view text) const {
    // Counts lines rather than just finding one, so a test can demand that a message came exactly
    // once.
    return std::count_if(log_.begin(), log_.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }
  // Plays frames until the store saves again; false if it does not within `frames`.
  static bool savesWithin(PreferenceStore& store, int frames) {
    // A store that is already saving returns true without playing a frame. Otherwise each
    // commitFrame gives the store one chance to retry, and the loop stops at the first success.
    for (int i = 0; i < frames && store.savingFails(); ++i) {
      store.commitFrame();
    }
    return !store.savingFails();
  }
};

// A fault at the start, and what the session does about it.
struct StartFault {
  const char* name;
  Call call;
  // The SQLite result code that the failing call reports.
  int error;
  int count;      // Failed calls, from the first (kForever: until the test heals it).
  bool existing;  // A store is there already; else this start makes it.
  enum class Then {
    kReadsAtOnce,  // The start's own retries get past it.
    kRetries,      // The values were read; writes wait and land once the fault clears.
    kUnsaved,      // Nothing could be read: this session is not saved, the file stays.
  } then;
};

// GoogleTest finds this by argument-dependent lookup and prints the entry's name in failure
// messages; without it the struct would appear as raw bytes.
void PrintTo(const StartFault& fault, std::ostream* out) { *out << fault.name; }

constexpr int kForever = faulty_vfs::kForever;

// The write faults stand only with existing = false, where the start has a new store to write. The
// kUnsaved entries all have existing = true, and the test needs that: it expects bt = 500
// afterwards, which only makeStore puts there.
const StartFault kStartFaults[] = {
    {"OneFailedOpen", Call::kOpen, SQLITE_CANTOPEN, 1, true, StartFault::Then::kReadsAtOnce},
    {"OneFailedRead", Call::kRead, SQLITE_IOERR_READ, 1, true, StartFault::Then::kReadsAtOnce},
    {"OneFailedShmSizing", Call::kShmMap, SQLITE_IOERR_SHMSIZE, 1, true,
     StartFault::Then::kReadsAtOnce},
    {"LockedForAMoment", Call::kLock, SQLITE_BUSY, 10, true, StartFault::Then::kReadsAtOnce},
    {"NoFileSize", Call::kFileSize, SQLITE_IOERR_FSTAT, 1, true, StartFault::Then::kReadsAtOnce},
    {"UnreadableAllSession", Call::kRead, SQLITE_IOERR_READ, kForever, true,
     StartFault::Then::kUnsaved},
    {"CannotOpenAllSession", Call::kOpen, SQLITE_CANTOPEN, kForever, true,
     StartFault::Then::kUnsaved},
    {"ShmCannotGrowAllSession", Call::kShmMap, SQLITE_IOERR_SHMSIZE, kForever, true,
     StartFault::Then::kUnsaved},
    {"FullDiskForANewStore", Call::kWrite, SQLITE_FULL, kForever, false,
     StartFault::Then::kRetries},
    {"ReadOnlyForANewStore", Call::kWrite, SQLITE_READONLY, kForever, false,
     StartFault::Then::kRetries},
    {"ShmCannotGrowForANewStore", Call::kShmMap, SQLITE_IOERR_SHMSIZE, kForever, false,
     StartFault::Then::kRetries},
};

// StoreFaultTest derives from plain ::testing::Test, so the parameter support has to be mixed in
// as a second base.
class StartFaultTest : public StoreFaultTest, public ::testing::WithParamInterface<StartFault> {};

TEST_P(StartFaultTest, KeepsTheFileAndLosesAtMostThisSession) {
  const StartFault& fault = GetParam();
  if (fault.existing) {
    makeStore();
  }
  // Taken while no connection is open and before the fault is armed, so it holds the main file's
  // bytes as the last close left them.
  const std::string before = fault.existing ? readFile(path_) : std::string();

  const long failuresBefore = faulty_vfs::failures();
  faulty_vfs::fail(fault.call, fault.error, fault.count);
  auto store = open();
  // The failure count has to grow during open(); otherwise the fault never struck and the checks
  // below would pass without testing anything.
  EXPECT_GT(faulty_vfs::failures(), failuresBefore) << "the fault was met";
  EXPECT_FALSE(store->refusal());
  EXPECT_TRUE(movedAside().empty()) << "a healthy file is never moved aside";
  EXPECT_EQ(logged("moved"), 0);
  if (fault.existing) {
    // The fallback of -1 tells a value that was not read from the stored 500. A new store has no
    // bt yet, so it is not asked.
    EXPECT_EQ(store->getInt("bt", -1), fault.then == StartFault::Then::kUnsaved ? -1 : 500);
  }
  // One key that makeStore wrote and one that it did not, so the reopen at the end can tell an
  // overwritten value from an added one.
  store->setInt("bt", 600);
  store->setInt("new", 1);
  store->commitFrame();

  switch (fault.then) {
    case StartFault::Then::kReadsAtOnce:
      EXPECT_FALSE(store->savingFails());
      // The streamed log_[0] is evaluated only when the check fails, that is when the log has a
      // line, so an empty log is never indexed.
      EXPECT_TRUE(log_.empty()) << log_[0];
      break;
    case StartFault::Then::kRetries:
      EXPECT_TRUE(store->savingFails());
      EXPECT_EQ(logged("trying again"), 1);
      // Healing alone writes nothing: the waiting values land in a later commitFrame, and the
      // store may let many frames pass between attempts, hence the allowance of 400.
      faulty_vfs::heal();
      EXPECT_TRUE(savesWithin(*store, 400));
      EXPECT_EQ(logged("saved to again"), 1);
      break;
    case StartFault::Then::kUnsaved:
      EXPECT_TRUE(store->savingFails());
      EXPECT_EQ(logged("is not saved"), 1);
      faulty_vfs::heal();
      // All 400 frames are played here with a working file system, which shows that the store
      // holds back by its own decision and not because of the fault.
      EXPECT_FALSE(savesWithin(*store, 400)) << "values built on an unread file are not written";
      break;
  }
  EXPECT_EQ(log_.size(), fault.then == StartFault::Then::kRetries ? 2U : log_.size());
  // Closing is a chance to save as well, so the store is destroyed before the file is compared. In
  // the unsaved case even this last step must leave the bytes alone.
  store.reset();
  // The kReadsAtOnce path has not healed anything yet; a counted fault with failures left over
  // would otherwise strike the reopen below.
  faulty_vfs::heal();

  if (fault.then == StartFault::Then::kUnsaved) {
    EXPECT_EQ(readFile(path_), before) << "the file is left as it was";
  }
  auto again = open();
  const bool landed = fault.then != StartFault::Then::kUnsaved;
  // With landed true the file gives this session's 600 and has "new"; with landed false it still
  // gives makeStore's 500 and has no such key.
  EXPECT_EQ(again->getInt("bt"), landed ? 600 : 500);
  EXPECT_EQ(again->hasKey("new"), landed);
  if (fault.existing) {
    EXPECT_EQ(again->getInt("top"), 77);
    EXPECT_EQ(again->getString("name"), "alex");
  }
}

// The lambda turns each entry's name into the test's suffix, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, StartFaultTest, ::testing::ValuesIn(kStartFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A fault while committing a frame.
struct CommitFault {
  const char* name;
  Call call;
  int error;
  int count;
  bool otherWriter;  // Instead, another program holds the file's write lock until it clears.
};

void PrintTo(const CommitFault& fault, std::ostream* out) { *out << fault.name; }

// The last entry makes no call fail: its count is 0 and the trouble comes from a second
// connection, which is why the test excuses it from the failure count.
const CommitFault kCommitFaults[] = {
    {"DiskFull", Call::kWrite, SQLITE_FULL, kForever, false},
    {"WriteErrors", Call::kWrite, SQLITE_IOERR_WRITE, kForever, false},
    {"OneWriteError", Call::kWrite, SQLITE_IOERR_WRITE, 1, false},
    {"ReadOnly", Call::kWrite, SQLITE_READONLY, kForever, false},
    {"NoFileSize", Call::kFileSize, SQLITE_IOERR_FSTAT, kForever, false},
    {"LockedByAnotherProgram", Call::kWrite, SQLITE_OK, 0, true},
};

class CommitFaultTest : public StoreFaultTest, public ::testing::WithParamInterface<CommitFault> {};

// The frames' writes wait together while the file refuses them, and all land at the first commit
// that works; the file never holds some of them without the others.
TEST_P(CommitFaultTest, WritesWaitTogetherAndLandOnceTheFaultClears) {
  const CommitFault& fault = GetParam();
  makeStore();
  // Opened before the fault is armed, so the start is healthy and the first failure belongs to the
  // commit.
  auto store = open();
  ASSERT_FALSE(store->savingFails());

  const long failuresBefore = faulty_vfs::failures();
  faulty_vfs::fail(fault.call, fault.error, fault.count);
  std::optional<RawDb> otherWriter;
  if (fault.otherWriter) {
    otherWriter.emplace(path_, "unix");
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write,
    // and the store's commit would go through.
    otherWriter->exec("BEGIN IMMEDIATE");
  }
  store->setInt("bt", 600);
  store->commitFrame();
  EXPECT_TRUE(store->savingFails());
  EXPECT_TRUE(fault.otherWriter || faulty_vfs::failures() > failuresBefore) << "the fault was met";
  EXPECT_EQ(logged("could not be written"), 1);
  // Set while bt = 600 is still waiting, so from here two frames' values are pending and have to
  // land together.
  store->setInt("top", 80);
  // The file is checked before each commit, so the frame that finally succeeds ends the loop
  // without being held to the old values. After OneWriteError a retry soon works and the loop
  // stops early; a lasting fault plays all 300 frames with 500 and 77 still on disk.
  for (int frame = 0; frame < 300 && store->savingFails(); ++frame) {
    EXPECT_EQ(onDisk("SELECT value FROM prefs WHERE key = 'bt'"), "500");
    EXPECT_EQ(onDisk("SELECT value FROM prefs WHERE key = 'top'"), "77");
    store->commitFrame();
  }
  faulty_vfs::heal();
  if (otherWriter) {
    otherWriter->exec("ROLLBACK");
  }
  // Already true for OneWriteError, which recovered in the loop. For the others the fault or the
  // lock is gone by now, and one of these frames has to write both values.
  ASSERT_TRUE(savesWithin(*store, 400));
  EXPECT_EQ(onDisk("SELECT value FROM prefs WHERE key = 'bt'"), "600");
  EXPECT_EQ(onDisk("SELECT value FROM prefs WHERE key = 'top'"), "80");
  EXPECT_EQ(logged("could not be written"), 1) << "said once, not every frame";
  EXPECT_EQ(logged("saved to again"), 1);
  EXPECT_EQ(log_.size(), 2U);

  // After recovery a single commitFrame must reach the disk again, with no waiting left over from
  // the failures.
  store->setInt("bt", 700);
  store->commitFrame();
  EXPECT_FALSE(store->savingFails());
  EXPECT_EQ(onDisk("SELECT value FROM prefs WHERE key = 'bt'"), "700");
}

INSTANTIATE_TEST_SUITE_P(Faults, CommitFaultTest, ::testing::ValuesIn(kCommitFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A row this version cannot read, added to a store the game wrote.
struct BadRow {
  const char* name;
  const char* insert;
};

void PrintTo(const BadRow& row, std::ostream* out) { *out << row.name; }

// SQLite lets a column hold values of other types, so these inserts succeed and leave rows that
// the store cannot use. The two large numbers pass 32 bits: 1099511627776 is 2 to the 40th, and
// 4294967296 is 2 to the 32nd, one more than 32 bits can hold.
const BadRow kBadRows[] = {
    {"RealForAnInt", "INSERT INTO prefs VALUES('speed', 1, 2.5)"},
    {"TextForAnInt", "INSERT INTO prefs VALUES('volume', 1, 'loud')"},
    {"IntPast32Bits", "INSERT INTO prefs VALUES('huge', 1, 1099511627776)"},
    {"FloatBitsPast32", "INSERT INTO prefs VALUES('wide', 2, 4294967296)"},
    {"BlobForAString", "INSERT INTO prefs VALUES('picture', 3, x'00ff')"},
    {"UnknownType", "INSERT INTO prefs VALUES('future', 9, 1)"},
    {"NullType", "INSERT INTO prefs VALUES('blank', NULL, 1)"},
    {"NullKey", "INSERT INTO prefs VALUES(NULL, 1, 7)"},
    {"BlobKey", "INSERT INTO prefs VALUES(x'6b6579', 1, 7)"},
};

class BadRowTest : public StoreFaultTest, public ::testing::WithParamInterface<BadRow> {};

TEST_P(BadRowTest, EveryOtherKeyIsReadAndTheRowStaysAsItIs) {
  makeStore();
  RawDb(path_, "unix").exec(GetParam().insert);
  // Renders every row except bt, which the test changes, as one string; the RealForAnInt row
  // becomes 'speed' 1 2.5. quote() turns NULL into text, since joining a NULL with || would make
  // the whole row NULL and group_concat would skip it. IS NOT keeps the row with a NULL key, which
  // a plain != would drop. Ordering by rowid keeps two readings comparable.
  const char* others =
      "SELECT group_concat(quote(key) || ' ' || quote(type) || ' ' || quote(value), '; ') "
      "FROM (SELECT * FROM prefs WHERE key IS NOT 'bt' ORDER BY rowid)";
  const std::string before = onDisk(others);
  {
    auto store = open();
    EXPECT_FALSE(store->refusal());
    EXPECT_TRUE(movedAside().empty());
    EXPECT_EQ(store->getInt("bt"), 500);
    EXPECT_EQ(store->getInt("top"), 77);
    EXPECT_EQ(store->getString("name"), "alex");
    ASSERT_EQ(log_.size(), 1U);
    EXPECT_THAT(log_[0], HasSubstr("1 rows this version cannot read"));
    // Written when the store closes at the end of this block, so the comparison below covers a
    // real save made beside the unreadable row.
    store->setInt("bt", 600);
  }
  EXPECT_EQ(onDisk(others), before);
  EXPECT_EQ(onDisk("SELECT value FROM prefs WHERE key = 'bt'"), "600");
  // This second start meets the same row again, which accounts for the second log line expected
  // below.
  EXPECT_EQ(open()->getInt("top"), 77);
  EXPECT_EQ(log_.size(), 2U) << "each start says it once";
}

INSTANTIATE_TEST_SUITE_P(Rows, BadRowTest, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A store changed by another version of the game.
struct OtherVersion {
  const char* name;
  const char* change;
  const char* check;  // Asked of the file after this version has written to it.
  const char* expected;
  bool refused;
};

void PrintTo(const OtherVersion& version, std::ostream* out) { *out << version.name; }

// Format 1004 is read and keeps its number, 0 is read and becomes 1000 after this version writes,
// and 2000 is refused. Added columns and tables have to survive a write to bt, so saving may not
// rebuild the table or replace the whole row.
const OtherVersion kOtherVersions[] = {
    {"ExtraColumn",
     "ALTER TABLE prefs ADD COLUMN note TEXT; UPDATE prefs SET note = 'kept' WHERE key = 'bt'",
     "SELECT note FROM prefs WHERE key = 'bt'", "kept", false},
    {"ExtraTable", "CREATE TABLE garage(slot INTEGER); INSERT INTO garage VALUES(3)",
     "SELECT slot FROM garage", "3", false},
    {"NewerMinorFormat", "PRAGMA user_version = 1004", "PRAGMA user_version", "1004", false},
    {"FromBeforeFormats", "PRAGMA user_version = 0", "PRAGMA user_version", "1000", false},
    {"NewerMajorFormat", "PRAGMA user_version = 2000", "PRAGMA user_version", "2000", true},
};

class OtherVersionTest : public StoreFaultTest,
                         public ::testing::WithParamInterface<OtherVersion> {};

TEST_P(OtherVersionTest, IsReadWhereItCanBeAndLeftAloneWhereNot) {
  const OtherVersion& version = GetParam();
  makeStore();
  RawDb(path_, "unix").exec(version.change);
  // Read after the change, whose temporary connection closed at the end of its own statement, so
  // the bytes include what the other version did.
  const std::string before = readFile(path_);
  {
    auto store = open();
    EXPECT_TRUE(movedAside().empty());
    EXPECT_TRUE(log_.empty()) << log_[0];
    if (version.refused) {
      // ASSERT rather than EXPECT, because the next lines dereference the refusal.
      ASSERT_TRUE(store->refusal());
      EXPECT_EQ(store->refusal()->reason, Reason::kNewerFormat);
      EXPECT_THAT(store->refusal()->message, HasSubstr("newer version"));
      EXPECT_FALSE(store->hasKey("bt"));
    } else {
      EXPECT_FALSE(store->refusal());
      EXPECT_EQ(store->getInt("bt"), 500);
    }
    // A refused store still accepts the call, but the value must go nowhere: the file is compared
    // byte for byte once the store has closed.
    store->setInt("bt", 600);
  }
  EXPECT_EQ(onDisk(version.check), version.expected);
  if (version.refused) {
    EXPECT_EQ(readFile(path_), before) << "a newer store is not touched";
  } else {
    EXPECT_EQ(onDisk("SELECT value FROM prefs WHERE key = 'bt'"), "600");
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, OtherVersionTest, ::testing::ValuesIn(kOtherVersions),
                         [](const auto& info) { return std::string(info.param.name); });

// Something other than a file where the store should be.
struct OddPath {
  const char* name;
  void (*make)(const fs::path& path);
  const char* kind;
};

void PrintTo(const OddPath& odd, std::ostream* out) { *out << odd.name; }

// An ASSERT inside one of these lambdas returns from the lambda only, so the test body would still
// go on. The folder gets a file inside so that the test can tell whether its contents were
// touched.
const OddPath kOddPaths[] = {
    {"Folder",
     [](const fs::path& path) {
       fs::create_directories(path);
       writeFile(path / "inside", "kept");
     },
     "a folder"},
    {"NamedPipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     "a named pipe"},
    {"Device", [](const fs::path& path) { fs::create_symlink("/dev/null", path); }, "a device"},
};

class OddPathTest : public PreferenceStoreTest, public ::testing::WithParamInterface<OddPath> {};

std::set<std::string> namesIn(const fs::path& dir) {
  // A set, because directory_iterator promises no order and the listings before and after are
  // compared whole.
  std::set<std::string> names;
  for (const auto& item : fs::directory_iterator(dir)) {
    names.insert(item.path().filename());
  }
  return names;
}

TEST_P(OddPathTest, IsRefusedAtOnceAndLeftAsItIs) {
  // SetUp makes only the scratch root, so the folder that will hold the odd entry has to be
  // created first.
  fs::create_directories(path_.parent_path());
  GetParam().make(path_);
  const std::set<std::string> before = namesIn(path_.parent_path());
  // symlink_status looks at the link itself, so for the device entry this records a symlink, and
  // the later check notices if the link was replaced.
  const auto type = fs::symlink_status(path_).type();
  ::alarm(20);  // A start that blocks on a pipe ends the test rather than hanging it.
  auto store = open();
  ::alarm(0);
  ASSERT_TRUE(store->refusal());
  EXPECT_EQ(store->refusal()->reason, Reason::kNotAFile);
  EXPECT_THAT(store->refusal()->message, HasSubstr(GetParam().kind));
  EXPECT_THAT(store->refusal()->message, names(path_));
  EXPECT_TRUE(log_.empty()) << log_[0];
  store->setInt("laps", 4);
  // Destroyed before the folder is listed again, so that anything made while closing would show up
  // too.
  store.reset();
  EXPECT_EQ(namesIn(path_.parent_path()), before) << "nothing renamed, nothing made";
  EXPECT_EQ(fs::symlink_status(path_).type(), type);
  if (type == fs::file_type::directory) {
    EXPECT_EQ(readFile(path_ / "inside"), "kept");
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddPathTest, ::testing::ValuesIn(kOddPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, AnotherProcessOnTheStoreIsRefusedUntilItEnds) {
  // The temporary store saves 5 and closes at the end of this statement, so this process holds
  // nothing when the child opens the file.
  open()->setInt("bt", 5);
  ASSERT_TRUE(killWhenReady(
      [&](auto ready) {
        PreferenceStore store(path_);
        store.setInt("bt", 9);
        store.commitFrame();
        ready();
        blockForever();
      },
      [&] {
        // Runs while the child is blocked with its store open, after it has committed 9. The 1 set
        // below is dropped with the refused store, and the 9 read after the kill proves it.
        auto second = open();
        ASSERT_TRUE(second->refusal());
        EXPECT_EQ(second->refusal()->reason, Reason::kInUse);
        EXPECT_EQ(second->refusal()->file, path_);
        EXPECT_FALSE(second->hasKey("bt")) << "a refused store reads nothing";
        second->setInt("bt", 1);
      }));
  // The killed process's lock went with it.
  auto after = open();
  EXPECT_FALSE(after->refusal());
  EXPECT_EQ(after->getInt("bt"), 9);
  EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreTest, StoresOfOneProcessShareTheirFile) {
  auto first = open();
  first->setInt("bt", 3);
  // Puts 3 in the file while the first store stays open, so the second can read it without waiting
  // for a close.
  first->commitFrame();
  auto second = open();
  EXPECT_FALSE(second->refusal());
  EXPECT_EQ(second->getInt("bt"), 3);
  first.reset();
  auto third = open();
  EXPECT_FALSE(third->refusal()) << "the lock stays while one of them is open";
}

// Runs moveAside on `file` in a child process that SIGKILLs itself before step `stopAt`;
// returns true if the child was killed, false if it ran to the end.
bool moveAsideKilledAt(const fs::path& file, int stopAt) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // moveAside calls back before each step, so stopAt = 2 lets two callbacks return and kills the
    // child at the third, with two steps done. SIGKILL runs no destructors or handlers, much like
    // a crash. A stopAt past the last step lets the child reach _exit, which skips the exit
    // handlers inherited from the test program.
    int steps = 0;
    moveAside(file, [&](std::string_view) {
      if (steps++ == stopAt) {
        ::raise(SIGKILL);
      }
    });
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(PreferenceStoreTest, AKillAtAnyStepOfAMoveAsideLeavesTheOriginalOrAWholeCopy) {
  // A store killed with its last frame in the WAL, then damaged in its main file.
  ASSERT_TRUE(killWhenReady([&](auto ready) {
    PreferenceStore store(path_);
    store.setInt("bt", 7);
    store.commitFrame();
    ready();
    blockForever();
  }));
  std::string damaged = readFile(path_);
  // Replaces exactly the 16 bytes of SQLite's header string, so the file keeps its length but is
  // no longer recognized as a database.
  damaged.replace(0, 16, "not a database!!");
  writeFile(path_, damaged);
  std::map<std::string, std::string> original;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    // The kill left -wal and -shm in place, which a clean last close would have removed. All three
    // must hold bytes, or comparing copies of them would prove little.
    original[suffix] = readFile(path_.string() + suffix);
    ASSERT_FALSE(original[suffix].empty()) << suffix;
  }
  // True only if all three files exist at this base name with their original bytes; a main file
  // without its -wal does not count, since the last frame is in there.
  const auto wholeAt = [&](const std::string& base) {
    return std::all_of(original.begin(), original.end(), [&](const auto& file) {
      return fs::exists(base + file.first) && readFile(base + file.first) == file.second;
    });
  };

  bool killed = true;
  int stops = 0;
  // The loop finds the number of steps by itself: it goes on until a child survives, and that last
  // round examines a move that ran to its end. Each round gets its own folder, so nothing carries
  // over.
  for (int stopAt = 0; killed; ++stopAt) {
    SCOPED_TRACE("killed before step " + std::to_string(stopAt));
    const fs::path file = root_ / ("stop" + std::to_string(stopAt)) / "prefs.sqlite";
    fs::create_directories(file.parent_path());
    for (const auto& [suffix, bytes] : original) {
      writeFile(file.string() + suffix, bytes);
    }
    killed = moveAsideKilledAt(file, stopAt);
    stops += killed ? 1 : 0;

    // Counts whole sets, both at the original name and at each moved-aside base name; side files
    // are skipped because wholeAt adds their suffixes itself. Killed before step 0 there is one
    // set, the original. Killed before step 3 there are two, since all three files are linked and
    // none is removed yet. Hence the checks ask for at least one.
    const auto wholeCopies = [&] {
      int copies = wholeAt(file.string()) ? 1 : 0;
      for (const auto& item : fs::directory_iterator(file.parent_path())) {
        const std::string name = item.path().string();
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
          copies += wholeAt(name) ? 1 : 0;
        }
      }
      return copies;
    };
    EXPECT_GE(wholeCopies(), 1);

    // The next start finds what the kill left and plays on a fresh store beside a whole copy.
    std::vector<std::string> lines;
    {
      PreferenceStore store(file, [&](std::string_view line) { lines.emplace_back(line); });
      EXPECT_FALSE(store.refusal());
      EXPECT_TRUE(store.persistent());
      // bt = 7 lived in the damaged store, so finding it here would mean that the old file was
      // still in use.
      EXPECT_FALSE(store.hasKey("bt"));
      store.setInt("laps", 2);
    }
    EXPECT_FALSE(wholeAt(file.string())) << "the damaged file is no longer in use";
    EXPECT_GE(wholeCopies(), 1);
    // A further start reads laps back, which shows that the fresh store was really saved and not
    // just held in memory.
    EXPECT_EQ(PreferenceStore(file).getInt("laps"), 2);
  }
  // Stops 0 to 5 kill the child and 6 lets it finish. A step added to or taken from moveAside
  // changes this number.
  EXPECT_EQ(stops, 6) << "three files linked aside, then their three names removed";
}

}  // namespace
}  // namespace platform
