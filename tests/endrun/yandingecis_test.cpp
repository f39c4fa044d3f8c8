/*
 * Runs the end-of-run results screen in a small scene built in code and checks two halves of its
 * work: what it writes to the preference store when it opens, and on which frame each later step
 * of its show falls. A test fills the store, calls load() to build the scene, then open() to plant
 * the run's figures and activate the screen. Banking is checked straight after open(), without a
 * tick, while the button and the show need frames from frameTo() or frameUntil(). The frame
 * constants form a chain, as a step's delay counts from the frame on which the step before it
 * landed.
 */
#include "endrun/yandingecis.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "contact/coin.h"
#include "core/simple_car_control.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "session/saved_keys.h"

namespace {

// Frames of an exact binary length, so game time adds up exactly and each delayed step lands
// on a known frame: the first frame at or after its due time.
constexpr float kFrame = 1.0F / 64;
// Frames after the opening at which the presentation's steps fall: 1.0 s, then 0.3 s and
// 0.7 s later, and the 0.8 s pauses between the counts.
constexpr int kScoreFrame = 64;
// 0.3 s is 19.2 frames, so the step lands on the 20th, frame 84. Rounding is done for each step,
// not on the sum: 0.3 s and 0.7 s taken together would be 64 frames, but one after the other they
// take 65.
constexpr int kDistanceFrame = kScoreFrame + 20;
// 0.7 s is 44.8 frames, rounded up to 45, which puts the start of the first count on frame 129.
constexpr int kCountFrame = kDistanceFrame + 45;
// 0.8 s is 51.2 frames, so a pause lasts 52.
constexpr int kPauseFrames = 52;

// The figures a run leaves behind; the defaults describe an empty run, which is what open({})
// passes. The score is text because the screen takes it from the in-game label.
struct RunFigures {
  int coins = 0;
  int palms = 0;
  double distance = 0.0;
  std::string score = "0";
};

// A results screen with just what it touches: the in-game score label, the effects object
// with its source, and the screen's labels (each with a player holding its clip) and button.
class ResultsScene {
 public:
  ResultsScene() : engine_(config()) {
    engine_.addSubsystem<platform::AnimationSystem>();
    engine_.addSubsystem<platform::AudioSystem>(engine_);
  }

  // Builds the scene afresh, as each run's reload does; the store carries over.
  void load() {
    // build() points scOku_ and screen_ at the new objects, so a reference taken from the scene
    // before a load must not be used after it.
    engine_.openScene("results", [this](platform::Engine& e) { build(e); });
    frames_ = 0;
  }
  // Opens the screen, as the countdown's end does, after a run of `run`.
  void open(const RunFigures& run) {
    // The figures go in before setActive(true), because activation is what makes the screen read
    // and bank them: the books tests look at the store with no frame in between.
    Coin::toplananCoin(engine_) = run.coins;
    Coin::toplananPalm(engine_) = run.palms;
    SimpleCarControl::m(engine_) = run.distance;
    scOku_->setText(run.score);
    screen_->setActive(true);
  }
  // Advances to the `frame`th frame since the opening.
  void frameTo(int frame) {
    // Counts from load() and does nothing once the frame is reached, so frames must be asked for
    // in rising order.
    while (frames_ < frame) {
      engine_.tick(kFrame);
      ++frames_;
    }
  }
  // Advances one frame.
  void next() { frameTo(frames_ + 1); }
  // Advances frame by frame until `done`, at most `limit` frames; the frame it came true on.
  template <class Done>
  int frameUntil(Done done, int limit = 400) {
    // The condition is tested before a tick, so one that already holds costs no frame. The limit
    // is a frame number, not a further allowance: the longest count here ends at 129 + 94 = 223,
    // well under 400.
    while (!done() && frames_ < limit) {
      next();
    }
    return frames_;
  }

  platform::PreferenceStore& prefs() { return engine_.prefs(); }
  Yandingecis& results() { return *screen_->getComponent<Yandingecis>(); }
  std::string text(const char* name) const { return labelOf(name).text(); }
  // The clip last started on the label's player; "" before any.
  std::string clipOn(const char* name) const {
    // Only for labels built with a clip: the player is used unchecked, and scOku and anamenucp
    // have none.
    return std::string(
        labelOf(name).object().getComponent<platform::Animator>()->currentClipName());
  }
  [[nodiscard]] const platform::AudioSource& counter() const {
    return *engine_.findObject("mp5")->getComponent<platform::AudioSource>();
  }
  platform::SceneObject& screen() { return *screen_; }

