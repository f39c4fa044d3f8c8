/*
 * Exercises a key-value store of ints, floats and strings that answers from memory at once and
 * puts pending writes into an SQLite file at commitFrame, save and destruction. Persistence tests
 * let one store die and read the values back through a second store on the same path, or watch the
 * file through a separate raw connection. Crash tests run a store in a process that is killed, so
 * that its destructor cannot help. The remaining tests hand the store bad, unreadable or
 * impossible paths and count log lines, which add up over every store opened in a test.
 */
#include "platform/prefs/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/prefs/store_fixture.h"

namespace platform {
namespace {

// A store built without a path has no file. Reads do not convert between types, not even int to
// float: laps holds 7, yet getFloat gives back the fallback -1.
TEST(PreferenceStoreMemoryTest, ReadsGiveTheFallbackForMissingKeysAndOtherTypes) {
  PreferenceStore store;
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(store.file().empty());

  store.setInt("laps", 7);
  store.setFloat("volume", 0.75F);
  store.setString("name", "alex");

  EXPECT_EQ(store.getInt("laps"), 7);
  EXPECT_EQ(store.getFloat("volume"), 0.75F);
  EXPECT_EQ(store.getString("name"), "alex");

  EXPECT_EQ(store.getInt("volume", -1), -1);
  EXPECT_EQ(store.getInt("name", -1), -1);
  EXPECT_EQ(store.getFloat("laps", -1.0F), -1.0F);
  EXPECT_EQ(store.getFloat("name", -1.0F), -1.0F);
  EXPECT_EQ(store.getString("laps", "none"), "none");
  EXPECT_EQ(store.getString("volume", "none"), "none");
  EXPECT_EQ(store.getInt("missing", 42), 42);

  EXPECT_TRUE(store.hasKey("laps"));
  EXPECT_TRUE(store.hasKey("volume"));
  EXPECT_TRUE(store.hasKey("name"));
  EXPECT_FALSE(store.hasKey("missing"));
  // Keys are case-sensitive, so Laps is a missing key beside laps.
  EXPECT_FALSE(store.hasKey("Laps"));
  EXPECT_EQ(store.getInt("Laps", 5), 5);

  // Writing another type replaces the key's type.
  store.setString("laps", "seven");
  // A key holds one value of one type. The 7 stored earlier is gone, not hidden behind the string,
  // so the int read falls back to -1.
  EXPECT_EQ(store.getInt("laps", -1), -1);
  EXPECT_EQ(store.getString("laps"), "seven");
}

TEST_F(PreferenceStoreTest, ValuesSurviveReopen) {
  // The length is given because building the string from the literal alone would stop at the NUL
  // and keep just "a".
  const std::string withNul("a\0b", 3);
  {
    auto store = open();
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->file(), path_);
    store->setInt("max", std::numeric_limits<int>::max());
    store->setInt("min", std::numeric_limits<int>::min());
    store->setString("empty", "");
    store->setString("nul", withNul);
    store->setString("joueur \xC3\xA9", "\xE2\x9C\x93");
    store->setInt("changes type", 1);
    // Puts the int into the file first, so the float below has to replace a stored value of
    // another type, not merely a pending one. That float has no commit of its own and relies on
    // the destructor at the end of the scope.
    store->commitFrame();
    store->setFloat("changes type", 2.5F);
  }
  auto store = open();
  EXPECT_EQ(store->getInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store->getInt("min"), std::numeric_limits<int>::min());
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_EQ(store->getString("empty", "fallback"), "");
  EXPECT_EQ(store->getString("nul"), withNul);
  EXPECT_EQ(store->getString("joueur \xC3\xA9"), "\xE2\x9C\x93");
  EXPECT_EQ(store->getFloat("changes type"), 2.5F);
  EXPECT_EQ(store->getInt("changes type", -1), -1);
  EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreTest, FloatsComeBackBitForBit) {
  // Values that a detour through decimal text, or a careless conversion, could alter: fractions
  // with no exact binary form, negative zero, the smallest denormal, both extremes, the infinities
  // and NaN.
  const std::vector<float> values = {
      0.1F,
      1.0F / 3.0F,
      -0.0F,
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
  };
  {
    auto store = open();
    for (size_t i = 0; i < values.size(); ++i) {
      store->setFloat("f" + std::to_string(i), values[i]);
    }
  }
  auto store = open();
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE("value " + std::to_string(i));
    // Bits are compared because == would accept 0.0 for -0.0 and would reject NaN even when it
    // came back intact. The fallback 7.0 is none of the values, so a lost key fails too.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("f" + std::to_string(i), 7.0F)),
              std::bit_cast<std::uint32_t>(values[i]));
  }
}

