/*
 * Turns the parsed options into a configured engine with its services, scenes and opening scene. A
 * caller builds the engine from engineConfig, asks storeUsable before going on, then calls
 * startGame, which adds everything the scenes may use before it opens the first one. The
 * presentation decides the audio backend here, and the advert choice sets both the network state
 * and the advert settings.
 */
#include "app/game_setup.h"

#include "platform/ads/advertising.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/graphics/particle_simulation.h"
#include "platform/graphics/texture.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/system/system_services.h"
#include "platform/ui/ui_system.h"
#include "scenes/ads_prefab.h"
#include "scenes/scene_list.h"

namespace app {

platform::EngineConfig engineConfig(const AppOptions& options) {
  platform::EngineConfig config;
  config.seed = options.seed;
  config.prefsFile =
      options.prefs.empty() ? platform::PreferenceStore::defaultPath("sidecut") : options.prefs;
  return config;
}

bool storeUsable(const platform::Engine& engine, std::ostream& err) {
  const auto& refusal = engine.prefs().refusal();
  if (!refusal) {
    return true;
  }
  // A store that is in use gets its own wording with the file's path; the other reasons bring
  // their text in the refusal.
  if (refusal->reason == platform::PreferenceStore::Refusal::Reason::kInUse) {
    err << "sidecut is already running with this store: " << refusal->file.string() << '\n';
  } else {
    err << "sidecut: the preference store " << refusal->message << '\n';
  }
  return false;
}

void announceSeed(const AppOptions& options, std::ostream& err) {
  err << "sidecut: seed " << options.seed << '\n';
}

void addServices(platform::Engine& engine, Presentation presentation, platform::AdFill ads) {
  // Input first: the UI reads this frame's pointer events in the same input step.
  auto& input = engine.addSubsystem<platform::Input>();
  engine.addSubsystem<platform::UiSystem>(engine, input);
  engine.addSubsystem<platform::PhysicsWorld>();
  engine.addSubsystem<platform::AnimationSystem>();
  engine.addSubsystem<platform::ParticleSimulation>();
  engine.addSubsystem<platform::TextureLibrary>();
  // Both branches add an AudioSystem, so code that looks it up finds one in either mode; only the
  // window passes it a mixer backend.
  if (presentation == Presentation::kWindow) {
    engine.addSubsystem<platform::AudioSystem>(
        engine, std::make_unique<platform::MixerAudioBackend>(engine.log()));
  } else {
    engine.addSubsystem<platform::AudioSystem>(engine);
  }
  auto& system = engine.addSubsystem<platform::SystemServices>(engine);
  // The host's own interfaces do not count: a machine without any still fills adverts, and
  // "offline" finds no network anywhere.
  system.network().setOverride(platform::networkReachable(ads));
  // Takes the same `ads` value as the network override above, so the two cannot disagree.
  engine.addSubsystem<platform::Advertising>(engine, scenes::advertisingSettings(ads));

  scenes::registerScenes(engine.scenes());
}

void startGame(platform::Engine& engine, Presentation presentation, platform::AdFill ads) {
  addServices(engine, presentation, ads);
  // Must follow addServices, which registers the scene opened here.
  engine.openScene(scenes::kStartupScene);
}

}  // namespace app
