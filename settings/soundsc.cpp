/*
 * Turns the settings sliders into audio volumes and keeps their positions in the preference store.
 * Each slider callback applies the new value first and then saves it; start() runs the same path
 * backwards, from store to slider to audio source. The apply methods read the slider itself, so a
 * slider must hold its value before they are called. Audio and browser access go through engine
 * subsystems, and a request is dropped when its subsystem is absent.
 */
#include "settings/soundsc.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/system/system_services.h"
#include "platform/ui/widgets.h"
#include "session/saved_keys.h"

namespace {

// The engine and the music sit this far below their sliders, so the lower part of each
// slider is silence (a source's volume stops at 0).
constexpr float kEngineOffset = 0.75F;
// At full slider (1.0) the music source gets 0.7, and the engine source gets 0.25 by its own
// offset.
constexpr float kMusicOffset = 0.3F;

}  // namespace

// Sets each slider without notifying, so the matching volume has to be applied by hand right after
// it. A key that was never saved leaves both the slider and the volume as the scene has them.
void Soundsc::start() {
  mpKamera = platform::audioSourceOf(kamera);
  platform::PreferenceStore& prefs = engine().prefs();
  if (prefs.hasKey(keys::kOverallVolume)) {
    playsound->setValueWithoutNotify(prefs.getFloat(keys::kOverallVolume));
    setListenerVolume(playsound->value());
  }
  if (prefs.hasKey(keys::kEngineVolume)) {
    enginesound->setValueWithoutNotify(prefs.getFloat(keys::kEngineVolume));
    applyEngine();
  }
  if (prefs.hasKey(keys::kMusicVolume)) {
    musicsound->setValueWithoutNotify(prefs.getFloat(keys::kMusicVolume));
    applyMusic();
  }
  if (prefs.hasKey(keys::kEffectsVolume)) {
    effectsound->setValueWithoutNotify(prefs.getFloat(keys::kEffectsVolume));
    applyEffects();
  }
}

// Shares its key with onvaluePlay, so whichever of the two sliders moved last decides the stored
// overall volume.
void Soundsc::onvaluePlayOyunici() {
  setListenerVolume(playsoundic->value());
  engine().prefs().setFloat(keys::kOverallVolume, playsoundic->value());
}

void Soundsc::onvaluePlay() {
  setListenerVolume(playsound->value());
  engine().prefs().setFloat(keys::kOverallVolume, playsound->value());
}

void Soundsc::onvalueEngine() {
  applyEngine();
  // The raw slider position is saved, not the lowered source volume. Otherwise start() would
  // subtract the offset a second time: 0.9 plays at 0.15 and must come back as 0.9.
  engine().prefs().setFloat(keys::kEngineVolume, enginesound->value());
}

void Soundsc::onvalueEffect() {
  applyEffects();
  engine().prefs().setFloat(keys::kEffectsVolume, effectsound->value());
}

void Soundsc::onvalueMusic() {
  applyMusic();
  engine().prefs().setFloat(keys::kMusicVolume, musicsound->value());
}

// Plays through the source that start() took from kamera.
void Soundsc::buttonSound() { mpKamera->playOneShot(click); }

void Soundsc::privacyPolicy() { gizlilikPanel->setActive(true); }

void Soundsc::closePrivacy() { gizlilikPanel->setActive(false); }

void Soundsc::faceOpen() { openAddress(faceAddress); }

void Soundsc::instaOpen() { openAddress(instaAddress); }

void Soundsc::setListenerVolume(float volume) {
  if (auto* audio = engine().subsystem<platform::AudioSystem>()) {
    audio->setListenerVolume(volume);
  }
}

void Soundsc::applyEngine() {
  if (auto* engineSound = platform::audioSourceOf(mp3)) {
    engineSound->setVolume(enginesound->value() - kEngineOffset);
  }
}

void Soundsc::applyMusic() {
  if (auto* music = platform::audioSourceOf(mp1)) {
    music->setVolume(musicsound->value() - kMusicOffset);
  }
}

// One slider drives four objects; an object without an audio source is skipped and the rest are
// still set.
void Soundsc::applyEffects() {
  const float volume = effectsound->value();
  for (platform::SceneObject* effects : {mp2, mp4, mp5, mp6}) {
    if (auto* source = platform::audioSourceOf(effects)) {
      source->setVolume(volume);
    }
  }
}

void Soundsc::openAddress(const std::string& address) {
  if (auto* system = engine().subsystem<platform::SystemServices>()) {
    system->openAddress(address);
  }
}

// The table is built on the first call and shared by all instances, which works because it holds
// member pointers rather than objects. The strings are separate from the method names, so renaming
// a method does not change the name it is listed under.
const platform::OperationTable& Soundsc::operations() const {
  static const auto table = platform::operationsOf<Soundsc>({
      {"onvaluePlayOyunici", &Soundsc::onvaluePlayOyunici},
      {"onvaluePlay", &Soundsc::onvaluePlay},
      {"onvalueEngine", &Soundsc::onvalueEngine},
      {"onvalueEffect", &Soundsc::onvalueEffect},
      {"onvalueMusic", &Soundsc::onvalueMusic},
      {"buttonSound", &Soundsc::buttonSound},
      {"privacyPolicy", &Soundsc::privacyPolicy},
      {"closePrivacy", &Soundsc::closePrivacy},
      {"faceOpen", &Soundsc::faceOpen},
      {"instaOpen", &Soundsc::instaOpen},
  });
  return table;
}

std::vector<platform::WiredField> Soundsc::requiredFields() const {
  return {
      {"kamera", kamera},
      {"gizlilikPanel", gizlilikPanel},
      {"mpKamera", mpKamera},
      {"playsoundic", playsoundic},
      {"playsound", playsound},
      {"enginesound", enginesound},
      {"effectsound", effectsound},
      {"musicsound", musicsound},
      {"mp1", mp1},
      {"mp2", mp2},
      {"mp3", mp3},
      {"mp4", mp4},
      {"mp5", mp5},
      {"mp6", mp6},
  };
}