TEST_F(PreferenceStoreTest, WritesReachTheFileAtCommitFrameSaveAndDestruction) {
  auto store = open();
  // A second connection sees committed data only, which separates what is in the file from what
  // the first store still holds in memory.
  RawDb raw(path_);

  store->setInt("a", 1);
  // The store reads its own pending write before the file has it.
  EXPECT_EQ(store->getInt("a"), 1);
  EXPECT_FALSE(raw.hasKey("a"));
  store->commitFrame();
  EXPECT_TRUE(raw.hasKey("a"));

  store->setInt("b", 2);
  EXPECT_FALSE(raw.hasKey("b"));
  store->save();
  EXPECT_TRUE(raw.hasKey("b"));

  store->setInt("c", 3);
  EXPECT_FALSE(raw.hasKey("c"));
  // Destroys the store while c is still pending, so the destructor has to write it.
  store.reset();
  EXPECT_TRUE(raw.hasKey("c"));
  EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreTest, FrameWithoutWritesLeavesTheFileAlone) {
  auto store = open();
  store->setInt("a", 1);
  // Leaves nothing pending, so the later commits have no work to do.
  store->commitFrame();

  // Another connection holds the write lock: touching the file now would fail.
  RawDb raw(path_);
  // IMMEDIATE takes the write lock right here; a plain BEGIN would wait for the first write
  // statement and hold nothing meanwhile.
  raw.exec("BEGIN IMMEDIATE");
  store->commitFrame();
  store->commitFrame();
  raw.exec("ROLLBACK");

  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreTest, CommittedFrameSurvivesSigkill) {
  ASSERT_TRUE(killWhenReady([&](auto ready) {
    PreferenceStore store(path_);
    for (int i = 0; i < 100; ++i) {
      store.setInt("key" + std::to_string(i), i);
    }
    store.setString("name", "alex");
    store.commitFrame();
    ready();
    // Keeps the store in scope until the kill. Were the lambda to return, the destructor could
    // write the values and hide a commitFrame that had not.
    blockForever();
  }));
  auto store = open();
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(store->getInt("key" + std::to_string(i), -1), i);
  }
  EXPECT_EQ(store->getString("name"), "alex");
  EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreTest, SigkillBeforeCommitLeavesThePreviousFrame) {
  ASSERT_TRUE(killWhenReady([&](auto ready) {
    PreferenceStore store(path_);
    store.setInt("laps", 1);
    store.setString("name", "first");
    store.commitFrame();
    // From here on the writes stay pending: two overwrite committed values and one adds a key, so
    // both kinds of leak into the file would show.
    store.setInt("laps", 2);
    store.setString("name", "second");
    store.setInt("new", 1);
    ready();
    blockForever();
  }));
  RawDb raw(path_);
  // Asked before a store opens the file, since a store moves a damaged file aside and starts a
  // fresh one, which would pass the check.
  EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
  auto store = open();
  EXPECT_EQ(store->getInt("laps"), 1);
  EXPECT_EQ(store->getString("name"), "first");
  EXPECT_FALSE(store->hasKey("new"));
  EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreTest, SigkillDuringLargeCommitsLeavesOneWholeFrame) {
  constexpr int kKeys = 200;
  const std::string blob(2000, 'x');
  ASSERT_TRUE(killWhenReady([&](auto ready) {
    PreferenceStore store(path_);
    // Has no end of its own; the kill stops it. Each frame rewrites 400 values, about 400 KB of
    // blobs, to make it likely that the kill lands inside a commit.
    for (int frame = 1;; ++frame) {
      for (int i = 0; i < kKeys; ++i) {
        store.setInt("frame" + std::to_string(i), frame);
        store.setString("blob" + std::to_string(i), blob + std::to_string(frame));
      }
      store.commitFrame();
      // Signalled only after the first commit, so at least one whole frame is in the file, while
      // later frames go on being written as the kill arrives.
      if (frame == 1) ready();
    }
  }));
  RawDb raw(path_);
  EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
  auto store = open();
  // Which frame survives depends on timing, so key 0 sets the number that the others must match.
  // If it reads 5, frame199 must be 5 and blob199 must end in 5; a mix would mean a torn commit.
  const int frame = store->getInt("frame0");
  ASSERT_GE(frame, 1);
  for (int i = 0; i < kKeys; ++i) {
    ASSERT_EQ(store->getInt("frame" + std::to_string(i)), frame) << "key " << i;
    ASSERT_EQ(store->getString("blob" + std::to_string(i)), blob + std::to_string(frame));
  }
}

