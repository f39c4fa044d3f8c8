/*
 * Starts the headless game as a separate process on a damaged, odd or unwritable store and checks
 * its exit code, its messages and what is left on disk. A table of cases pairs a function that
 * prepares the store with the expected answer, and one parameterized test runs them all. It
 * prepares the store, launches the game, and then either checks the refusal or goes on to look for
 * a moved original and launch a second time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/crashsafety/game_process.h"

namespace {

using crashsafety::Outcome;
using crashsafety::readFile;
using crashsafety::runGame;
using crashsafety::ScratchDir;
namespace fs = std::filesystem;

// Of the two commands pref is the one that prints an answer, which is why one answer is expected.
constexpr const char* kScript = "setpref bt int 7\npref bt\n";

// Something found where the store should be, and how the game must answer it.
struct BadStore {
  const char* name;
  std::function<void(const fs::path& store)> make;
  const char* message;  // Expected in the store's one line on standard error; empty: no line.
  bool movedAside;      // The original is kept beside the store and a fresh store replaces it.
  bool persistent;      // Later launches see what this one wrote.
  bool refused;         // The game does not start (exit code 1) and leaves the thing alone.
};

// Names the case in test listings.
void PrintTo(const BadStore& bad, std::ostream* out) { *out << bad.name; }

void writeBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the game is launched.
  std::ofstream(file, std::ios::binary) << bytes;
}

// A store the game wrote and closed normally, cut to half its length.
void makeTruncated(const fs::path& store) {
  // The complete store is built in a folder of its own, so the path under test receives nothing
  // but the cut copy.
  const fs::path dir = store.parent_path() / "whole";
  fs::create_directories(dir);
  const Outcome wrote = runGame(dir, "setpref bt int 123\nsetpref top int 456\n", dir / "whole");
  ASSERT_EQ(wrote.code, 0) << wrote.errors;
  const std::string whole = readFile(dir / "whole");
  ASSERT_GT(whole.size(), 1U);
  // The first half keeps the SQLite header, so this case gets past the header check that the
  // random bytes fail and is reported as malformed instead.
  writeBytes(store, whole.substr(0, whole.size() / 2));
}

void makeRandom(const fs::path& store) {
  std::mt19937 random(99);
  std::string bytes(8192, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random());
  }
  writeBytes(store, bytes);
}

void makeDirectory(const fs::path& store) {
  fs::create_directories(store);
  // The file inside lets the test see that the folder's contents were left alone.
  writeBytes(store / "keep.txt", "kept");
}

void makePipe(const fs::path& store) { ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0); }

void makeDevice(const fs::path& store) { fs::create_symlink("/dev/null", store); }

void makeReadOnlyFolder(const fs::path& store) {
  // Without write permission on the folder no file can be created in it. ScratchDir gives the
  // permission back before it removes the folder.
  fs::permissions(store.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
}

const std::vector<BadStore>& badStores() {
  // A case that prints nothing has an empty message. The read-only one is not persistent, as
  // nothing can be written there, and its message is just the fragment to look for.
  static const std::vector<BadStore> cases = {
      {"truncated", makeTruncated, "could not be read (database disk image is malformed)", true,
       true, false},
      {"random", makeRandom, "is not a database (it lacks the SQLite header)", true, true, false},
      {"empty", [](const fs::path& store) { writeBytes(store, ""); }, "", false, true, false},
      {"readonly", makeReadOnlyFolder, "could not be", false, false, false},
      {"directory", makeDirectory, "is a folder, not a preference file", false, false, true},
      {"pipe", makePipe, "is a named pipe, not a preference file", false, false, true},
      {"device", makeDevice, "is a device, not a preference file", false, false, true},
  };
  return cases;
}

// The files and folders moved aside next to `store`.
std::vector<fs::path> movedAside(const fs::path& store) {
  std::vector<fs::path> found;
  const std::string prefix = store.filename().string() + ".corrupt-";
  for (const auto& entry : fs::directory_iterator(store.parent_path())) {
    const std::string name = entry.path().filename().string();
    // The write-ahead log and shared-memory companions are skipped, so one moved store counts
    // once.
    if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

class BadStoreFile : public testing::TestWithParam<BadStore> {};

// The game starts on any store it is given, says once what was wrong, and never loses a file.
TEST_P(BadStoreFile, GameRunsSaysWhyAndKeepsTheOriginal) {
  const BadStore& bad = GetParam();
  // The name is a plain char pointer; the std::string makes this compare the text and not the
  // addresses.
  if (bad.name == std::string("readonly") && ::geteuid() == 0) {
    GTEST_SKIP() << "running as root: a read-only folder does not stop root from writing";
  }
  ScratchDir scratch(std::string("bad-") + bad.name);
  // The store gets its own folder, apart from the script and output files that runGame writes, so
  // a listing of it shows what the game put beside the store.
  const fs::path store = scratch.path() / "store" / "prefs.sqlite";
  fs::create_directories(store.parent_path());
  bad.make(store);
  // An ASSERT that fails inside make() leaves that helper alone, so the test has to stop itself
  // here.
  if (HasFatalFailure()) {
    return;
  }
  // symlink_status does not follow links, so the device case is seen as the link itself and the
  // later check proves the link is still there.
  const fs::file_type type = fs::symlink_status(store).type();
  const bool wasFile = type == fs::file_type::regular;
  // Only a regular file is read: opening a pipe for reading would wait for a writer.
  const std::string original = wasFile ? readFile(store) : std::string();

  const Outcome outcome = runGame(scratch.path(), kScript, store);
  if (bad.refused) {
    EXPECT_EQ(outcome.code, 1) << outcome.errors;
    EXPECT_TRUE(outcome.answers.empty());
    // The whole of standard error is compared, so a refusal prints this one line and nothing else.
    EXPECT_EQ(outcome.errors, "sidecut: the preference store \"" + store.string() + "\" " +
                                  bad.message + "; it was left as it is\n");
    EXPECT_EQ(fs::symlink_status(store).type(), type);
    std::vector<fs::path> beside;
    for (const auto& entry : fs::directory_iterator(store.parent_path())) {
      beside.push_back(entry.path());
    }
    EXPECT_EQ(beside, std::vector<fs::path>{store}) << "nothing renamed, nothing made";
    if (type == fs::file_type::directory) {
      EXPECT_EQ(readFile(store / "keep.txt"), "kept");
    }
    return;
  }
  ASSERT_EQ(outcome.code, 0) << outcome.errors;
  ASSERT_EQ(outcome.answers.size(), 1U) << outcome.errors;
  EXPECT_EQ(outcome.answers[0]["value"], 7) << "the game runs on";

  const std::string line = "prefs: \"" + store.string() + "\" ";
  // The empty file is the case with neither a move nor a message, and there the store must stay
  // silent.
  if (bad.movedAside || *bad.message != '\0') {
    EXPECT_NE(outcome.errors.find(line), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find(bad.message), std::string::npos) << outcome.errors;
  } else {
    EXPECT_EQ(outcome.errors.find("prefs:"), std::string::npos) << outcome.errors;
  }

  const std::vector<fs::path> aside = movedAside(store);
  if (bad.movedAside) {
    ASSERT_EQ(aside.size(), 1U) << outcome.errors;
    EXPECT_NE(outcome.errors.find("moved it to \"" + aside[0].string() + "\""), std::string::npos)
        << outcome.errors;
    if (wasFile) {
      EXPECT_EQ(readFile(aside[0]), original) << "the moved file keeps its bytes";
    } else {
      EXPECT_EQ(readFile(aside[0] / "keep.txt"), "kept") << "the moved folder keeps its files";
    }
  } else {
    EXPECT_TRUE(aside.empty()) << aside[0];
  }

  // This launch sets nothing, so a 7 can come only from what the first launch saved.
  const Outcome again = runGame(scratch.path(), "pref bt\n", store);
  ASSERT_EQ(again.code, 0) << again.errors;
  ASSERT_EQ(again.answers.size(), 1U) << again.errors;
  if (bad.persistent) {
    EXPECT_EQ(again.answers[0]["value"], 7) << "the fresh store keeps what the game wrote";
    EXPECT_EQ(again.errors.find("prefs:"), std::string::npos) << again.errors;
    EXPECT_EQ(movedAside(store).size(), aside.size()) << "a second launch moves nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStoreFile, testing::ValuesIn(badStores()),
                         [](const testing::TestParamInfo<BadStore>& info) {
                           // The name becomes part of the test's name, so case names must be
                           // unique and use only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
