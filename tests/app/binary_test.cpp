#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int code;
  std::string out;
};

// Runs the sidecut executable with `args` and returns its exit code and standard output.
RunResult runGame(const std::string& args) {
  const char* binary = std::getenv("SIDECUT_BINARY");
  if (binary == nullptr) {
    ADD_FAILURE() << "SIDECUT_BINARY must name the game executable (ctest sets it)";
    return {-1, ""};
  }
  const std::string command = std::string(binary) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    out += buffer;
  }
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

struct BinaryTest : ::testing::Test {
  BinaryTest() {
    dir = fs::temp_directory_path() /
          ("sidecut-binary-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~BinaryTest() override { fs::remove_all(dir); }
  fs::path script(const std::string& name, const std::string& text) const {
    const fs::path path = dir / name;
    std::ofstream(path) << text;
    return path;
  }
  fs::path dir;
};

TEST_F(BinaryTest, SavedKeysPersistBetweenRuns) {
  const fs::path prefs = dir / "nested" / "prefs.sqlite";
  const auto write = script("write.txt", "setpref bt int 7\nframes 1\n");
  const auto read = script("read.txt", "pref bt\n");
  ASSERT_EQ(runGame("--headless --script " + write.string() + " --prefs " + prefs.string()).code,
            0);
  const RunResult r =
      runGame("--headless --script " + read.string() + " --prefs " + prefs.string());
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "{\"cmd\":\"pref\",\"key\":\"bt\",\"type\":\"int\",\"value\":7}\n");
}

TEST_F(BinaryTest, CommandLineErrorsExitWithTwo) {
  const fs::path prefs = dir / "prefs.sqlite";
  EXPECT_EQ(runGame("--headless").code, 2) << "no script";
  EXPECT_EQ(runGame("--headless --script " + (dir / "missing.txt").string()).code, 2);
  EXPECT_EQ(runGame("--no-such-flag").code, 2);
  EXPECT_EQ(runGame("--headless --script " + script("bad.txt", "jump\n").string() + " --prefs " +
                    prefs.string())
                .code,
            2);
  EXPECT_EQ(runGame("--version").code, 0);
  EXPECT_EQ(runGame("--help").code, 0);
}

TEST(Binary, HelpGivesEveryOptionWithItsDefaultAndVersionTheBuildsVersion) {
  const RunResult help = runGame("--help");
  ASSERT_EQ(help.code, 0);
  // Each option, with its default where it takes a value.
  for (const char* shown :
       {"--headless", "--script", "--seed UINT=1", "--prefs", "--frame-ms FLOAT:POSITIVE=16.6667",
        "=fill", "--width INT:INT in [64 - 16384]=540", "--height INT:INT in [64 - 16384]=960",
        "--fullscreen", "--fps INT:INT in [1 - 1000]=60", "--screenshot-after", "--frame-times"}) {
    EXPECT_NE(help.out.find(shown), std::string::npos) << shown << " in\n" << help.out;
  }
  const RunResult version = runGame("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("sidecut ") + SIDECUT_VERSION + "\n");
}

}  // namespace