 private:
  static platform::EngineConfig config() {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }

  static platform::Label& label(platform::Engine& e, const char* name,
                                platform::SceneObject* parent, const char* clip) {
    platform::SceneObject& object = e.createObject(name, parent);
    if (clip != nullptr) {
      auto shown = std::make_shared<platform::AnimationClip>(clip);
      shown->addTrack("", platform::AnimatedProperty::kLocalScaleX, {{0.0F, 0.5F}, {0.2F, 1.0F}});
      object.addComponent<platform::Animator>().addClip(shown);
    }
    // Labels start as "-", so a test can tell a label that was left alone from one that was set to
    // "0".
    return object.addComponent<platform::Label>("-");
  }

  void build(platform::Engine& e) {
    scOku_ = &label(e, "scOku", nullptr, nullptr);
    platform::SceneObject& mp5 = e.createObject("mp5");
    mp5.addComponent<platform::AudioSource>();

    // The screen is created active but hidden again as the builder ends. Components wake after the
    // builder returns, so this one first wakes in open(), with the fields below already filled in.
    screen_ = &e.createObject("yandiPanel");
    auto& results = screen_->addComponent<Yandingecis>();
    results.scOku = scOku_;
    results.anamenucp = &label(e, "anamenucp", screen_, nullptr);
    results.distance = &label(e, "distance", screen_, "distancean");
    results.pm = &label(e, "pm", screen_, "pmanim");
    // The spelling counts: the tests wait for exactly this clip name on the label.
    results.bt = &label(e, "bt", screen_, "disatnceanim");
    results.score = &label(e, "score", screen_, "scoreanim");
    auto& button = e.createObject("freeBtn", screen_).addComponent<platform::Button>();
    // Starts the other way round from what a first results screen chooses.
    button.setInteractable(false);
    results.freeBtn = &button;
    results.mp5 = &mp5;
    results.say = std::make_shared<platform::AudioClip>("say", std::vector<float>(441, 0.1F));
    screen_->setActive(false);
  }

  platform::Label& labelOf(const char* name) const {
    return *engine_.findObject(name)->getComponent<platform::Label>();
  }

