#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "garage/paint_catalogue.h"
#include "session/saved_keys.h"
#include "tests/crashsafety/game_process.h"

namespace {

using crashsafety::Outcome;
using crashsafety::runGame;
using crashsafety::ScratchDir;
namespace fs = std::filesystem;

// The parts a session paints (those on every car) with their ownership key prefixes.
struct PaintPart {
  const char* button;
  std::string_view ownershipPrefix;
};
const std::array<PaintPart, 4> kPaintParts = {{{"cylender", keys::kPaintParts[0]},
                                               {"body", keys::kPaintParts[1]},
                                               {"rim", keys::kPaintParts[2]},
                                               {"exhert", keys::kPaintParts[5]}}};
constexpr std::size_t kPaints = kPaintParts.size() * paint::kColours.size();

// Launch `n`'s session: it buys paint number `n` (a different part and colour each launch, so
// every launch spends), then plays two runs that crash into the first obstacle and reach the
// results. The first launch on a new store also answers the advert question along the bottom.
std::string session(std::size_t n) {
  const PaintPart& part = kPaintParts[n % kPaintParts.size()];
  const paint::ColourOffer& colour =
      paint::kColours[n / kPaintParts.size() % paint::kColours.size()];
  return std::string(
             "setpref baslangic int 0\n"
             "seconds 3.2\n") +
         (n == 0 ? "click AcceptConsent\n" : "") +
         "click shopOpen\nclick colorAc\nclick donanimBtn\nclick " + part.button + "\nclick " +
         std::string(colour.operation) +
         "\nclick colorBuy\nclick colorKapa\n"
         "seconds 1\n"  // the shop card comes back
         "click shopClose\n"
         "seconds 1\n"
         "click tapPlaybtn\n"
         "seconds 28\n"
         "click restart2\n"
         "frames 2\n"
         "seconds 28\n"
         "click restart2\n"
         "frames 2\n"
         "pref bt\npref top\npref cp\n";
}

// Lifetime coins before the first kill: close enough to 100 that the cups change during the test.
constexpr int kStartTop = 95;
// Coins before the first kill: enough for every paint the sessions buy.
constexpr int kStartCoins = 20000;

// What a launch left in the store file.
struct Observed {
  std::string problem;  // Empty when the file opened and passed the integrity check.
  std::map<std::string, std::int64_t> ints;
  std::map<std::string, std::string> strings;
};

// Reads a copy of the store and its write-ahead log, so recovering a log a kill left behind is
// still the next launch's job and not this reader's.
Observed readStore(const fs::path& store) {
  Observed seen;
  const fs::path file = store.parent_path() / "snapshot.sqlite";
  fs::remove(file);
  fs::remove(file.string() + "-wal");
  fs::remove(file.string() + "-shm");
  if (!fs::exists(store)) {
    seen.problem = "no store file";
    return seen;
  }
  fs::copy_file(store, file);
  if (fs::exists(store.string() + "-wal")) {
    fs::copy_file(store.string() + "-wal", file.string() + "-wal");
  }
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
  if (seen.problem.empty() && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE type = 3",
                                                 -1, &rows, nullptr) == SQLITE_OK) {
    while (sqlite3_step(rows) == SQLITE_ROW) {
      seen.strings[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
    }
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return seen;
}

std::int64_t valueOf(const Observed& seen, std::string_view key) {
  const auto it = seen.ints.find(std::string(key));
  return it == seen.ints.end() ? 0 : it->second;
}

// The coins spent on the paint the store owns, and how many paints that is.
std::pair<std::int64_t, int> paintSpent(const Observed& seen) {
  std::int64_t coins = 0;
  int owned = 0;
  for (const PaintPart& part : kPaintParts) {
    for (const paint::ColourOffer& colour : paint::kColours) {
      const auto it = seen.strings.find(keys::paintOwnership(part.ownershipPrefix, colour.name));
      if (it != seen.strings.end() && it->second == keys::kOwnedValue) {
        coins += std::stoi(std::string(colour.price));
        ++owned;
      }
    }
  }
  return {coins, owned};
}

// Whether the store's last word before the launch ended was that it could not save.
bool failingAtTheEnd(const std::string& errors) {
  const std::size_t last = errors.rfind("prefs: ");
  if (last == std::string::npos) {
    return false;
  }
  const std::string line = errors.substr(last, errors.find('\n', last) - last);
  return line.find("trying again") != std::string::npos ||
         line.find("is not saved") != std::string::npos;
}

// One store file killed again and again; returns what went wrong, one line per fault.
struct KillSeries {
  int kills = 0;
  int killedMidway = 0;   // Kills that landed before the launch finished on its own.
  int killedFailing = 0;  // Kills that landed while the store could not save.
  std::vector<std::string> faults;
};

// With `faulty`, the launches run sidecut_faulty, each with faults of its own.
KillSeries killRepeatedly(const fs::path& dir, int kills, std::chrono::milliseconds span,
                          std::uint32_t seed, bool faulty = false) {
  KillSeries series;
  const fs::path store = dir / "prefs.sqlite";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, static_cast<int>(span.count()));
  const Observed before = readStore(store);
  std::int64_t lowestEarned = valueOf(before, keys::kCoins) + paintSpent(before).first;
  std::int64_t lowestTop = valueOf(before, keys::kLifetimeCoins);
  int lowestOwned = paintSpent(before).second;
  for (int i = 0; i < kills; ++i) {
    const std::size_t launch = static_cast<std::size_t>(i) + 1;  // launch 0 made the starting file
    const std::vector<std::string> environment = {
        "SIDECUT_STORE_FAULTS=" + std::to_string(seed * 1000U + static_cast<std::uint32_t>(i))};
    const Outcome outcome =
        faulty
            ? runGame(dir, session(launch), store, std::chrono::milliseconds(delay(random)), i + 1,
                      SIDECUT_FAULTY_BINARY, environment)
            : runGame(dir, session(launch), store, std::chrono::milliseconds(delay(random)), i + 1);
    ++series.kills;
    if (outcome.killed) {
      ++series.killedMidway;
      if (failingAtTheEnd(outcome.errors)) {
        ++series.killedFailing;
      }
    }
    const std::string at = "kill " + std::to_string(i) + " of " + dir.filename().string() + ": ";
    const Observed seen = readStore(store);
    if (!seen.problem.empty()) {
      series.faults.push_back(at + seen.problem);
      return series;
    }
    const std::int64_t bt = valueOf(seen, keys::kCoins);
    const std::int64_t top = valueOf(seen, keys::kLifetimeCoins);
    const std::int64_t cp = valueOf(seen, keys::kCups);
    const auto [spent, owned] = paintSpent(seen);
    for (const std::string_view key : {keys::kCoins, keys::kPalms, keys::kRepairKits}) {
      if (valueOf(seen, key) < 0) {
        series.faults.push_back(at + std::string(key) + " is negative");
      }
    }
    // Coins earned so far (held plus spent) and lifetime coins never go back, nor does paint.
    if (bt + spent < lowestEarned || top < lowestTop || owned < lowestOwned) {
      series.faults.push_back(at + "bt " + std::to_string(bt) + " + spent " +
                              std::to_string(spent) + " / top " + std::to_string(top) + " / " +
                              std::to_string(owned) + " paints fell below the committed " +
                              std::to_string(lowestEarned) + " / " + std::to_string(lowestTop) +
                              " / " + std::to_string(lowestOwned));
    }
    if (cp != top / 100) {
      series.faults.push_back(at + "cp " + std::to_string(cp) + " with top " + std::to_string(top));
    }
    // A run's coins go to both balances in the results' one commit, and a purchase takes its
    // price in the commit that records the paint as owned.
    if (bt + spent - kStartCoins != top - kStartTop) {
      series.faults.push_back(at + "bt " + std::to_string(bt) + ", spent " + std::to_string(spent) +
                              " and top " + std::to_string(top) + " were not written together");
    }
    lowestEarned = std::max(lowestEarned, bt + spent);
    lowestTop = std::max(lowestTop, top);
    lowestOwned = std::max(lowestOwned, owned);
  }
  return series;
}

// Kills the game at random moments of a session that earns coins and checks that every store
// it leaves behind opens cleanly, holds every committed result, and never a half-written one.
// Returns the kills that landed while the store could not save.
int killAndCheck(bool faulty) {
  constexpr int kStores = 8;  // Independent files, killed in parallel to keep the test short.
  constexpr int kKillsEach = 25;
  static_assert(kKillsEach < kPaints, "each launch buys a paint of its own");
  const std::string seedScript = "setpref top int " + std::to_string(kStartTop) +
                                 "\nsetpref bt int " + std::to_string(kStartCoins) +
                                 "\nsetpref pm int 0\nsetpref rp int 0\n" +  // every balance
                                 session(0);
  std::vector<std::unique_ptr<ScratchDir>> dirs;
  dirs.reserve(kStores);
  for (int s = 0; s < kStores; ++s) {
    dirs.push_back(
        std::make_unique<ScratchDir>((faulty ? "faulty-kill-" : "kill-") + std::to_string(s)));
  }
  // An undisturbed launch first: it must work, and how long it takes bounds the kill moments.
  const auto started = std::chrono::steady_clock::now();
  const Outcome first = runGame(dirs[0]->path(), seedScript, dirs[0]->path() / "prefs.sqlite");
  const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  EXPECT_EQ(first.code, 0) << first.errors;
  if (first.answers.size() != 3U) {
    ADD_FAILURE() << first.errors;
    return 0;
  }
  EXPECT_GT(first.answers[1]["value"].get<int>(), kStartTop) << "the runs earn coins";
  EXPECT_LT(first.answers[0]["value"].get<int>(),
            kStartCoins + first.answers[1]["value"].get<int>() - kStartTop)
      << "the session spends";
  for (int s = 1; s < kStores; ++s) {
    fs::copy_file(dirs[0]->path() / "prefs.sqlite", dirs[s]->path() / "prefs.sqlite");
  }

  std::vector<KillSeries> results(kStores);
  std::vector<std::thread> workers;
  workers.reserve(kStores);
  for (int s = 0; s < kStores; ++s) {
    workers.emplace_back([&, s] {
      results[s] = killRepeatedly(dirs[s]->path(), kKillsEach, span, 1234U + s, faulty);
    });
  }
  for (std::thread& worker : workers) {
    worker.join();
  }

  int midway = 0;
  int failing = 0;
  for (int s = 0; s < kStores; ++s) {
    EXPECT_EQ(results[s].kills, kKillsEach);
    midway += results[s].killedMidway;
    failing += results[s].killedFailing;
    for (const std::string& fault : results[s].faults) {
      ADD_FAILURE() << fault;
    }
    // The game still starts on the file and reads back what the file holds.
    const fs::path store = dirs[s]->path() / "prefs.sqlite";
    const Outcome last = runGame(dirs[s]->path(), "pref bt\npref top\npref cp\n", store);
    EXPECT_EQ(last.code, 0) << last.errors;
    if (last.answers.size() != 3U) {
      ADD_FAILURE() << last.errors;
      continue;
    }
    EXPECT_EQ(last.errors.find("prefs:"), std::string::npos) << last.errors;
    const Observed seen = readStore(store);
    EXPECT_EQ(last.answers[0]["value"].get<std::int64_t>(), valueOf(seen, "bt"));
    EXPECT_EQ(last.answers[1]["value"].get<std::int64_t>(), valueOf(seen, "top"));
    EXPECT_EQ(last.answers[2]["value"].get<std::int64_t>(), valueOf(seen, "cp"));
  }
  // The kill moments fall inside the launch, so the kills really interrupt the game. The moments
  // are wall-clock ones (about two thirds land mid-launch on a quiet machine), so the bound
  // leaves room for a loaded one.
  EXPECT_GT(midway, kStores * kKillsEach / 3);
  return failing;
}

TEST(KilledGame, StoreStaysWholeAndNeverLosesACommittedResult) { killAndCheck(false); }

// The same with the store's file system failing at random (reads at the start, writes, syncs,
// locks, the shared-memory file): many kills land while the store is retrying a commit or
// playing a session it could not read, and still no committed result is lost.
TEST(KilledGame, StoreStaysWholeWhenTheKillsLandInsideFaults) {
  const int failing = killAndCheck(true);
  // About one kill in six lands while saving fails on a quiet machine; the bound leaves room for a
  // loaded one, whose slower frames move the wall-clock kill moments.
  EXPECT_GE(failing, 10) << "kills that landed while saving failed";
  std::printf("kills while saving failed: %d of 200\n", failing);
}

}  // namespace
