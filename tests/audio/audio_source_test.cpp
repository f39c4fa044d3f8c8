/*
 * Checks AudioSource and AudioSystem against a HeadlessAudioBackend, whose table of voices stands
 * for what would be heard. A test changes the source, ticks the engine so that the change reaches
 * the device, then reads both the source's own state and the voices. The tick in which a sound
 * starts leaves it at time zero; later ticks of a playing source add 0.125 seconds. The clips are
 * silence, since only their names and lengths matter here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/engine.h"

namespace {

using platform::AudioSource;
using platform::AudioSystem;
using platform::Engine;
using platform::HeadlessAudioBackend;
using platform::SceneObject;
namespace synth = platform::synth;

// A binary fraction, so that sums of frame times are exact.
constexpr float kFrame = 0.125F;

platform::EngineConfig quiet() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : engine(quiet()) {
    auto backend = std::make_unique<HeadlessAudioBackend>();
    // The raw pointer is taken before the move below hands the backend over; it stays usable for
    // as long as the engine keeps its audio system.
    device = backend.get();
    audio = &engine.addSubsystem<AudioSystem>(engine, std::move(backend));
    // The callback must have run by the end of the constructor, because the tests use speaker and
    // source without checking them for null.
    engine.openScene("t", [&](Engine& e) {
      speaker = &e.createObject("speaker");
      source = &speaker->addComponent<AudioSource>();
    });
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.tick(kFrame);
    }
  }

  // Names come in the order of the voice table, which the tests expect to be the order in which
  // the sounds were started.
  [[nodiscard]] std::vector<std::string> deviceClips() const {
    std::vector<std::string> clips;
    for (const auto& [id, voice] : device->voices()) {
      clips.push_back(voice.clip);
    }
    return clips;
  }

  // Half a second: four frames.
  std::shared_ptr<const platform::AudioClip> half = synth::makeClip("half", synth::silence(0.5F));
  std::shared_ptr<const platform::AudioClip> quarter =
      synth::makeClip("quarter", synth::silence(0.25F));
  // Declared after the clips and therefore destroyed before them. The four pointers below refer to
  // objects that live inside it.
  Engine engine;
  HeadlessAudioBackend* device = nullptr;
  AudioSystem* audio = nullptr;
  SceneObject* speaker = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, VolumesClampToUnitRangeAndMultiply) {
  struct Case {
    float asked;
    float kept;
  };
  for (const Case c : {Case{-0.5F, 0.0F}, Case{0.0F, 0.0F}, Case{0.25F, 0.25F}, Case{1.0F, 1.0F},
                       Case{3.0F, 1.0F}}) {
    source->setVolume(c.asked);
    audio->setListenerVolume(c.asked);
    EXPECT_EQ(source->volume(), c.kept) << c.asked;
    EXPECT_EQ(audio->listenerVolume(), c.kept) << c.asked;
  }

  source->setVolume(0.5F);
  audio->setListenerVolume(0.5F);
  source->setClip(half);
  source->play();
  run(1);
  ASSERT_EQ(device->voices().size(), 1U);
  // The device hears the product of both volumes, 0.5 * 0.5 = 0.25. Raising the listener to 1.0
  // while the clip plays must lift the same voice to 0.5, so the product is worked out again after
  // the start.
  EXPECT_FLOAT_EQ(device->voices().begin()->second.volume, 0.25F);
  audio->setListenerVolume(1.0F);
  run(1);
  EXPECT_FLOAT_EQ(device->voices().begin()->second.volume, 0.5F);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStart) {
  source->setClip(half);
  source->setLoop(true);
  source->play();
  run(3);
  // Three ticks give 0.25 s, not 0.375 s, because the first one only starts the voice.
  EXPECT_DOUBLE_EQ(source->time(), 0.25);
  const platform::VoiceId first = device->voices().begin()->first;

  source->play();
  // The source's time is back at zero at once, before a tick; the swap of voices on the device is
  // checked one tick later, and a new id proves that the old voice was not reused.
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  run(1);
  ASSERT_EQ(device->voices().size(), 1U) << "the old voice must stop";
  EXPECT_NE(device->voices().begin()->first, first);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, NonLoopingClipEndsAfterItsLengthLoopingWrapsEvenWhileGameIsPaused) {
  engine.time().setTimeScale(0.0F);  // sound runs on real time
  // Both rounds share the source, so the stop at the end of the loop clears the looping sound and
  // its voice.
  for (const bool loop : {false, true}) {
    source->setClip(half);
    source->setLoop(loop);
    source->play();
    run(4);  // the frame it starts in, then 0.375 s
    EXPECT_TRUE(source->isPlaying()) << loop;
    EXPECT_DOUBLE_EQ(source->time(), 0.375) << loop;
    EXPECT_EQ(source->playingClipName(), "half");

    // The fifth tick brings the time to 0.5 s, the length of the clip. A plain clip ends there and
    // a looping one wraps, so both report time zero and only isPlaying and the voice tell them
    // apart.
    run(1);
    EXPECT_EQ(source->isPlaying(), loop);
    EXPECT_DOUBLE_EQ(source->time(), 0.0) << loop;
    EXPECT_EQ(device->voices().size(), loop ? 1U : 0U);
    if (loop) {
      EXPECT_TRUE(device->voices().begin()->second.loop);
      run(2);
      EXPECT_DOUBLE_EQ(source->time(), 0.25);
    } else {
      EXPECT_EQ(source->playingClipName(), "");
    }
    source->stop();
  }
}

TEST_F(AudioSourceTest, MuteKeepsPlayingButSilences) {
  source->setClip(half);
  source->setLoop(true);
  source->setVolume(0.8F);
  source->play();
  run(1);
  source->setMute(true);
  run(2);
  EXPECT_TRUE(source->isPlaying());
  // The time has moved on through the two muted ticks: muting lowers the voice to zero but neither
  // stops nor holds it, and unmuting brings back the source's own volume.
  EXPECT_DOUBLE_EQ(source->time(), 0.25);
  ASSERT_EQ(device->voices().size(), 1U);
  EXPECT_EQ(device->voices().begin()->second.volume, 0.0F);

  source->setMute(false);
  run(1);
  EXPECT_FLOAT_EQ(device->voices().begin()->second.volume, 0.8F);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainSoundAndEnd) {
  const auto music = synth::makeClip("music", synth::silence(2.0F));
  source->setClip(music);
  source->setLoop(true);
  source->setVolume(0.8F);
  source->play();
  source->playOneShot(quarter, 0.5F);
  source->playOneShot(half);
  run(1);
  EXPECT_EQ(source->clip(), music);
  EXPECT_EQ(source->oneShotCount(), 2);
  EXPECT_EQ(source->lastOneShotName(), "half");
  EXPECT_EQ(deviceClips(), (std::vector<std::string>{"music", "quarter", "half"}));
  // The second voice is the quarter clip: its one-shot scale of 0.5 times the source's 0.8 gives
  // 0.4.
  EXPECT_FLOAT_EQ(std::next(device->voices().begin())->second.volume, 0.4F);

  // Two more ticks make 0.25 s, which ends the quarter clip; the two after them make 0.5 s and end
  // the half clip. The looping music goes on under both.
  run(2);
  ASSERT_EQ(source->oneShots().size(), 1U);
  EXPECT_EQ(source->oneShots().front().clip->name(), "half");
  EXPECT_EQ(deviceClips(), (std::vector<std::string>{"music", "half"}));

  run(2);
  EXPECT_TRUE(source->oneShots().empty());
  EXPECT_EQ(deviceClips(), (std::vector<std::string>{"music"}));
  EXPECT_EQ(source->playingClipName(), "music");
  // The count is of one-shots started, so it stays at 2 after both have ended.
  EXPECT_EQ(source->oneShotCount(), 2);
}

TEST_F(AudioSourceTest, PauseHoldsEverySoundWhereItIs) {
  source->setClip(half);
  source->play();
  source->playOneShot(quarter);
  run(2);
  source->pause();
  run(3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.125);
  // Paused sounds keep their voices on the device, marked as paused, so that they can go on from
  // the same place.
  ASSERT_EQ(device->voices().size(), 2U);
  for (const auto& [id, voice] : device->voices()) {
    EXPECT_TRUE(voice.paused) << voice.clip;
  }

  source->unPause();
  // One tick takes both sounds from 0.125 s to 0.25 s, which is the whole length of the one-shot
  // but only half of the main clip.
  run(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.25);
  EXPECT_EQ(deviceClips(), (std::vector<std::string>{"half"})) << "the one-shot has ended";
  EXPECT_FALSE(device->voices().begin()->second.paused);
}

TEST_F(AudioSourceTest, SourcesOfInactiveOrDestroyedObjectsStopSounding) {
  struct Case {
    const char* name;
    std::function<void()> silence;
    std::function<void()> restore;
  };
  // The destroyed case has to come last: it cannot be restored, and source must not be touched
  // after it. The clip and loop setting made once below carry over from case to case.
  const std::vector<Case> cases{
      {"inactive", [&] { speaker->setActive(false); }, [&] { speaker->setActive(true); }},
      {"disabled", [&] { source->setEnabled(false); }, [&] { source->setEnabled(true); }},
      {"destroyed", [&] { engine.destroy(*speaker); }, [] {}},
  };
  source->setClip(half);
  source->setLoop(true);
  for (const Case& c : cases) {
    source->play();
    source->playOneShot(quarter);
    run(1);
    ASSERT_EQ(device->voices().size(), 2U) << c.name;

    c.silence();
    run(1);
    EXPECT_TRUE(device->voices().empty()) << c.name;
    if (std::string(c.name) != "destroyed") {
      EXPECT_FALSE(source->isPlaying()) << c.name;
      EXPECT_TRUE(source->oneShots().empty()) << c.name;
      // Counted just before the refused play, so that exactly one new log line can be put down to
      // it.
      const std::size_t logged = engine.log().lines().size();
      source->play();
      EXPECT_FALSE(source->isPlaying()) << "an inactive source refuses to play";
      EXPECT_EQ(engine.log().lines().size(), logged + 1) << c.name;
    }
    c.restore();
  }
}

}  // namespace
