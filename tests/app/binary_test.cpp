/*
 * Runs the built game as a separate process and checks what a caller sees: exit code, standard
 * output, standard error and the saved keys left on disk. Tests write small scripts into their own
 * temporary folder, pass them with --headless --script, and compare the JSON lines that come back.
 * The executable's path comes from the environment, so SIDECUT_BINARY must be set before any of
 * these tests can pass.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// The code is -1 when the executable was not named or the process did not exit normally, for
// example when a signal ended it.
struct RunResult {
  int code;
  std::string out;
};

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the sidecut executable with `args` and returns its exit code and standard output; its
// standard error goes to `errors`.
RunResult runGame(const std::string& args, const fs::path& errors = "/dev/null") {
  const char* binary = std::getenv("SIDECUT_BINARY");
  if (binary == nullptr) {
    ADD_FAILURE() << "SIDECUT_BINARY must name the game executable (ctest sets it)";
    return {-1, ""};
  }
  // The shell splits this line at spaces and applies the redirection, so the pipe carries standard
  // output alone.
  const std::string command = std::string(binary) + " " + args + " 2>" + errors.string();
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  // A line longer than the buffer arrives in several pieces, and appending them restores it.
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    out += buffer;
  }
  const int status = pclose(pipe);
  // WEXITSTATUS has a meaning only if WIFEXITED is true, so that is tested first.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

struct BinaryTest : ::testing::Test {
  BinaryTest() {
    // Naming the folder after the running test keeps tests from sharing files. It is removed
    // before it is created, so leftovers from an interrupted run cannot affect this one.
    dir = fs::temp_directory_path() /
          ("sidecut-binary-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~BinaryTest() override { fs::remove_all(dir); }
  [[nodiscard]] fs::path script(const std::string& name, const std::string& text) const {
    fs::path path = dir / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game opens the script.
    std::ofstream(path) << text;
    return path;
  }
  fs::path dir;
};

TEST_F(BinaryTest, SavedKeysPersistBetweenRuns) {
  // The folder "nested" does not exist yet, so the first run also has to create the path to the
  // store.
  const fs::path prefs = dir / "nested" / "prefs.sqlite";
  const auto write = script("write.txt", "setpref bt int 7\nframes 1\n");
  const auto read = script("read.txt", "pref bt\n");
  ASSERT_EQ(runGame("--headless --script " + write.string() + " --prefs " + prefs.string()).code,
            0);
  const RunResult r =
      runGame("--headless --script " + read.string() + " --prefs " + prefs.string());
  EXPECT_EQ(r.code, 0);
  // The whole output is compared, so any extra line on standard output fails the test too.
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
  for (const char* shown : {"--headless", "--script", "--seed N=fresh", "--prefs",
                            "--frame-ms MS=16.6667", "=fill", "--width N=540", "--height N=960",
                            "--fullscreen", "--fps N=60", "--screenshot-after", "--frame-times"}) {
    EXPECT_NE(help.out.find(shown), std::string::npos) << shown << " in\n" << help.out;
  }
  const RunResult version = runGame("--version");
  EXPECT_EQ(version.code, 0);
  // The expected text uses the version macro compiled into the test, so the test and the game must
  // be built with the same value.
  EXPECT_EQ(version.out, std::string("sidecut ") + SIDECUT_VERSION + "\n");
}

TEST_F(BinaryTest, AScriptThatIsAFolderOrCannotBeReadIsAnError) {
  struct Case {
    fs::path script;
    const char* says;
  };
  // /proc/self/mem opens like a file but fails on its first read, which is how a read error before
  // any line is produced.
  const Case cases[] = {
      {dir, ": it is a folder\n"},
      {dir / "missing.txt", ": No such file or directory\n"},
      {"/proc/self/mem", "sidecut: the script could not be read after line 0\n"},  // EIO
  };
  const fs::path errors = dir / "stderr.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.string());
    const RunResult r = runGame(
        "--headless --script " + c.script.string() + " --prefs " + (dir / "p.sqlite").string(),
        errors);
    EXPECT_EQ(r.code, 2);
    const std::string said = contentsOf(errors);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

TEST_F(BinaryTest, TheSeedInUseIsSaidAtStartAndInTheState) {
  const auto state = script("state.txt", "state\n");
  const fs::path errors = dir / "stderr.txt";
  // Runs the game once and returns the seed from its state answer, after checking that the first
  // line on standard error names the same one.
  const auto seedOf = [&](const std::string& extra) {
    const RunResult r = runGame("--headless --script " + state.string() + " --prefs " +
                                    (dir / "p.sqlite").string() + " " + extra,
                                errors);
    EXPECT_EQ(r.code, 0);
    // Read as an unsigned 64-bit number, so no digits are lost on the way through JSON.
    const auto seed = nlohmann::json::parse(r.out)["value"]["seed"].get<std::uint64_t>();
    const std::string said = contentsOf(errors);
    EXPECT_EQ(said.find("sidecut: seed " + std::to_string(seed) + "\n"), 0U) << said;
    // Searching from position 1 skips the announcement at the very start and would find a second
    // one.
    EXPECT_EQ(said.find("sidecut: seed", 1), std::string::npos) << "said once";
    return seed;
  };
  EXPECT_EQ(seedOf("--seed 42"), 42U);
  EXPECT_NE(seedOf(""), seedOf("")) << "each launch draws its own road";
}

}  // namespace
