#include <gtest/gtest.h>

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

}  // namespace
