#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "contact/carpma.h"
#include "contact/coin.h"
#include "platform/physics/collider.h"
#include "platform/ui/widgets.h"
#include "session/saved_keys.h"
#include "tests/run/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFixture;

// The game with its store in a file, so that each frame's commit can be read back.
class VideoContinueTest : public GameFixture, public ::testing::WithParamInterface<int> {
 protected:
  VideoContinueTest() : GameFixture(fileConfig()) {}
  ~VideoContinueTest() override { fs::remove_all(folder()); }

  static fs::path folder() {
    return fs::temp_directory_path() / ("sidecut-video-continue-" + std::to_string(::getpid()));
  }
  static platform::EngineConfig fileConfig() {
    fs::remove_all(folder());
    platform::EngineConfig c = config();
    c.prefsFile = folder() / "prefs.sqlite";
    return c;
  }

  // The repair kits as the file holds them now, or -1 when it holds none.
  static int committedKits() {
    sqlite3* db = nullptr;
    int kits = -1;
    const std::string file = (folder() / "prefs.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* row = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'rp'", -1, &row, nullptr) ==
              SQLITE_OK &&
          sqlite3_step(row) == SQLITE_ROW) {
        kits = sqlite3_column_int(row, 0);
      }
      sqlite3_finalize(row);
    }
    sqlite3_close(db);
    return kits;
  }

  // Crashes a run into an obstacle beside the road and waits for the crash panel.
  void crashRun() {
    openGame();
    run().tapToplay();
    seconds(2.0F);
    platform::SceneObject& block = engine().createObject("testBlock");
    block.setTag("engel");
    block.setPosition({40.0F, 0.4F, 50.0F});
    object("car").getComponent<Coin>()->onCollisionEnter(
        block.addComponent<platform::BoxCollider>(platform::Vec3{0.6F, 0.8F, 0.6F}));
    seconds(2.5F);
  }
};

// From the reward to the reassembly (and after it), no commit holds the video's kit: a game
// killed in between leaves the balance as it was before the crash.
TEST_P(VideoContinueTest, NoFrameCommitsTheVideosKitBeforeItIsSpent) {
  const int kits = GetParam();
  prefs().setInt(keys::kFirstRunDue, 0);
  prefs().setInt(keys::kCoins, 0);
  prefs().setInt(keys::kPalms, 0);
  prefs().setInt(keys::kRepairKits, kits);
  crashRun();
  ASSERT_EQ(committedKits(), kits);

  Carpma::instans(engine())->odulAl();
  int frame = 0;
  for (; !Carpma::instans(engine())->durum && frame < 120; ++frame) {
    frames(1);
    ASSERT_EQ(committedKits(), kits) << "frame " << frame << " after the reward";
  }
  ASSERT_TRUE(Carpma::instans(engine())->durum) << "the reassembly started";
  EXPECT_GE(frame, 60) << "1.1 s after the reward";
  frames(60);
  EXPECT_EQ(committedKits(), kits);
  EXPECT_EQ(prefs().getInt(keys::kRepairKits), kits);
  EXPECT_EQ(object("oyunicirp").getComponent<platform::Label>()->text(), std::to_string(kits));
}

INSTANTIATE_TEST_SUITE_P(Balances, VideoContinueTest, ::testing::Values(0, 3));

}  // namespace
