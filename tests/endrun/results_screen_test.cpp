/*
 * Builds the game in-process on a preference file of its own, brings a run to the results screen
 * with chosen totals, and checks what is saved, shown and played there. Tests set their
 * preferences before endRun, which opens the startup scene and finishes by activating the results
 * panel; time then advances through tick and seconds. Saved values are read two ways: from the
 * engine's live store, and from the file through a separate reader.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/game_setup.h"
#include "contact/coin.h"
#include "core/simple_car_control.h"
#include "core/toplu_scr.h"
#include "platform/ads/advertising.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "scenes/scene_list.h"
#include "session/saved_keys.h"
#include "session/scene_names.h"

namespace {

constexpr float kFrame = 1.0F / 60.0F;

// The real game scene on a store kept in a file, so a test can read what reached the disk.
class RealGame {
 public:
  explicit RealGame(const std::string& name, platform::AdFill fill = platform::AdFill::kFill)
      : dir_(std::filesystem::path(::testing::TempDir()) /
             ("results-" + name + "-" + std::to_string(::getpid()))),
        engine_(config(dir_)) {
    app::addServices(engine_, app::Presentation::kHeadless, fill);
  }
  ~RealGame() { std::filesystem::remove_all(dir_); }
  RealGame(const RealGame&) = delete;
  RealGame& operator=(const RealGame&) = delete;

  void seconds(float s) {
    // Rounded, not truncated, so a float quotient just under a whole number loses no frame: 0.5 s
    // is 30 ticks and 2.2 s is 132, while 0 s runs none.
    for (long i = 0; i < std::lround(s / kFrame); ++i) {
      engine_.tick(kFrame);
    }
  }
  platform::SceneObject& object(const char* name) {
    platform::SceneObject* found = engine_.findObject(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  template <class T>
  T& part(const char* name) {
    return *object(name).getComponent<T>();
  }
  // From the start of the game (the loading screen brings up the advert manager), a run of
  // `runSeconds` that ends with 60 coins, 2 palms, 2.4 km and a score of 37; the countdown's
  // end opens the results screen.
  void endRun(float runSeconds = 2.0F) {
    engine_.openScene(scenes::kStartupScene);
    // Gives the loading screen at most 600 frames, 10 s of game time, so a load that never ends
    // fails the check below instead of hanging.
    for (int frame = 0; frame < 600 && engine_.sceneName() != scene_names::kGame; ++frame) {
      engine_.tick(kFrame);
    }
    ASSERT_EQ(engine_.sceneName(), scene_names::kGame);
    engine_.findComponent<TopluScr>()->tapToplay();
    seconds(runSeconds);
    // Set after the drive, so whatever it gathered is overwritten; no tick runs between here and
    // the panel opening, which could change the figures again.
    Coin::toplananCoin(engine_) = 60;
    Coin::toplananPalm(engine_) = 2;
    SimpleCarControl::m(engine_) = 2.4;
    part<platform::Label>("score").setText("37");
    object("yandiPanel").setActive(true);
  }
  // What another reader of the store file finds under `key`.
  [[nodiscard]] int onDisk(std::string_view key) const {
    // Opens the file a second time, so a value the engine still holds only in memory is not seen;
    // -1 marks an absent key.
    platform::PreferenceStore reader(dir_ / "prefs.sqlite");
    return reader.getInt(key, -1);
  }
  [[nodiscard]] bool advertShowing() const {
    return engine_.subsystem<platform::Advertising>()->overlay().showing();
  }
  platform::PreferenceStore& prefs() { return engine_.prefs(); }
  void tick() { engine_.tick(kFrame); }

 private:
  static platform::EngineConfig config(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    platform::EngineConfig c;
    c.echoLog = false;
    c.prefsFile = dir / "prefs.sqlite";
    return c;
  }

  // Declared before engine_ because members are initialised in this order and config(dir_) needs
  // the path.
  std::filesystem::path dir_;
  platform::Engine engine_;
};

TEST(ResultsScreen, BooksReachTheFileAtOnceAndLeavingMidPresentationLosesNothing) {
  RealGame game("leaving");
  game.prefs().setInt(keys::kFirstRunDue, 0);
  game.prefs().setInt(keys::kLifetimeCoins, 250);
  game.prefs().setInt(keys::kCoins, 5);
  game.prefs().setInt(keys::kPalms, 1);
  game.prefs().setInt(keys::kRepairKits, 0);
  game.endRun();
  game.tick();
  // One tick after the panel opens: 250 + 60 = 310 lifetime coins, 310 / 100 = 3 cups, 5 + 60 = 65
  // coins and 1 + 2 = 3 palms.
  EXPECT_EQ(game.onDisk(keys::kLifetimeCoins), 310);
  EXPECT_EQ(game.onDisk(keys::kCups), 3);
  EXPECT_EQ(game.onDisk(keys::kCoins), 65);
  EXPECT_EQ(game.onDisk(keys::kPalms), 3);
  EXPECT_EQ(game.onDisk(keys::kBestScore), 37);
  EXPECT_EQ(game.part<platform::Label>("resultsCp").text(), "3");

  // Mid-presentation: the score is in, the distance is counting.
  game.seconds(2.2F);
  EXPECT_EQ(game.part<platform::Animator>("resultsScore").currentClipName(), "scoreanim");
  EXPECT_EQ(game.part<platform::Label>("resultsScore").text(), "SCORE : 37");
  EXPECT_EQ(game.part<platform::AudioSource>("mp5").playingClipName(), "say");
  EXPECT_NE(game.part<platform::Label>("distance").text(), "2.4");

  ASSERT_TRUE(game.part<platform::Button>("restart2").click());
  game.seconds(0.5F);
  EXPECT_FALSE(game.object("yandiPanel").activeSelf()) << "a fresh scene";
  EXPECT_TRUE(game.object("oyuniciMenu").activeSelf()) << "the new run started at once";
  // Same figures after the restart, live and on disk: leaving early neither drops the 60 coins nor
  // adds them twice.
  EXPECT_EQ(game.prefs().getInt(keys::kLifetimeCoins), 310);
  EXPECT_EQ(game.prefs().getInt(keys::kCoins), 65);
  EXPECT_EQ(game.onDisk(keys::kLifetimeCoins), 310);
  EXPECT_EQ(game.onDisk(keys::kCoins), 65);
}

TEST(ResultsScreen, MainMenuButtonLeavesForTheMenu) {
  RealGame game("menu");
  game.prefs().setInt(keys::kFirstRunDue, 0);
  game.endRun();
  game.seconds(0.5F);
  EXPECT_TRUE(game.part<platform::Button>("freeBtn").interactable());
  ASSERT_TRUE(game.part<platform::Button>("mainMneu2").click());
  game.seconds(0.5F);
  EXPECT_TRUE(game.object("anaMenu").activeSelf());
  EXPECT_FALSE(game.object("oyuniciMenu").activeSelf());
  EXPECT_EQ(game.prefs().getInt(keys::kStartRunAtOnce), 0);
}

TEST(ResultsScreen, AnInterstitialElseTheVideoElseNothingAndTheScreenProceeds) {
  struct Case {
    const char* what;
    platform::AdFill fill;
    // 0 runs no tick between the tap and the panel, which catches the interstitial before it has
    // loaded; 2.0 allows 120 ticks.
    float run;          // seconds from the tap to the results screen
    const char* shown;  // the advert's title; nullptr when none shows
  };
  // The video placement has loaded during the loading screen; the scene's interstitial takes
  // a while longer after the scene opens.
  const Case cases[] = {
      {"interstitial loaded", platform::AdFill::kFill, 2.0F, "Advert"},
      {"interstitial still loading", platform::AdFill::kFill, 0.0F, "Video"},
      {"no fill", platform::AdFill::kNoFill, 2.0F, nullptr},
      {"offline", platform::AdFill::kOffline, 2.0F, nullptr},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RealGame game("advert" + std::to_string(index++), c.fill);
    game.prefs().setInt(keys::kFirstRunDue, 0);
    game.endRun(c.run);
    // No tick has run since the panel was activated, so the choice of advert must be settled by
    // the time setActive returns.
    ASSERT_EQ(game.advertShowing(), c.shown != nullptr);
    if (c.shown != nullptr) {
      EXPECT_EQ(game.part<platform::Label>("adTitle").text(), c.shown);
    }
    // 150 ticks later the distance clip and the sound must be playing in all four cases, so an
    // advert does not hold up the presentation.
    game.seconds(2.5F);
    EXPECT_EQ(game.part<platform::Animator>("distance").currentClipName(), "distancean");
    EXPECT_EQ(game.part<platform::AudioSource>("mp5").playingClipName(), "say");
  }
}

}  // namespace
