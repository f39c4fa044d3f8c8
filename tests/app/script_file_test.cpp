/*
 * Writes a script of 2001 lines to a temporary file, reads it back through app::ScriptFile serving
 * as the buffer of a std::istream, and compares every line. While the reader lives, the links in
 * /proc/self/fd must show exactly one descriptor on the file, marked close-on-exec; once its scope
 * has ended they must show none.
 */
#include "app/script_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <istream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The descriptors this process holds open on `file`.
std::vector<int> descriptorsOn(const fs::path& file) {
  std::vector<int> found;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // An unreadable link sets error and gives an empty path instead of throwing, so a descriptor
    // that closes during the walk is just skipped.
    if (fs::read_symlink(entry.path(), error) == file) {
      found.push_back(std::stoi(entry.path().filename().string()));
    }
  }
  return found;
}

TEST(ScriptFile, ReadsEveryLineAcrossChunksWithAClosedOnExecDescriptor) {
  const fs::path file = fs::temp_directory_path() / ("sidecut-script-" + std::to_string(getpid()));
  // The inner scope closes the writer before the reader opens, which flushes the text and keeps
  // the writer's own descriptor out of the count.
  constexpr int kLines = 2000;  // several of the reader's chunks, lines split across them
  {
    std::ofstream out(file);
    for (int i = 0; i < kLines; ++i) {
      out << "frames " << i << '\n';
    }
    out << "state";  // the last line without its newline
  }
  {
    app::ScriptFile script(file);
    ASSERT_EQ(script.error(), "");
    const std::vector<int> open = descriptorsOn(file);
    ASSERT_EQ(open.size(), 1U);
    EXPECT_NE(fcntl(open.front(), F_GETFD) & FD_CLOEXEC, 0) << "a spawned opener never gets it";

    std::istream in(&script);
    int count = 0;
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
      if (count < kLines) {
        ASSERT_EQ(line, "frames " + std::to_string(count));
      }
      last = line;
      ++count;
    }
    EXPECT_EQ(count, kLines + 1);
    EXPECT_EQ(last, "state");
    EXPECT_FALSE(in.bad());
  }
  EXPECT_TRUE(descriptorsOn(file).empty()) << "closed with the reader";
  fs::remove(file);
}

}  // namespace
