#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace scenes {

// The game's sound clips, made once per process on first use and shared by every scene load.
// Every clip is synthesised (no sound files): music loops, the engine loop, pickups, the crash,
// and the interface blips.
class SoundBank {
 public:
  // The bank, synthesised on the first call (thread-safe), the same object afterwards.
  static const SoundBank& instance();

  // The clip named `name` (e.g. "music1", "coinM"); nullptr for a name the bank lacks.
  [[nodiscard]] std::shared_ptr<const platform::AudioClip> clip(std::string_view name) const;

 private:
  SoundBank();

  std::map<std::string, std::shared_ptr<const platform::AudioClip>, std::less<>> clips_;
};

}  // namespace scenes
