#pragma once

#include <memory>
#include <string>

#include "platform/component.h"

namespace platform {
class AudioClip;
class AudioSource;
class SceneObject;
class Slider;
}  // namespace platform

// The sound settings: the overall, engine, music and effects volumes restored from the store
// at scene start and saved on every change; the buttons' click; the privacy-policy panel; and
// the maker's two social pages.
class Soundsc : public platform::Component {
 public:
  // The object whose audio source plays the buttons' click; it stays active on every screen
  // (the paint shop hides the camera).
  platform::SceneObject* kamera = nullptr;
  platform::SceneObject* gizlilikPanel = nullptr;
  platform::AudioSource* mpKamera = nullptr;
  std::shared_ptr<const platform::AudioClip> click;
  platform::Slider* playsoundic = nullptr;
  platform::Slider* playsound = nullptr;
  platform::Slider* enginesound = nullptr;
  platform::Slider* effectsound = nullptr;
  platform::Slider* musicsound = nullptr;
  platform::SceneObject* mp1 = nullptr;
  platform::SceneObject* mp2 = nullptr;
  platform::SceneObject* mp3 = nullptr;
  platform::SceneObject* mp4 = nullptr;
  platform::SceneObject* mp5 = nullptr;
  platform::SceneObject* mp6 = nullptr;
  // The maker's pages, opened in the browser by faceOpen and instaOpen.
  std::string faceAddress = "https://www.facebook.com/sidecutgame";
  std::string instaAddress = "https://www.instagram.com/sidecutgame/";

  // Takes the click source and restores each saved volume whose key exists.
  void start() override;

  // Overall volume from the in-game slider (0..1): the listener volume; saved.
  void onvaluePlayOyunici();
  // Overall volume from the main-menu slider (0..1): the listener volume; saved.
  void onvaluePlay();
  // Engine slider (0..1): the engine source at 0.75 below it (silent up to 0.75); saved.
  void onvalueEngine();
  // Effects slider (0..1): the four effect sources at its value; saved.
  void onvalueEffect();
  // Music slider (0..1): the music source at 0.3 below it (silent up to 0.3); saved.
  void onvalueMusic();
  // Plays the click once on the camera's source.
  void buttonSound();
  // Shows the privacy-policy panel.
  void privacyPolicy();
  // Hides the privacy-policy panel.
  void closePrivacy();
  // Opens faceAddress in the browser.
  void faceOpen();
  // Opens instaAddress in the browser.
  void instaOpen();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "Soundsc"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  void setListenerVolume(float volume);
  void applyEngine();
  void applyMusic();
  void applyEffects();
  void openAddress(const std::string& address);
};