void makeWithSql(const fs::path& file, const char* sql) {
  RawDb raw(file);
  raw.exec(sql);
}

struct BadFile {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; the path is all
  // they get.
  void (*make)(const fs::path& file);
  const char* problem;  // Part of the log line that tells what was wrong.
};

const BadFile kBadFiles[] = {
    {"GarbageBytes",
     [](const fs::path& file) {
       // The formula gives the same bytes on each run: 11, 48, 85 and so on, wrapping at 256.
       std::string bytes;
       for (int i = 0; i < 4096; ++i) {
         bytes.push_back(static_cast<char>((i * 37 + 11) & 0xff));
       }
       writeFile(file, bytes);
     },
     "not a database"},
    {"TextFile", [](const fs::path& file) { writeFile(file, "volume=7\nname=alex\n"); },
     "not a database"},
    {"OtherTables",
     [](const fs::path& file) {
       makeWithSql(file,
                   "CREATE TABLE scores(volume TEXT, points INTEGER);"
                   "INSERT INTO scores VALUES('volume', 9)");
     },
     "not a preference file"},
    {"PrefsWithOtherColumns",
     [](const fs::path& file) {
       // The table has the name the store uses but different columns, so recognising the file by
       // table name alone would not be enough.
       makeWithSql(file,
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                   "INSERT INTO prefs VALUES('volume', 9)");
     },
     "not a preference file"},
    {"DamagedPages",
     [](const fs::path& file) {
       {
         // The inner scope ends the store, which writes its pending values, before the file's
         // bytes are read and altered.
         PreferenceStore store(file);
         store.setInt("volume", 9);
         for (int i = 0; i < 300; ++i) {
           store.setString("pad" + std::to_string(i), "level");
         }
       }
       std::string bytes = readFile(file);
       ASSERT_GT(bytes.size(), 4 * 4096U);
       // Overwrites bytes 4096 to 12287 and leaves the first 4096, with the SQLite header, intact.
       // The file therefore still looks like a database, and the damage has to be found further
       // in. The size check above keeps the fill within the buffer.
       std::fill(bytes.begin() + 4096, bytes.begin() + std::ptrdiff_t{3} * 4096, '\x5a');
       writeFile(file, bytes);
     },
     "damaged"},
};

// GoogleTest finds this by its name and signature and prints the case's name in messages instead
// of the struct's raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

class BadFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsMovedAsideAndAFreshStoreTakesItsPlace) {
  fs::create_directories(path_.parent_path());
  GetParam().make(path_);
  // Taken before the store opens, to prove later that the file was moved unchanged, byte for byte.
  const std::string original = readFile(path_);
  {
    auto store = open();
    ASSERT_EQ(log_.size(), 1U);
    const auto aside = movedAside();
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_THAT(log_[0], names(aside[0]));
    EXPECT_THAT(log_[0], HasSubstr(GetParam().problem));
    EXPECT_EQ(readFile(aside[0]), original);
    EXPECT_FALSE(store->hasKey("volume"));
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->file(), path_);
    store->setInt("volume", 3);
  }
  auto store = open();
  EXPECT_EQ(store->getInt("volume"), 3);
  // Still the one line from the first open: the replacement file is accepted without complaint.
  EXPECT_EQ(log_.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Not being able to read a file says nothing about its contents: it stays, and so do its values.
TEST_F(PreferenceStoreTest, UnreadableFileIsLeftWhereItIs) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permission bits do not stop root from reading";
  }
  // The temporary store dies at the end of this statement, so 4 is in the file before the
  // permissions go.
  open()->setInt("laps", 4);
  fs::permissions(path_, fs::perms::none);
  {
    auto store = open();
    ASSERT_EQ(log_.size(), 1U);
    EXPECT_THAT(log_[0], names(path_));
    EXPECT_TRUE(movedAside().empty());
    EXPECT_TRUE(store->savingFails());
    store->setInt("laps", 5);
  }
  // Restored only after the store above is gone, so its destructor had no access either. Reading 4
  // and not 5 shows that the write made meanwhile stayed in memory.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(open()->getInt("laps"), 4);
}

