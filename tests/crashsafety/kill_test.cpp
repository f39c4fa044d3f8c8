#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/crashsafety/game_process.h"

namespace {

using crashsafety::Outcome;
using crashsafety::runGame;
using crashsafety::ScratchDir;
namespace fs = std::filesystem;

// Two runs that crash into the first obstacle and reach the results; no purchases, so every
// balance can only grow.
constexpr const char* kTwoRuns =
    "setpref baslangic int 0\n"
    "setpref ShowPersonalizedAds int 1\n"
    "seconds 3.2\n"
    "click tapPlaybtn\n"
    "seconds 28\n"
    "click restart2\n"
    "frames 2\n"
    "seconds 28\n"
    "click restart2\n"
    "frames 2\n"
    "pref bt\npref top\npref cp\n";

// Lifetime coins before the first kill: close enough to 100 that the cups change during the test.
constexpr int kStartTop = 95;

// What a launch left in the store file.
struct Observed {
  std::string problem;  // Empty when the file opened and passed the integrity check.
  std::map<std::string, std::int64_t> ints;
};

// Reads a copy of the store and its write-ahead log, so recovering a log a kill left behind is
// still the next launch's job and not this reader's.
Observed readStore(const fs::path& store) {
  Observed seen;
  const fs::path file = store.parent_path() / "snapshot.sqlite";
  fs::remove(file);
  fs::remove(file.string() + "-wal");
  fs::remove(file.string() + "-shm");
  fs::copy_file(store, file);
  if (fs::exists(store.string() + "-wal"))
    fs::copy_file(store.string() + "-wal", file.string() + "-wal");
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    seen.problem = "cannot open: " + std::string(sqlite3_errmsg(db));
    sqlite3_close(db);
    return seen;
  }
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK ||
      sqlite3_step(check) != SQLITE_ROW) {
    seen.problem = "integrity_check failed: " + std::string(sqlite3_errmsg(db));
  } else if (const auto* verdict = sqlite3_column_text(check, 0);
             std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
    seen.problem = "integrity_check: " + std::string(reinterpret_cast<const char*>(verdict));
  }
  sqlite3_finalize(check);
  sqlite3_stmt* rows = nullptr;
  if (seen.problem.empty() && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE type = 1",
                                                 -1, &rows, nullptr) == SQLITE_OK) {
    while (sqlite3_step(rows) == SQLITE_ROW) {
      seen.ints[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
          sqlite3_column_int64(rows, 1);
    }
  } else if (seen.problem.empty()) {
    seen.problem = "cannot read prefs: " + std::string(sqlite3_errmsg(db));
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return seen;
}

std::int64_t valueOf(const Observed& seen, const std::string& key) {
  const auto it = seen.ints.find(key);
  return it == seen.ints.end() ? 0 : it->second;
}

// One store file killed again and again; returns what went wrong, one line per fault.
struct KillSeries {
  int kills = 0;
  int killedMidway = 0;  // Kills that landed before the launch finished on its own.
  std::vector<std::string> faults;
};

KillSeries killRepeatedly(const fs::path& dir, int kills, std::chrono::milliseconds span,
                          std::uint32_t seed) {
  KillSeries series;
  const fs::path store = dir / "prefs.sqlite";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, static_cast<int>(span.count()));
  const Observed before = readStore(store);
  std::int64_t lowestBt = valueOf(before, "bt");
  std::int64_t lowestTop = valueOf(before, "top");
  for (int i = 0; i < kills; ++i) {
    const Outcome outcome =
        runGame(dir, kTwoRuns, store, std::chrono::milliseconds(delay(random)), i + 1);
    ++series.kills;
    if (outcome.killed) ++series.killedMidway;
    const std::string at = "kill " + std::to_string(i) + " of " + dir.filename().string() + ": ";
    const Observed seen = readStore(store);
    if (!seen.problem.empty()) {
      series.faults.push_back(at + seen.problem);
      return series;
    }
    const std::int64_t bt = valueOf(seen, "bt");
    const std::int64_t top = valueOf(seen, "top");
    const std::int64_t cp = valueOf(seen, "cp");
    for (const char* key : {"bt", "pm", "rp"}) {
      if (valueOf(seen, key) < 0) series.faults.push_back(at + key + " is negative");
    }
    if (bt < lowestBt || top < lowestTop) {
      series.faults.push_back(at + "bt " + std::to_string(bt) + " / top " + std::to_string(top) +
                              " fell below the committed " + std::to_string(lowestBt) + " / " +
                              std::to_string(lowestTop));
    }
    if (cp != top / 100) {
      series.faults.push_back(at + "cp " + std::to_string(cp) + " with top " + std::to_string(top));
    }
    // Every coin a run earns goes to both balances in the results' one commit.
    if (top - bt != kStartTop) {
      series.faults.push_back(at + "bt " + std::to_string(bt) + " and top " + std::to_string(top) +
                              " were not written together");
    }
    lowestBt = std::max(lowestBt, bt);
    lowestTop = std::max(lowestTop, top);
  }
  return series;
}

