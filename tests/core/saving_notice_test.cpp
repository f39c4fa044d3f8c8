/*
 * Drives the game scene frame by frame while a second SQLite connection holds the write lock on
 * its preference file, and watches one scene object switch on and off. The lock is taken after the
 * scene has settled and released before the last loop.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_setup.h"
#include "platform/engine.h"
#include "session/scene_names.h"

namespace {

constexpr float kFrame = 1.0F / 60.0F;

// The game scene on a store in a file that another program locks for a while: the notice shows
// while the game's writes cannot reach the file and goes once they do.
TEST(SavingNotice, ShowsWhileProgressCannotBeSavedAndGoesOnceItIs) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("saving-notice-" + std::to_string(::getpid()));
  // The process id keeps parallel runs apart; a folder left by an earlier process with the same id
  // is cleared first.
  std::filesystem::remove_all(dir);
  {
    // The engine lives in this inner block, so it is destroyed before its folder is removed.
    platform::EngineConfig config;
    config.echoLog = false;
    config.prefsFile = dir / "prefs.sqlite";
    platform::Engine engine(config);
    app::addServices(engine, app::Presentation::kHeadless, platform::AdFill::kNoFill);
    engine.openScene(scene_names::kGame);
    for (int frame = 0; frame < 5; ++frame) {
      engine.tick(kFrame);
    }
    const platform::SceneObject* notice = engine.findObject("savingNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeInHierarchy());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(config.prefsFile.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so other connections
    // can still read but cannot commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine.prefs().setInt("probe", 1);
    engine.tick(kFrame);
    engine.tick(kFrame);
    EXPECT_TRUE(notice->activeInHierarchy());
    // 100 frames are about 1.7 seconds of game time.
    for (int frame = 0; frame < 100; ++frame) {
      engine.tick(kFrame);
    }
    EXPECT_TRUE(notice->activeInHierarchy()) << "the notice stays while saving fails";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Allows up to 400 frames, about 6.7 seconds of game time, for a later save to succeed, and
    // stops as soon as the notice goes.
    for (int frame = 0; frame < 400 && notice->activeInHierarchy(); ++frame) {
      engine.tick(kFrame);
    }
    EXPECT_FALSE(notice->activeInHierarchy());
    EXPECT_EQ(engine.prefs().getInt("probe"), 1);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
