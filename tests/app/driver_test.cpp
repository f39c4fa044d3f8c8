/*
 * Runs automation scripts against an engine in the same process and checks the JSON answers, the
 * exit code and the error text. The fixture opens a tiny scene, and its run helper makes a new
 * driver for each script while the engine stays the same, so saved values and the frame count
 * carry over between runs within a test. Tests that add their own state fields or hash parts, or
 * need a special seed, build the driver by hand. A script stops at its first bad line with code 2,
 * and the tests check that later lines leave no trace.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/automation_driver.h"
#include "platform/state_hash.h"

namespace {

// Holds one parsed JSON value for each line the driver printed; commands that print nothing add no
// entry.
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
      // The label stays active itself and is off only through its parent, which the "active" test
      // depends on.
      panel.setActive(false);
    });
  }
  Outcome run(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    app::AutomationDriver driver(engine, 1000.0 / 60.0, out);
    std::istringstream in(script);
    // Members in braces are initialised from left to right, so the script has run before err.str()
    // is read.
    Outcome outcome{driver.run(in, err), {}, err.str()};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      // parse throws on malformed text, so every printed line must be complete JSON by itself.
      outcome.lines.push_back(nlohmann::json::parse(line));
    }
    return outcome;
  }
  // A member initialiser runs before the constructor body, so the engine exists by the time the
  // scene is opened.
  platform::Engine engine{[] {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }()};
};

TEST_F(DriverTest, FramesAndSecondsAdvanceTheEngine) {
  // 30 frames plus 1.5 s at 60 frames a second (90) make 120. The comment and the blank line are
  // skipped without an answer or an error.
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
  // Saved as a float, yet answered as the short decimal 0.1; widening the float to a double would
  // give 0.10000000149.
  EXPECT_EQ(o.lines[1]["value"], 0.1);
  EXPECT_EQ(o.lines[2]["value"], "Gold");
  // An unknown key is an answer with null type and value, not an error, and the script goes on.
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
      {"setpref bt int 99999999999\n",
       "script line 1: an int value must be from -2147483648 to 2147483647"},
      {"seconds -1\n", "script line 1: seconds must not be negative"},
      {"state extra\n", "script line 1: usage: state"},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.script);
    EXPECT_EQ(o.code, 2) << c.script;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  // "frames 1" prints nothing, so the only output could come from the "state" after the bad line.
  const Outcome stopped = run("frames 1\nnonsense\nstate\n");
  EXPECT_TRUE(stopped.lines.empty()) << "nothing after the bad line runs";
}

TEST_F(DriverTest, ANumberThatIsNotFiniteOrInItsRangeIsRefusedNamingTheLine) {
  const std::string longNumber(300, '9');
  struct Case {
    std::string script;
    const char* message;
  };
  // The float limit 3.402823568e+38 is where rounding to a float would reach infinity, slightly
  // above the largest float. 1e39 fits in a double but not in a float, while 1e999 overflows even
  // a double and still gets the range message.
  const Case cases[] = {
      {"seconds 1e300\n", "seconds must be from 0 to 1000000, not '1e300'"},
      {"seconds 1e999\n", "seconds must be from 0 to 1000000, not '1e999'"},
      {"seconds nan\n", "seconds must be a number, not 'nan'"},
      {"seconds inf\n", "seconds must be a number, not 'inf'"},
      {"seconds -0.5\n", "seconds must not be negative, not '-0.5'"},
      {"frames 1e3\n", "frame count must be a whole number, not '1e3'"},
      {"frames +5\n", "frame count must be a whole number, not '+5'"},
      {"frames 010\n", "frame count must be written without leading zeros, not '010'"},
      {"frames 100000001\n", "frame count must be from 0 to 100000000"},
      {"frames " + longNumber + "\n", "frame count must be from 0 to 100000000, not '9999"},
      {"setpref x float 1e39\n", "a float value must be from -3.402823568e+38 to 3.402823568e+38"},
      {"setpref x float -1e39\n", "a float value must be from"},
      {"setpref x float 3.4028236e38\n", "a float value must be from"},  // rounds to infinity
      {"setpref x float nan\n", "a float value must be a number, not 'nan'"},
      {"setpref x int 2147483648\n", "an int value must be from -2147483648 to 2147483647"},
      {"setpref x int -2147483649\n", "an int value must be from -2147483648 to 2147483647"},
      {"setpref x int 1.5\n", "an int value must be a whole number, not '1.5'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 40));
    const Outcome o = run("frames 1\n" + c.script + "state\n");
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err.find("sidecut: script line 2: " + std::string(c.message)), 0U) << o.err;
    EXPECT_LT(o.err.size(), 120U) << "a long number is cut short";
    EXPECT_TRUE(o.lines.empty()) << "nothing after the bad line runs";
  }
  EXPECT_FALSE(engine.prefs().hasKey("x"));
  // The engine is shared by all 17 cases, and each runs just its opening "frames 1", so the count
  // equals the number of cases: the refused lines advanced nothing.
  EXPECT_EQ(engine.time().frameCount(), static_cast<long long>(std::size(cases)));
}

TEST_F(DriverTest, NumbersAtTheEdgesOfTheirRangesAreTaken) {
  const Outcome o =
      run("setpref lo int -2147483648\nsetpref hi float 3.4028235e+38\nsetpref z float -0\n"
          "frames 0\nseconds 0\npref lo\npref hi\n");
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.lines[0]["value"], -2147483648LL);
  // The decimal 3.4028235e+38 lies just above the largest float but rounds down to it, so it is
  // accepted and printed in the same short form.
  EXPECT_EQ(o.lines[1]["value"], 3.4028235e38) << "the largest float reads back as it prints";
  // "frames 0" and "seconds 0" are valid and run no frame.
  EXPECT_EQ(engine.time().frameCount(), 0);
}

TEST_F(DriverTest, BytesThatAreNotUtf8GiveAClearErrorNeverAnAbort) {
  struct Case {
    std::string script;
    const char* message;
  };
  // Each byte that cannot be decoded appears as one '?' in the message, so \xff\xfe gives two.
  // That expected text is split into two literals because two question marks and a quote in a row
  // would form a trigraph.
  const Case cases[] = {
      {"pref k\x80\n", "a key must be UTF-8 text, not 'k?'"},
      {"setpref \xc3 int 1\n", "a key must be UTF-8 text, not '?'"},
      {"setpref k string \xff\xfe\n",
       "a string value must be UTF-8 text, not '?"
       "?'"},
      {"setpref k string \xc0\xaf\n", "a string value must be UTF-8 text"},      // overlong '/'
      {"setpref k string \xed\xa0\x80\n", "a string value must be UTF-8 text"},  // a surrogate
      {"pref odd\n", "the saved value of 'odd' is not UTF-8 text"},
  };
  // Written straight to the store, past the driver's own check on input, so the "pref odd" case
  // exercises the check on reading.
  engine.prefs().setString("odd", "caf\xe9");  // Latin-1, as another program might leave it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome o = run(c.script);
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err.find("sidecut: script line 1: " + std::string(c.message)), 0U) << o.err;
  }
  // Both refused values were meant for "k", so its absence shows that checking comes before
  // saving.
  EXPECT_FALSE(engine.prefs().hasKey("k"));
  const Outcome good = run("setpref k string caf\xc3\xa9\npref k\n");
  ASSERT_EQ(good.code, 0) << good.err;
  EXPECT_EQ(good.lines[0]["value"], "caf\xc3\xa9");
}

TEST_F(DriverTest, AnAnswerHoldingBytesThatAreNotUtf8IsRefused) {
  std::ostringstream out;
  std::ostringstream err;
  app::AutomationDriver driver(engine, 1000.0 / 60.0, out);
  // The JSON library throws when it prints a string that is not UTF-8; the driver has to turn that
  // into a script error.
  driver.addStateField("name", [] { return nlohmann::ordered_json("\x80"); });
  std::istringstream script("state\n");
  EXPECT_EQ(driver.run(script, err), 2);
  EXPECT_EQ(err.str(),
            "sidecut: script line 1: the answer to 'state' holds text that is not UTF-8\n");
  // Output stays empty, so a refused answer is not left half written.
  EXPECT_EQ(out.str(), "");
}

TEST_F(DriverTest, StateNamesTheSeedThatReplaysTheSession) {
  platform::EngineConfig config;
  config.echoLog = false;
  // This is 2^64 - 1, which a double cannot hold, so the comparison below fails if the seed passes
  // through floating point.
  config.seed = 18446744073709551615ULL;
  platform::Engine seeded(config);
  std::ostringstream out;
  std::ostringstream err;
  app::AutomationDriver driver(seeded, 1000.0 / 60.0, out);
  std::istringstream script("state\n");
  ASSERT_EQ(driver.run(script, err), 0) << err.str();
  EXPECT_EQ(nlohmann::json::parse(out.str())["value"]["seed"], 18446744073709551615ULL);
}

}  // namespace

TEST_F(DriverTest, HashAnswersSixteenHexDigitsThatFollowTheState) {
  // Setting a value and running a frame print nothing, so the four answers are the hashes at the
  // start, repeated, after the save and after the frame.
  const Outcome first = run("hash\nhash\nsetpref k int 1\nhash\nframes 1\nhash\n");
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(first.lines.size(), 4U);
  EXPECT_EQ(first.lines[0]["cmd"], "hash");
  const std::string start = first.lines[0]["value"];
  EXPECT_EQ(start.size(), 16U);
  EXPECT_EQ(start.find_first_not_of("0123456789abcdef"), std::string::npos) << start;
  // Asking twice with nothing in between gives the same digits, so taking the hash does not itself
  // change what is hashed.
  EXPECT_EQ(first.lines[1]["value"], start);
  EXPECT_NE(first.lines[2]["value"], start) << "a saved value";
  EXPECT_NE(first.lines[3]["value"], first.lines[2]["value"]) << "the clock";

  const Outcome usage = run("hash now\n");
  EXPECT_EQ(usage.code, 2);
  EXPECT_EQ(usage.err, "sidecut: script line 1: usage: hash\n");
}

TEST_F(DriverTest, HashCoversTheStateFiguresAndTheAddedParts) {
  // Every call uses a new driver on the same engine and runs no frame, so the two arguments are
  // the only things that can change the result.
  const auto hashWith = [this](float figure, int part) {
    std::ostringstream out;
    std::ostringstream err;
    app::AutomationDriver driver(engine, 1000.0 / 60.0, out);
    driver.addStateField("figure", [figure] { return nlohmann::ordered_json(figure); });
    // An added part feeds its data into the hash directly and, unlike a state field, is given no
    // name.
    driver.addHashPart([part](platform::StateHash& hash) { hash.addInt(part); });
    std::istringstream script("hash\n");
    EXPECT_EQ(driver.run(script, err), 0) << err.str();
    return nlohmann::json::parse(out.str())["value"].get<std::string>();
  };
  const std::string base = hashWith(1.0F, 1);
  // Equal inputs must repeat the base first; only then do the differences below show that the
  // figure and the part each count.
  EXPECT_EQ(hashWith(1.0F, 1), base);
  EXPECT_NE(hashWith(1.5F, 1), base);
  EXPECT_NE(hashWith(1.0F, 2), base);
}