  platform::Engine engine_;
  platform::Label* scOku_ = nullptr;
  platform::SceneObject* screen_ = nullptr;
  int frames_ = 0;
};

// An unset value before the run means the key is missing from the store; an unset best after it
// means the key must still be missing. The fields ending in 2 hold the expected results.
TEST(ResultsBooks, OpeningBanksTheRunAndKeepsOnlyStrictlyBetterBests) {
  struct Case {
    const char* what = "";
    std::optional<int> top, coins, palms, best;
    std::optional<float> bestDistance;
    RunFigures run;
    int top2 = 0, cups = 0, coins2 = 0, palms2 = 0;
    std::optional<int> best2;
    std::optional<float> bestDistance2;
  };
  // In the second case 250 + 60 = 310 lifetime coins make three cups, the coins go to 100 + 60 =
  // 160 and the palms to 3 + 2 = 5, while the higher saved bests stay. In the third, a missing
  // best counts as 0, so a score and a distance of 0 only equal it and no key is created.
  const Case cases[] = {
      {"first results screen: the run alone",
       {},
       {},
       {},
       {},
       {},
       {60, 4, 2.4, "37"},
       60,
       0,
       60,
       4,
       37,
       2.4F},
      {"250 lifetime coins and 60 more make three cups",
       250,
       100,
       3,
       50,
       5.0F,
       {60, 2, 2.4, "37"},
       310,
       3,
       160,
       5,
       50,
       5.0F},
      {"equal to the saved bests: nothing written",
       99,
       0,
       0,
       {},
       {},
       {0, 0, 0.0, "0"},
       99,
       0,
       0,
       0,
       {},
       {}},
      {"just better than the saved bests",
       0,
       7,
       1,
       37,
       2.3F,
       {1, 0, 2.4, "38"},
       1,
       0,
       8,
       1,
       38,
       2.4F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case brings its own engine and store. The third case depends on it: it
    // expects no saved best although the second one had 50.
    ResultsScene scene;
    platform::PreferenceStore& prefs = scene.prefs();
    const auto saveIfGiven = [&prefs](std::string_view key, std::optional<int> value) {
      if (value) {
        prefs.setInt(key, *value);
      }
    };
    saveIfGiven(keys::kLifetimeCoins, c.top);
    saveIfGiven(keys::kCoins, c.coins);
    saveIfGiven(keys::kPalms, c.palms);
    saveIfGiven(keys::kBestScore, c.best);
    if (c.bestDistance) {
      prefs.setFloat(keys::kBestDistance, *c.bestDistance);
    }
    scene.load();
    scene.open(c.run);

    // The fallback of -1 makes a balance that was never written fail, where a fallback of 0 would
    // pass for an expected zero.
    EXPECT_EQ(prefs.getInt(keys::kLifetimeCoins, -1), c.top2);
    EXPECT_EQ(prefs.getInt(keys::kCups, -1), c.cups);
    EXPECT_EQ(prefs.getInt(keys::kCoins, -1), c.coins2);
    EXPECT_EQ(prefs.getInt(keys::kPalms, -1), c.palms2);
    EXPECT_EQ(prefs.hasKey(keys::kBestScore), c.best2.has_value());
    EXPECT_EQ(prefs.getInt(keys::kBestScore), c.best2.value_or(0));
    EXPECT_EQ(prefs.hasKey(keys::kBestDistance), c.bestDistance2.has_value());
    EXPECT_EQ(prefs.getFloat(keys::kBestDistance), c.bestDistance2.value_or(0.0F));
    EXPECT_EQ(scene.text("anamenucp"), std::to_string(c.cups));
    EXPECT_EQ(scene.text("score"), "SCORE : " + c.run.score);
  }
}

// Adding 13 coins to kMax - 5 would overflow an int, so a balance is held at kMax. The cases sit
// around that edge: kMax - 14 + 13 gives kMax - 1, kMax - 13 + 13 gives kMax, and kMax - 12 + 13
// must give kMax too.
TEST(ResultsBooks, BalancesNearTheirLimitStopThereInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // Saved before the run, then after its banking: lifetime coins, coins, palms.
  struct Case {
    const char* what = "";
    RunFigures run;
    int top = 0, coins = 0, palms = 0;
    int top2 = 0, coins2 = 0, palms2 = 0;
  };
  const RunFigures run{13, 1, 0.5, "9"};
  const Case cases[] = {
      {"each balance passes the limit", run, kMax - 5, kMax - 12, kMax, kMax, kMax, kMax},
      {"each balance reaches the limit exactly", run, kMax - 13, kMax - 13, kMax - 1, kMax, kMax,
       kMax},
      {"one short of the limit", run, kMax - 14, kMax - 14, kMax - 2, kMax - 1, kMax - 1, kMax - 1},
      {"already full, a big run", {900, 90, 0.5, "9"}, kMax, kMax, kMax, kMax, kMax, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResultsScene scene;
    platform::PreferenceStore& prefs = scene.prefs();
    prefs.setInt(keys::kLifetimeCoins, c.top);
    prefs.setInt(keys::kCoins, c.coins);
    prefs.setInt(keys::kPalms, c.palms);
    scene.load();
    scene.open(c.run);

    EXPECT_EQ(prefs.getInt(keys::kLifetimeCoins), c.top2);
    EXPECT_EQ(prefs.getInt(keys::kCoins), c.coins2);
    EXPECT_EQ(prefs.getInt(keys::kPalms), c.palms2);
    // Cups follow the capped total: a full balance gives 21474836 of them.
    EXPECT_EQ(prefs.getInt(keys::kCups), c.top2 / 100);
  }
}

TEST(ResultsBooks, CupsAreWholeHundreds) {
  EXPECT_EQ(Yandingecis::cupHesap(0), 0);
  EXPECT_EQ(Yandingecis::cupHesap(99), 0);
  EXPECT_EQ(Yandingecis::cupHesap(100), 1);
  EXPECT_EQ(Yandingecis::cupHesap(310), 3);
}

// A missing counter is not the same as 0, which makes the button rest, as the next test shows. The
// button is built unusable, so this also proves that the screen switches it on within one frame.
TEST(FreeCoinButton, AMissingRestCounterFreesTheButtonAndStaysMissing) {
  ResultsScene scene;
  scene.load();
  scene.open({});
  scene.frameTo(1);
  EXPECT_TRUE(scene.results().freeBtn->interactable());
  EXPECT_FALSE(scene.prefs().hasKey(keys::kFreeCoinRest));
}

TEST(FreeCoinButton, RestsOnThreeResultsScreensAfterAPayoutAndFreesOnTheFourth) {
  ResultsScene scene;
  scene.prefs().setInt(keys::kFreeCoinRest, 0);  // a free-coin video has just paid out
  struct Screen {
    bool usable;
    int counter;
  };
  // From 0, the first three screens raise the counter to 1, 2 and 3 and keep the button off. The
  // fourth finds 3, frees the button and leaves the counter alone, and the fifth does the same.
  const Screen screens[] = {{false, 1}, {false, 2}, {false, 3}, {true, 3}, {true, 3}};
  for (const Screen& expected : screens) {
    SCOPED_TRACE(expected.counter);
    // Rebuilding the scene keeps the store, so the saved counter is what links one screen to the
    // next.
    scene.load();
    scene.open({});
    scene.frameTo(1);
    EXPECT_EQ(scene.results().freeBtn->interactable(), expected.usable);
    EXPECT_EQ(scene.prefs().getInt(keys::kFreeCoinRest), expected.counter);
  }
  // The rest is counted once per scene load, not per opening.
  scene.screen().setActive(false);
  scene.open({});
  scene.frameTo(2);
  EXPECT_EQ(scene.prefs().getInt(keys::kFreeCoinRest), 3);
}

// Looking at the frame before a step as well as at the step's own frame pins the timing from both
// sides: a step that comes one frame early or late fails.
TEST(ResultsPresentation, ScoreThenDistanceThenCoinsThenPalmsOverTheCountingSound) {
  ResultsScene scene;
  scene.load();
  scene.open({3, 2, 0.3, "12"});

  scene.frameTo(kScoreFrame - 1);
  EXPECT_EQ(scene.clipOn("score"), "");
  scene.frameTo(kScoreFrame);
  EXPECT_EQ(scene.clipOn("score"), "scoreanim");
  scene.frameTo(kDistanceFrame - 1);
  EXPECT_EQ(scene.clipOn("distance"), "");
  scene.frameTo(kDistanceFrame);
  EXPECT_EQ(scene.clipOn("distance"), "distancean");

  scene.frameTo(kCountFrame - 1);
  EXPECT_FALSE(scene.counter().isPlaying());
  EXPECT_EQ(scene.text("distance"), "-");
  // The distance rises a tenth per frame under the looping counting sound.
  for (const char* shown : {"0.1", "0.2", "0.3"}) {
    scene.next();
    EXPECT_EQ(scene.text("distance"), shown);
    EXPECT_EQ(scene.counter().playingClipName(), "say");
    EXPECT_TRUE(scene.counter().loop());
    EXPECT_FALSE(scene.counter().mute());
  }
  // Frames 129, 130 and 131 show the three tenths, so the count is over on frame 132, where the
  // next label's clip starts.
  const int distanceEnd = kCountFrame + 3;
  scene.frameTo(distanceEnd);
  EXPECT_EQ(scene.clipOn("bt"), "disatnceanim");
  EXPECT_TRUE(scene.counter().mute());

  // 0.8 s of quiet, then the coins count by one every two frames.
  scene.frameTo(distanceEnd + kPauseFrames - 1);
  EXPECT_EQ(scene.text("bt"), "-");
  EXPECT_TRUE(scene.counter().mute());
  // The 0 takes a single frame and so does the last number, so three coins fill six frames.
  for (const char* shown : {"0", "1", "1", "2", "2", "3"}) {
    scene.next();
    EXPECT_EQ(scene.text("bt"), shown);
    EXPECT_FALSE(scene.counter().mute());
  }
  // The coins start on frame 132 + 52 = 184 and show their last value on 189, so the count ends on
  // 190 and the next pause runs from there.
  const int coinEnd = distanceEnd + kPauseFrames + 6;
  scene.frameTo(coinEnd);
  EXPECT_EQ(scene.clipOn("pm"), "pmanim");
  EXPECT_TRUE(scene.counter().mute());

  scene.frameTo(coinEnd + kPauseFrames - 1);
  EXPECT_EQ(scene.text("pm"), "-");
  for (const char* shown : {"0", "1", "1", "2"}) {
    scene.next();
    EXPECT_EQ(scene.text("pm"), shown);
    EXPECT_FALSE(scene.counter().mute());
  }
  // Two palms fill the offsets 0 to 3, so by offset 5 the count is over. The earlier labels must
  // still show their final numbers.
  scene.frameTo(coinEnd + kPauseFrames + 5);
  EXPECT_TRUE(scene.counter().mute());
  EXPECT_EQ(scene.text("bt"), "3");
  EXPECT_EQ(scene.text("distance"), "0.3");
}

TEST(ResultsPresentation, DistanceCountEndsOnTheRunsDistance) {
  struct Case {
    double distance;
    // Frames the count takes, including the one that stops on the distance: 25 for 2.4, which ends
    // it on frame 129 + 25 = 154.
    int steps;
    const char* shown;
  };
  // 0.1 steps summed in floats fall just short of 2.4 and 9.3 after 24 and 93 steps: the last
  // step stops on the distance instead of passing it.
  const Case cases[] = {
      {0.3, 3, "0.3"}, {2.3, 23, "2.3"}, {2.4, 25, "2.4"}, {9.3, 94, "9.3"}, {0.0, 0, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ResultsScene scene;
    scene.load();
    scene.open({1, 0, c.distance, "0"});
    // The start of the next label's clip marks the end of the distance count.
    const int end = scene.frameUntil([&] { return scene.clipOn("bt") == "disatnceanim"; });
    EXPECT_EQ(end, kCountFrame + c.steps);
    EXPECT_EQ(scene.text("distance"), c.shown);
    // The coin count follows 0.8 s later.
    scene.frameTo(end + kPauseFrames - 1);
    EXPECT_EQ(scene.text("bt"), "-");
    scene.frameTo(end + kPauseFrames);
    EXPECT_EQ(scene.text("bt"), "0");
  }
}

// A count of zero ends on the frame it begins, so the three ends fall on frames 129, 129 + 52 =
// 181 and 181 + 52 = 233.
TEST(ResultsPresentation, EmptyCountsEndInTheirFirstFrameLeavingTheirLabels) {
  ResultsScene scene;
  scene.load();
  scene.open({0, 0, 0.0, "0"});
  scene.frameTo(kCountFrame);
  EXPECT_EQ(scene.clipOn("bt"), "disatnceanim");
  scene.frameTo(kCountFrame + kPauseFrames);
  EXPECT_EQ(scene.clipOn("pm"), "pmanim");
  scene.frameTo(kCountFrame + 2 * kPauseFrames);
  EXPECT_TRUE(scene.counter().mute());
  EXPECT_FALSE(scene.results().d3);
  for (const char* name : {"distance", "bt", "pm"}) {
    EXPECT_EQ(scene.text(name), "-") << name;
  }
}

// A negative distance does not act like 0: after 0.0 the coin and palm clips still follow, while
// here neither has started three pauses later, on frame 129 + 156 = 285.
TEST(ResultsPresentation, ARunThatRolledBackCountsNothing) {
  ResultsScene scene;
  scene.load();
  scene.open({5, 2, -0.4, "3"});
  scene.frameTo(kCountFrame);
  EXPECT_TRUE(scene.counter().mute());
  scene.frameTo(kCountFrame + 3 * kPauseFrames);
  EXPECT_EQ(scene.clipOn("bt"), "");
  EXPECT_EQ(scene.clipOn("pm"), "");
  for (const char* name : {"distance", "bt", "pm"}) {
    EXPECT_EQ(scene.text(name), "-") << name;
  }
  // The books were closed all the same.
  EXPECT_EQ(scene.prefs().getInt(keys::kCoins), 5);
}

}  // namespace
