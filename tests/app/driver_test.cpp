#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/automation_driver.h"

namespace {

struct Outcome {
  int code;
  std::vector<nlohmann::json> lines;
  std::string err;
};

struct DriverTest : ::testing::Test {
  DriverTest() {
    engine.openScene("t", [](platform::Engine& e) {
      auto& panel = e.createObject("panel");
      e.createObject("label", &panel);
      panel.setActive(false);
    });
  }
  Outcome run(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    app::AutomationDriver driver(engine, 1000.0 / 60.0, out);
    std::istringstream in(script);
    Outcome outcome{driver.run(in, err), {}, err.str()};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      outcome.lines.push_back(nlohmann::json::parse(line));
    }
    return outcome;
  }
  platform::Engine engine{[] {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }()};
};

TEST_F(DriverTest, FramesAndSecondsAdvanceTheEngine) {
  const Outcome o = run("frames 30\n# a comment\n\nseconds 1.5\nstate\n");
  ASSERT_EQ(o.code, 0) << o.err;
  ASSERT_EQ(o.lines.size(), 1U);
  EXPECT_EQ(o.lines[0]["cmd"], "state");
  EXPECT_EQ(o.lines[0]["value"]["frame"], 120);
  EXPECT_EQ(o.lines[0]["value"]["scene"], "t");
}

TEST_F(DriverTest, PrefsAreWrittenAndReadWithTheirTypes) {
  const Outcome o =
      run("setpref bt int 50\nsetpref ds float 0.1\nsetpref ccs string Gold\n"
          "pref bt\npref ds\npref ccs\npref none\n");
  ASSERT_EQ(o.code, 0) << o.err;
  ASSERT_EQ(o.lines.size(), 4U);
  EXPECT_EQ(o.lines[0],
            nlohmann::json::parse(R"({"cmd":"pref","key":"bt","type":"int","value":50})"));
  EXPECT_EQ(o.lines[1]["type"], "float");
  EXPECT_EQ(o.lines[1]["value"], 0.1);
  EXPECT_EQ(o.lines[2]["value"], "Gold");
  EXPECT_TRUE(o.lines[3]["type"].is_null());
  EXPECT_TRUE(o.lines[3]["value"].is_null());
  EXPECT_EQ(engine.prefs().getInt("bt"), 50);
}

TEST_F(DriverTest, ActiveReportsTheObjectsStateInTheScene) {
  const Outcome o = run("active panel\nactive label\n");
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.lines[0]["value"], false);
  EXPECT_EQ(o.lines[1]["name"], "label");
  EXPECT_EQ(o.lines[1]["value"], false) << "a child of an inactive panel is not active";
}

TEST_F(DriverTest, BadLinesStopTheScriptWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"frames 1\nfly away\n", "script line 2: unknown command 'fly'"},
      {"active nobody\n", "script line 1: no object named 'nobody'"},
      {"\nframes many\n", "script line 2: frame count must be a whole number"},
      {"setpref bt long 3\n", "script line 1: type must be int, float or string"},
      {"setpref bt int 99999999999\n", "script line 1: an int value must fit in 32 bits"},
      {"seconds -1\n", "script line 1: seconds must not be negative"},
      {"state extra\n", "script line 1: usage: state"},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.script);
    EXPECT_EQ(o.code, 2) << c.script;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  const Outcome stopped = run("frames 1\nnonsense\nstate\n");
  EXPECT_TRUE(stopped.lines.empty()) << "nothing after the bad line runs";
}

}  // namespace
