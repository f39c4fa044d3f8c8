#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/synth.h"
#include "platform/engine.h"

namespace {

using platform::AudioSource;
using platform::AudioSystem;
using platform::Engine;
using platform::MixerAudioBackend;
namespace synth = platform::synth;

// Sets SDL_AUDIODRIVER for the scope (SDL reads it when audio starts), then restores it.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
      previous_ = old;
    }
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (previous_) {
      setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  AudioDriver(const AudioDriver&) = delete;
  AudioDriver& operator=(const AudioDriver&) = delete;

 private:
  std::optional<std::string> previous_;
};

struct MixerScene {
  explicit MixerScene(const char* driver) : driverScope(driver), engine(quiet()) {
    auto owned = std::make_unique<MixerAudioBackend>(engine.log());
    backend = owned.get();
    engine.addSubsystem<AudioSystem>(engine, std::move(owned));
    engine.openScene(
        "t", [&](Engine& e) { source = &e.createObject("speaker").addComponent<AudioSource>(); });
  }
  static platform::EngineConfig quiet() {
    platform::EngineConfig config;
    config.echoLog = false;
    return config;
  }

  AudioDriver driverScope;
  Engine engine;
  MixerAudioBackend* backend = nullptr;
  AudioSource* source = nullptr;
};

TEST(MixerAudioBackend, PlaysAndStopsOnTheDummyDevice) {
  MixerScene scene("dummy");
  ASSERT_TRUE(scene.backend->isOpen());
  EXPECT_TRUE(scene.engine.log().lines().empty());

  scene.source->setClip(synth::makeClip("hum", synth::tone(synth::Wave::kSine, 0.5F, 220.0F)));
  scene.source->setLoop(true);
  scene.source->play();
  scene.source->playOneShot(synth::makeClip("rush", synth::noise(2.0F, 3)));
  scene.engine.tick(1.0F / 60);
  EXPECT_EQ(scene.backend->soundingCount(), 2);

  scene.source->stop();
  scene.engine.tick(1.0F / 60);
  EXPECT_EQ(scene.backend->soundingCount(), 0);
  EXPECT_TRUE(scene.engine.log().lines().empty());
}

TEST(MixerAudioBackend, WithoutADeviceLogsOnceAndPlaysOnSilently) {
  MixerScene scene("nonexistent");
  EXPECT_FALSE(scene.backend->isOpen());
  ASSERT_EQ(scene.engine.log().lines().size(), 1U);
  EXPECT_TRUE(scene.engine.log().lines().front().starts_with("audio:"));

  scene.source->setClip(synth::makeClip("quarter", synth::silence(0.25F)));
  scene.source->play();
  scene.source->playOneShot(scene.source->clip());
  scene.engine.tick(0.125F);
  scene.engine.tick(0.125F);
  EXPECT_TRUE(scene.source->isPlaying());
  EXPECT_EQ(scene.backend->soundingCount(), 0);
  scene.engine.tick(0.125F);
  EXPECT_FALSE(scene.source->isPlaying());
  EXPECT_TRUE(scene.source->oneShots().empty());
  EXPECT_EQ(scene.engine.log().lines().size(), 1U);
}

}  // namespace
