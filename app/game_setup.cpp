#include "app/game_setup.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/input/input.h"
#include "platform/system/system_services.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_list.h"

namespace app {

platform::EngineConfig engineConfig(const AppOptions& options) {
  platform::EngineConfig config;
  config.seed = options.seed;
  config.prefsFile =
      options.prefs.empty() ? platform::PreferenceStore::defaultPath("sidecut") : options.prefs;
  return config;
}

void startGame(platform::Engine& engine, Presentation presentation) {
  // Input first: the UI reads this frame's pointer events in the same input step.
  auto& input = engine.addSubsystem<platform::Input>();
  engine.addSubsystem<platform::UiSystem>(engine, input);
  if (presentation == Presentation::kWindow) {
    engine.addSubsystem<platform::AudioSystem>(
        engine, std::make_unique<platform::MixerAudioBackend>(engine.log()));
  } else {
    engine.addSubsystem<platform::AudioSystem>(engine);
  }
  engine.addSubsystem<platform::SystemServices>(engine);

  scenes::registerScenes(engine.scenes());
  engine.openScene(scenes::kStartupScene);
}

}  // namespace app
