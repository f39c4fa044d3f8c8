#include <gtest/gtest.h>
#include <csignal>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/crashsafety/game_process.h"

namespace {

using crashsafety::GameProcess;
using crashsafety::Outcome;
using crashsafety::readFile;
using crashsafety::runGame;
using crashsafety::ScratchDir;
namespace fs = std::filesystem;

// Writes a value the game leaves alone, then plays on for far longer than any test waits.
constexpr const char* kLongSession =
    "setpref probe int 800\nframes 2\npref probe\nseconds 100000\n";

// Two copies of the game on one store would each write back what they loaded; the second is
// turned away for as long as the first runs, and a killed first copy never blocks the next.
TEST(OneProcessPerStore, ASecondCopyIsRefusedWhileTheFirstRunsAndAdmittedAfterItIsKilled) {
  ScratchDir scratch("one-process");
  const fs::path store = scratch.path() / "prefs.sqlite";
  fs::create_directories(scratch.path() / "first");
  fs::create_directories(scratch.path() / "second");
  GameProcess first(scratch.path() / "first", kLongSession, store);
  ASSERT_TRUE(first.waitForAnswers(1));

  const Outcome refused =
      runGame(scratch.path() / "second", "setpref probe int 0\npref probe\n", store);
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE(refused.answers.empty());
  EXPECT_EQ(refused.errors, "sidecut is already running with this store: " + store.string() + "\n");

  // A copy given a store of its own plays beside the first.
  const Outcome own =
      runGame(scratch.path() / "second", "pref bt\n", scratch.path() / "own.sqlite");
  EXPECT_EQ(own.code, 0) << own.errors;

  first.signal(SIGKILL);
  EXPECT_TRUE(first.finish().killed);
  const Outcome admitted = runGame(scratch.path() / "second", "pref probe\n", store);
  ASSERT_EQ(admitted.code, 0) << admitted.errors;
  ASSERT_EQ(admitted.answers.size(), 1U);
  EXPECT_EQ(admitted.answers[0]["value"], 800) << "the refused copy wrote nothing";
}

// A signal to end the game ends it as quitting does: the quit hooks run (the run controller
// clears "basla"), the store is checkpointed and closed, and exit code 0.
TEST(QuitSignals, EndTheGameAsQuittingDoes) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchDir scratch("signal-" + std::to_string(signal));
    const fs::path store = scratch.path() / "prefs.sqlite";
    GameProcess game(scratch.path(),
                     "setpref baslangic int 0\nsetpref basla int 1\nseconds 4\npref basla\n"
                     "seconds 100000\n",
                     store);
    ASSERT_TRUE(game.waitForAnswers(1));
    game.signal(signal);
    const Outcome outcome = game.finish();
    EXPECT_EQ(outcome.code, 0) << outcome.errors;
    EXPECT_FALSE(fs::exists(store.string() + "-wal"));
    EXPECT_FALSE(fs::exists(store.string() + "-shm"));
    const Outcome after = runGame(scratch.path(), "pref basla\n", store);
    ASSERT_EQ(after.answers.size(), 1U) << after.errors;
    EXPECT_EQ(after.answers[0]["value"], 0) << "the quit hook ran and was saved";
  }
}

}  // namespace
