/*
 * Tests the services that reach outside the game: opening web addresses, running child processes
 * and passing on the sleep timeout. The opener and the timeout handler are replaced by lambdas
 * that record their calls, so no browser starts and no display setting changes. The child process
 * test does start a real program, and follows it from launch to collection.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/system/address_opener.h"
#include "platform/system/system_services.h"

namespace {

using platform::ChildProcesses;
using platform::Engine;
using platform::SystemServices;

// Turns off only the echo; messages are still kept in the engine's log, whose lines the opener
// test counts.
platform::EngineConfig quiet() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

TEST(OpenAddress, AcceptsOnlyPlainWebAddresses) {
  struct Case {
    const char* url;
    bool openable;
  };
  const std::vector<Case> cases{
      {"https://example.com", true},
      {"http://example.com/", true},
      {"https://shop.example.com:8443/app/id123?ref=menu&x=1#top", true},
      {"http://127.0.0.1/privacy", true},
      {"", false},
      {"example.com", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"https://example.com\t", false},
      {"https://user@example.com", false},
      {"https://-flag.example.com", false},
      {"https://example.com:", false},
      {"https://example.com:80a", false},
      {"https://example.com/\xC3\xA9", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::isOpenableAddress(c.url), c.openable) << c.url;
  }
}

TEST(OpenAddress, RunsTheOpenerWithAnArgumentVectorAndRefusesTheRest) {
  Engine engine(quiet());
  auto& system = engine.addSubsystem<SystemServices>(engine);
  std::vector<std::vector<std::string>> launched;
  // Captured by reference, so changing it later makes the same opener report a failed start.
  bool starts = true;
  system.setOpener([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return starts;
  });

  // The & would split a shell command; the address must arrive whole, as one argument.
  const std::string url = "https://example.com/store?id=1&ref=menu";
  EXPECT_TRUE(system.openAddress(url));
  ASSERT_EQ(launched.size(), 1U);
  EXPECT_EQ(launched.front(), (std::vector<std::string>{"xdg-open", url}));
  EXPECT_TRUE(engine.log().lines().empty());

  EXPECT_FALSE(system.openAddress("file:///etc/passwd; rm -rf ~"));
  EXPECT_EQ(launched.size(), 1U) << "a refused address never reaches the opener";
  ASSERT_EQ(engine.log().lines().size(), 1U);

  // The address is valid this time, so the false result and the second log line come from the
  // opener's failure.
  starts = false;
  EXPECT_FALSE(system.openAddress(url));
  EXPECT_EQ(engine.log().lines().size(), 2U);
}

TEST(ChildProcesses, ExitedChildrenAreCollectedWithoutWaiting) {
  ChildProcesses children;
  EXPECT_EQ(children.spawn({"no-such-program-anywhere"}), -1);
  EXPECT_EQ(children.running(), 0U);

  const pid_t pid = children.spawn({"true"});
  ASSERT_GT(pid, 0);
  // A child counts as running until it is reaped, even if it has already exited.
  EXPECT_EQ(children.running(), 1U);
  // Wait for the exit without collecting it, so that reap() is what collects it.
  siginfo_t info{};
  // WNOWAIT blocks until the exit but leaves the child collectable. Without it, reap() would find
  // nothing, and the checks below would prove nothing about it.
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);

  children.reap();
  EXPECT_EQ(children.running(), 0U);
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << "no zombie is left";
  EXPECT_EQ(errno, ECHILD);
}

TEST(SystemServices, PassesTheSleepTimeoutOnceAndOnEachChange) {
  Engine engine(quiet());
  auto& system = engine.addSubsystem<SystemServices>(engine);
  std::vector<int> passed;
  system.setSleepTimeoutHandler([&](int seconds) { passed.push_back(seconds); });
  engine.tick(1.0F / 60);
  engine.tick(1.0F / 60);
  engine.setSleepTimeout(-1);
  engine.tick(1.0F / 60);
  engine.tick(1.0F / 60);
  // Four ticks give two calls: the first passes the initial 0, the second repeats nothing, the
  // third passes the new -1 and the fourth is silent again.
  EXPECT_EQ(passed, (std::vector<int>{0, -1}));
}

}  // namespace