// Kills the game at random moments of a session that earns coins and checks that every store
// it leaves behind opens cleanly, holds every committed result, and never a half-written one.
TEST(KilledGame, StoreStaysWholeAndNeverLosesACommittedResult) {
  constexpr int kStores = 8;  // Independent files, killed in parallel to keep the test short.
  constexpr int kKillsEach = 25;
  const std::string seedScript = "setpref top int " + std::to_string(kStartTop) + "\n" + kTwoRuns;
  std::vector<std::unique_ptr<ScratchDir>> dirs;
  for (int s = 0; s < kStores; ++s) {
    dirs.push_back(std::make_unique<ScratchDir>("kill-" + std::to_string(s)));
  }
  // An undisturbed launch first: it must work, and how long it takes bounds the kill moments.
  const auto started = std::chrono::steady_clock::now();
  const Outcome first = runGame(dirs[0]->path(), seedScript, dirs[0]->path() / "prefs.sqlite");
  const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  ASSERT_EQ(first.code, 0) << first.errors;
  ASSERT_EQ(first.answers.size(), 3U) << first.errors;
  ASSERT_GT(first.answers[0]["value"].get<int>(), 0) << "the runs earn coins";
  for (int s = 1; s < kStores; ++s) {
    fs::copy_file(dirs[0]->path() / "prefs.sqlite", dirs[s]->path() / "prefs.sqlite");
  }

  std::vector<KillSeries> results(kStores);
  std::vector<std::thread> workers;
  for (int s = 0; s < kStores; ++s) {
    workers.emplace_back(
        [&, s] { results[s] = killRepeatedly(dirs[s]->path(), kKillsEach, span, 1234U + s); });
  }
  for (std::thread& worker : workers) worker.join();

  int midway = 0;
  for (int s = 0; s < kStores; ++s) {
    EXPECT_EQ(results[s].kills, kKillsEach);
    midway += results[s].killedMidway;
    for (const std::string& fault : results[s].faults) ADD_FAILURE() << fault;
    // The game still starts on the file and reads back what the file holds.
    const fs::path store = dirs[s]->path() / "prefs.sqlite";
    const Outcome last = runGame(dirs[s]->path(), "pref bt\npref top\npref cp\n", store);
    ASSERT_EQ(last.code, 0) << last.errors;
    ASSERT_EQ(last.answers.size(), 3U) << last.errors;
    EXPECT_EQ(last.errors.find("prefs:"), std::string::npos) << last.errors;
    const Observed seen = readStore(store);
    EXPECT_EQ(last.answers[0]["value"].get<std::int64_t>(), valueOf(seen, "bt"));
    EXPECT_EQ(last.answers[1]["value"].get<std::int64_t>(), valueOf(seen, "top"));
    EXPECT_EQ(last.answers[2]["value"].get<std::int64_t>(), valueOf(seen, "cp"));
  }
  // Most kill moments fall inside the launch, so the kills really interrupt the game.
  EXPECT_GT(midway, kStores * kKillsEach / 2);
}

}  // namespace