TEST_F(PreferenceStoreTest, LaterBadFileNeverReplacesAnEarlierOne) {
  fs::create_directories(path_.parent_path());
  writeFile(path_, "first bad file");
  // The returned store is dropped at once, leaving a fresh file at the path, which the next line
  // overwrites with a second bad one.
  open();
  writeFile(path_, "second bad file");
  open();

  const auto aside = movedAside();
  ASSERT_EQ(aside.size(), 2U);
  ASSERT_EQ(log_.size(), 2U);
  EXPECT_EQ(readFile(aside[0]), "first bad file");
  EXPECT_EQ(readFile(aside[1]), "second bad file");
  EXPECT_THAT(log_[0], names(aside[0]));
  EXPECT_THAT(log_[1], names(aside[1]));
}

TEST_F(PreferenceStoreTest, SideFilesMoveWithTheBadFile) {
  fs::create_directories(path_.parent_path());
  writeFile(path_, "not a database");
  // SQLite finds these side files by the database's name plus a suffix. Left behind, they would be
  // taken as belonging to the new database at the same path.
  writeFile(path_.string() + "-wal", "old wal");
  writeFile(path_.string() + "-journal", "old journal");
  {
    auto store = open();
    const auto aside = movedAside();
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_EQ(readFile(aside[0].string() + "-wal"), "old wal");
    EXPECT_EQ(readFile(aside[0].string() + "-journal"), "old journal");
    store->setInt("laps", 4);
  }
  EXPECT_FALSE(fs::exists(path_.string() + "-journal"));
  EXPECT_EQ(open()->getInt("laps"), 4);
  EXPECT_EQ(log_.size(), 1U);
}

TEST_F(PreferenceStoreTest, KeepsWorkingInMemoryWhenNoFileCanBeMade) {
  // A plain file where the store's folder should be.
  path_ = root_ / "blocker" / "prefs.sqlite";
  writeFile(root_ / "blocker", "mine");

  auto store = open();
  ASSERT_EQ(log_.size(), 1U);
  EXPECT_THAT(log_[0], HasSubstr("memory only"));
  EXPECT_FALSE(store->persistent());
  EXPECT_TRUE(store->file().empty());

  store->setInt("laps", 4);
  store->commitFrame();
  store->save();
  EXPECT_EQ(store->getInt("laps"), 4);
  // The failure is reported once, at opening; the commit and the save that have no file to reach
  // add no further lines.
  EXPECT_EQ(log_.size(), 1U);
  EXPECT_EQ(readFile(root_ / "blocker"), "mine");
}

// The environment belongs to the whole process, so both variables are recorded before each test
// and put back afterwards, or later tests would see the changed values.
class DefaultPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt, so that TearDown unsets it again. The value is
      // copied into a string because the pointer from getenv may not outlive a later setenv.
      saved_.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      set(name.c_str(), value);
    }
  }
  static void set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultPathTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg;
    fs::path expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/sidecut/prefs.sqlite"},
      {"", "/home/racer/.local/share/sidecut/prefs.sqlite"},
      {std::nullopt, "/home/racer/.local/share/sidecut/prefs.sqlite"},
  };
  set("HOME", "/home/racer");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    set("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(PreferenceStore::defaultPath("sidecut"), c.expected);
  }
}

}  // namespace
}  // namespace platform
