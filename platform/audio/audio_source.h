#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"

namespace platform {

class AudioSystem;
class SceneObject;

// Plays clips from a scene object: one main sound (clip, loop) and any number of one-shots
// layered over it. The AudioSystem advances playback by real time at the end of each frame
// and stops the sounds of a source whose object goes inactive or is destroyed. Without an
// AudioSystem in the engine the state still changes but time does not advance.
class AudioSource : public Component {
 public:
  // One sounding clip and how far it has played.
  struct Sound {
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volumeScale = 1.0F;
    // Seconds into the clip.
    double time = 0.0;
    // Tells sounds of this source apart; never 0.
    std::uint64_t serial = 0;
    // Started this frame: the device begins it at the frame's end, so time starts next frame.
    bool fresh = true;
  };

  [[nodiscard]] std::string_view typeName() const override { return "AudioSource"; }
  void hashState(StateHash& hash) const override;

  // The main clip; a different clip stops the main sound.
  void setClip(std::shared_ptr<const AudioClip> clip);
  [[nodiscard]] const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Whether the main sound repeats; read when play() starts it.
  void setLoop(bool loop) { loop_ = loop; }
  [[nodiscard]] bool loop() const { return loop_; }
  // A muted source keeps playing, silently.
  void setMute(bool mute) { mute_ = mute; }
  [[nodiscard]] bool mute() const { return mute_; }
  // Volume 0..1; values outside are clamped.
  void setVolume(float volume);
  [[nodiscard]] float volume() const { return volume_; }

  // Plays the clip from its start, replacing the main sound; refused (with a log line) when
  // the source is not active and enabled or has no clip.
  void play();
  // Ends the main sound and every one-shot.
  void stop();
  // Holds every sound where it is until unPause() or play().
  void pause();
  void unPause();
  // Plays `clip` once over whatever sounds, at volume × volumeScale; leaves clip() alone.
  void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0F);

  // The main sound is playing and not paused.
  [[nodiscard]] bool isPlaying() const { return playing_.has_value() && !paused_; }
  [[nodiscard]] bool isPaused() const { return paused_; }
  // Seconds into the main sound; 0 when none plays.
  [[nodiscard]] double time() const { return playing_ ? playing_->time : 0.0; }
  // The main sound, if any (paused or not).
  [[nodiscard]] const std::optional<Sound>& playing() const { return playing_; }
  // The name of the main sound's clip; empty when none plays.
  [[nodiscard]] std::string_view playingClipName() const;
  // The one-shots sounding now, oldest first.
  [[nodiscard]] const std::vector<Sound>& oneShots() const { return oneShots_; }
  // How many one-shots were started, ever.
  [[nodiscard]] int oneShotCount() const { return oneShotCount_; }
  // The clip name of the latest one-shot started; empty before the first.
  [[nodiscard]] std::string_view lastOneShotName() const;

 private:
  friend class AudioSystem;

  // Moves every unpaused sound on by `seconds` of real time and drops those that ended.
  void advance(double seconds);
  // Whether the source may start a sound now; logs why not.
  bool mayStart(const std::shared_ptr<const AudioClip>& clip, std::string_view what);
  Sound makeSound(std::shared_ptr<const AudioClip> clip, bool loop, float volumeScale);

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1.0F;
  bool paused_ = false;
  std::optional<Sound> playing_;
  std::vector<Sound> oneShots_;
  std::shared_ptr<const AudioClip> lastOneShot_;
  int oneShotCount_ = 0;
  std::uint64_t nextSerial_ = 1;
  AudioSystem* system_ = nullptr;
};

// The audio source on `object`, or null when it has none.
AudioSource* audioSourceOf(SceneObject* object);

}  // namespace platform
