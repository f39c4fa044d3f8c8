#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/script_runner.h"

namespace {

using testing_support::ScriptRunner;

// A run with swipes, a crash or two and the menus: every figure it prints must repeat exactly.
constexpr const char* kScript =
    "setpref baslangic int 0\n"
    "click AcceptConsent\n"
    "seconds 3.2\n"
    "click tapPlaybtn\n"
    "seconds 4\n"
    "swipe left\n"
    "seconds 1.5\n"
    "swipe up\n"
    "seconds 2\n"
    "swipe right\n"
    "seconds 1\n"
    "swipe down\n"
    "seconds 12\n"
    "state\n"
    "pref bt\n"
    "pref bestscr\n";

TEST(Determinism, TheSameSeedAndScriptGiveTheSameSession) {
  ScriptRunner first("determinism-a");
  ScriptRunner second("determinism-b");
  const ScriptRunner::Result a = first.run(kScript, "--seed 42");
  const ScriptRunner::Result b = second.run(kScript, "--seed 42");
  ASSERT_EQ(a.code, 0) << first.errors();
  ASSERT_EQ(b.code, 0) << second.errors();
  ASSERT_EQ(a.answers.size(), 3U);
  EXPECT_EQ(a.answers, b.answers);
}

// The state hash of seed 42 after kScript. The game's behaviour decides it, so a change that
// is meant to alter how a session plays changes it too: run
//   ctest --test-dir build-test -R Determinism.SeedFortyTwo
// and copy the value its failure prints here, saying in the commit why it moved.
constexpr const char* kSeedFortyTwoHash = "e988362dfa27c5bf";

// The `hash` answer after kScript with `seed`, in a fresh store.
std::string stateHash(const std::string& seed) {
  ScriptRunner runner("determinism-hash-" + seed);
  const ScriptRunner::Result result = runner.run(std::string(kScript) + "hash\n", "--seed " + seed);
  EXPECT_EQ(result.code, 0) << runner.errors();
  if (result.answers.empty() || result.answers.back()["cmd"] != "hash") {
    ADD_FAILURE() << "no hash answer";
    return {};
  }
  return result.answers.back()["value"].get<std::string>();
}

TEST(Determinism, TheSameSeedAndScriptGiveTheSameStateHash) {
  const std::string first = stateHash("42");
  EXPECT_EQ(first.size(), 16U) << first;
  EXPECT_EQ(stateHash("42"), first);
}

TEST(Determinism, AnotherSeedGivesAnotherStateHash) {
  EXPECT_NE(stateHash("42"), stateHash("43"));
  EXPECT_NE(stateHash("1"), stateHash("2"));
}

TEST(Determinism, SeedFortyTwoEndsInTheCommittedStateHash) {
  EXPECT_EQ(stateHash("42"), kSeedFortyTwoHash)
      << "the game plays differently: if that is meant, update kSeedFortyTwoHash";
}

}  // namespace
