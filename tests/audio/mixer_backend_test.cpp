/*
 * Runs MixerAudioBackend on SDL's dummy and disk audio drivers and on a driver name that does not
 * exist, so no sound hardware is needed. MixerScene sets the driver in the environment, then
 * builds an engine whose AudioSystem owns the backend, with one source in its scene. Tests play
 * through that source and tick the engine, then ask the backend how many sounds it is sounding.
 * The disk test also reads back the samples the driver wrote and compares them with the clip's.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// Sets an environment variable for the scope (SDL reads them when audio starts), then restores
// it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // Copied into a string, since the setenv below may overwrite or replace the storage that
      // getenv points to.
      previous_ = old;
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // An empty optional means the variable was not set at all, which differs from being set to an
    // empty string, so it is removed again.
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the scope; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> previous_;
};

struct MixerScene {
  explicit MixerScene(const char* driver)
      : driverScope("SDL_AUDIODRIVER", driver), engine(quiet()) {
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

  // Must stay ahead of engine: members are built in this order, so the driver is chosen before the
  // backend opens, and destroyed in reverse, so it is restored only after the engine has gone.
  ScopedEnv driverScope;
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
  // The noise lasts 2 s, so it still sounds after a tick of a sixtieth of a second, beside the
  // looping hum. Stopping the source must end both.
  scene.source->playOneShot(synth::makeClip("rush", synth::noise(2.0F, 3)));
  scene.engine.tick(1.0F / 60);
  EXPECT_EQ(scene.backend->soundingCount(), 2);

  scene.source->stop();
  scene.engine.tick(1.0F / 60);
  EXPECT_EQ(scene.backend->soundingCount(), 0);
  EXPECT_TRUE(scene.engine.log().lines().empty());
}

TEST(MixerAudioBackend, TheDeviceGetsTheClipsSamplesUnchanged) {
  const std::filesystem::path out =
      std::filesystem::path(testing::TempDir()) /
      ("sidecut_mixer_disk_audio_" + std::to_string(getpid()) + ".raw");
  std::filesystem::remove(out);
  // Declared outside the scene's scope, so the output path is set before the disk driver opens and
  // until after the scene has been torn down.
  const ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
  const std::shared_ptr<const platform::AudioClip> clip = synth::makeClip(
      "chirp", synth::gain(synth::tone(synth::Wave::kTriangle, 0.1F, 300.0F, 900.0F), 0.8F));
  {
    MixerScene scene("disk");
    ASSERT_TRUE(scene.backend->isOpen());
    scene.source->playOneShot(clip);
    scene.engine.tick(1.0F / 60);
    EXPECT_EQ(scene.backend->soundingCount(), 1);
    // The disk device writes in real time: wait until the clip has been mixed out.
    for (int i = 0; i < 200 && scene.backend->soundingCount() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(scene.backend->soundingCount(), 0);
  }

  // Read only after the scene's scope has closed, when the backend is gone and no longer writing.
  std::ifstream in(out, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  // Two bytes make a sample; the division drops an odd last byte, and the copy below takes just
  // the bytes that fit.
  std::vector<std::int16_t> written(bytes.size() / sizeof(std::int16_t));
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(written.size() * 2),
            reinterpret_cast<char*>(written.data()));

  // One mono sample a frame, the clip's own, after however much silence the device began with.
  const std::vector<std::int16_t>& pcm = clip->pcm16();
  const auto nonZero = [](std::int16_t sample) { return sample != 0; };
  // The clip may itself begin with zeros, which cannot be told from the device's silence, so both
  // are lined up on their first non-zero sample. If that is sample 1 of the clip and sample 1025
  // of the file, the clip began at 1024.
  const auto clipStart = std::find_if(pcm.begin(), pcm.end(), nonZero) - pcm.begin();
  const auto heardStart = std::find_if(written.begin(), written.end(), nonZero) - written.begin();
  // Keeps the difference below from going negative, which would place the comparison before the
  // start of the file.
  ASSERT_GE(heardStart, clipStart);
  const auto begin = heardStart - clipStart;
  ASSERT_GE(written.size(), static_cast<std::size_t>(begin) + pcm.size());
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), written.begin() + begin));
  EXPECT_TRUE(std::all_of(written.begin() + begin + static_cast<std::ptrdiff_t>(pcm.size()),
                          written.end(), [](std::int16_t sample) { return sample == 0; }));
  std::filesystem::remove(out);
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
  // The ticks put the clip at 0, 0.125 and 0.25 s, so this third one ends the source's sound and
  // the one-shot on time although no device ever played them.
  scene.engine.tick(0.125F);
  EXPECT_FALSE(scene.source->isPlaying());
  EXPECT_TRUE(scene.source->oneShots().empty());
  EXPECT_EQ(scene.engine.log().lines().size(), 1U);
}

}  // namespace
