// The game on a web page. The browser owns the loop: it calls frame() once per display
// refresh, and nothing here blocks. The store lives in the browser's lasting storage (IndexedDB,
// mounted at /sidecut): read into the page's file system before the game starts, and written
// back after each frame whose writes reached the file.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app_options.h"
#include "app/automation_driver.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/input_commands.h"
#include "app/window_app.h"
#include "app/window_commands.h"
#include "scenes/scene_list.h"

namespace {

// Where the page's lasting storage is mounted.
constexpr const char* kStoreFolder = "/sidecut";

struct Game {
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<app::WindowApp> window;
  std::unique_ptr<app::AutomationDriver> driver;
  std::ostringstream answers;
  std::uint64_t writesSynced = 0;
  bool firstFrameShown = false;
};

Game* game = nullptr;

// Copies the page's store files to IndexedDB; one copy at a time, a later request waits for it.
void syncStore() {
  EM_ASM({
    const web = Module.sidecutStore;
    if (web.syncing) {
      web.again = true;
      return;
    }
    web.syncing = true;
    const done = function(error) {
      web.syncing = false;
      if (error && !web.warned) {
        web.warned = true;
        console.warn("sidecut: the browser refused to keep the saves (" + error + ")");
      }
      if (web.again) {
        web.again = false;
        Module._sidecut_sync_store();
      }
    };
    FS.syncfs(false, done);
  });
}

void frame() {
  if (!game->firstFrameShown) {
    game->firstFrameShown = true;
    // When the page's first frame was drawn, for the benchmarks' load time.
    EM_ASM({ Module.firstFrameAt = performance.now(); });
  }
  if (!game->window->playRealTimeFrame(false)) {
    emscripten_cancel_main_loop();
    game->window->stopRealTime();
    game->engine->shutdown();
    syncStore();
    return;
  }
  const std::uint64_t writes = game->engine->prefs().writeCount();
  if (writes != game->writesSynced) {
    game->writesSynced = writes;
    syncStore();
  }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void sidecut_sync_store() { syncStore(); }

// Called by the page once the store's files are read from IndexedDB: starts the game.
EMSCRIPTEN_KEEPALIVE void sidecut_start() {
  app::AppOptions options;
  options.prefs = std::string(kStoreFolder) + "/prefs.sqlite";
  game = new Game;  // lives as long as the page
  game->engine = std::make_unique<platform::Engine>(app::engineConfig(options));
  if (!app::storeUsable(*game->engine, std::cerr)) {
    std::cerr << "sidecut: playing without saves\n";
  }
  app::addServices(*game->engine, app::Presentation::kWindow, options.ads);
  try {
    game->window = std::make_unique<app::WindowApp>(
        *game->engine, app::WindowSettings{options.width, options.height, false, options.fps});
  } catch (const app::WindowError& e) {
    std::cerr << "sidecut: cannot draw on this page (" << e.what() << ")\n";
    return;
  }
  game->engine->openScene(scenes::kStartupScene);
  game->driver =
      std::make_unique<app::AutomationDriver>(*game->engine, options.frameMs, game->answers);
  app::addInputCommands(*game->driver);
  app::addGameState(*game->driver);
  app::addScreenshotCommand(*game->driver, game->window.get());
  game->window->startRealTime();
  emscripten_set_main_loop(frame, 0, 0);
}

// Carries out one automation-driver line; returns its answers (one JSON object a line), or
// a JSON object {"error": ...} when the line is refused.
EMSCRIPTEN_KEEPALIVE const char* sidecut_command(const char* line) {
  static std::string reply;
  if (game == nullptr || !game->driver) {
    reply = R"({"error":"the game has not started"})";
    return reply.c_str();
  }
  game->answers.str({});
  std::istringstream script(line);
  std::ostringstream errors;
  const int code = game->driver->run(script, errors);
  if (code != 0) {
    nlohmann::ordered_json error;
    error["error"] = errors.str();
    reply = error.dump();
  } else {
    reply = game->answers.str();
  }
  return reply.c_str();
}

}  // extern "C"

int main() {
  // The store's folder on IndexedDB; the game starts when its files are in.
  EM_ASM(
      {
        Module.sidecutStore = ({syncing : false, again : false, warned : false});
        const folder = UTF8ToString($0);
        FS.mkdir(folder);
        try {
          FS.mount(IDBFS, {}, folder);
        } catch (error) {
          console.warn("sidecut: no lasting storage in this browser (" + error + ")");
        }
        FS.syncfs(
            true, function(error) {
              if (error) {
                Module.sidecutStore.warned = true;
                console.warn("sidecut: the saves could not be read (" + error + ")");
              }
              Module._sidecut_start();
            });
      },
      kStoreFolder);
  return 0;
}
