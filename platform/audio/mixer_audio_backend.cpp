#include "platform/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace {

int mixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0F, 1.0F) * MIX_MAX_VOLUME));
}

}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

MixerAudioBackend::MixerAudioBackend(Log& log) : log_(&log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_->write(std::string("audio: no sound device (") + SDL_GetError() + "), playing silent");
    return;
  }
  audioInitialised_ = true;
  // The mixer works in the clips' own format (mono 16-bit PCM at their rate), so each chunk
  // reads its clip's samples in place; SDL converts the mix to whatever the device plays.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
    log_->write(std::string("audio: could not open the sound device (") + Mix_GetError() +
                "), playing silent");
    return;
  }
  open_ = true;
  channelVoices_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
  if (open_) {
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
  }
  if (audioInitialised_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto found = chunks_.find(clip.get()); found != chunks_.end()) {
    return found->second.chunk.get();
  }
  // The chunk borrows the clip's samples (the mixer only reads them); the cache entry keeps the
  // clip alive as long as the chunk.
  const std::vector<std::int16_t>& pcm = clip->pcm16();
  Mix_Chunk* chunk =
      Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm.data())),
                        static_cast<Uint32>(pcm.size() * sizeof(std::int16_t)));
  if (chunk == nullptr) {
    log_->write("audio: could not prepare clip \"" + clip->name() + "\" (" + Mix_GetError() + ")");
    return nullptr;
  }
  chunks_.emplace(clip.get(), CachedChunk{clip, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk)});
  return chunk;
}

int MixerAudioBackend::channelOf(VoiceId voice) const {
  const auto found = std::find(channelVoices_.begin(), channelVoices_.end(), voice);
  return found == channelVoices_.end() ? -1 : static_cast<int>(found - channelVoices_.begin());
}

int MixerAudioBackend::soundingCount() const { return open_ ? Mix_Playing(-1) : 0; }

VoiceId MixerAudioBackend::start(const std::shared_ptr<const AudioClip>& clip, bool loop,
                                 float volume) {
  // When every channel is busy the sound is dropped: the newest sound is the least missed.
  const int channel = channelOf(0);
  if (!open_ || channel < 0) {
    return 0;
  }
  Mix_Chunk* chunk = chunkFor(clip);
  if (chunk == nullptr) {
    return 0;
  }
  Mix_Volume(channel, mixerVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    return 0;
  }
  const VoiceId voice = nextVoice_++;
  channelVoices_[static_cast<std::size_t>(channel)] = voice;
  return voice;
}

void MixerAudioBackend::setVolume(VoiceId voice, float volume) {
  if (const int channel = channelOf(voice); voice != 0 && channel >= 0) {
    Mix_Volume(channel, mixerVolume(volume));
  }
}

void MixerAudioBackend::setPaused(VoiceId voice, bool paused) {
  if (const int channel = channelOf(voice); voice != 0 && channel >= 0) {
    if (paused) {
      Mix_Pause(channel);
    } else {
      Mix_Resume(channel);
    }
  }
}

void MixerAudioBackend::stop(VoiceId voice) {
  if (const int channel = channelOf(voice); voice != 0 && channel >= 0) {
    Mix_HaltChannel(channel);
    channelVoices_[static_cast<std::size_t>(channel)] = 0;
  }
}

}  // namespace platform
