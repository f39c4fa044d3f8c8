#pragma once

#include <functional>
#include <string>

#include "platform/handle.h"

namespace platform {

class Button;
class Engine;
class Label;
class SceneObject;

// The words an advert shows while it plays.
struct AdScreen {
  // The heading, e.g. "Advert".
  std::string title;
  // Shown before the whole seconds left, e.g. "Ends in".
  std::string waiting;
  // Shown once the advert has played to its end.
  std::string watched;
};

// What the player does with an advert, reported to whoever showed it.
struct AdCallbacks {
  // The advert has played to its end (it stays up until closed).
  std::function<void()> watched;
  // The close button: `watchedToEnd` tells whether the advert had played to its end.
  std::function<void(bool watchedToEnd)> closed;
  // The learn-more button; when empty the advert has no such button.
  std::function<void()> visited;
};

// The full-screen player of the local advert network: a cover over the whole screen with a
// title, a picture, a countdown ("adCountdown"), a close button ("adClose") and, for adverts
// that can be visited, a learn-more button ("adVisit"). One advert plays at a time. Its objects
// are made on first use under one root, "adOverlay", that is kept across scene loads and above
// the scene's own interface while an advert plays, so the advert takes every press.
class AdOverlay {
 public:
  // `watchSeconds`: how long an advert plays before it counts as watched.
  AdOverlay(Engine& engine, float watchSeconds);

  // Starts playing an advert; false (and nothing shown) while another one plays.
  bool open(const AdScreen& screen, AdCallbacks callbacks);
  // True while an advert is up.
  [[nodiscard]] bool showing() const { return showing_; }
  // Advances the advert by `seconds` of real time.
  void advance(float seconds);
  // Keeps the overlay above every other root object while it shows (after a scene load).
  void keepOnTop();
  // What the close button does: takes the advert down and reports it.
  void close();

 private:
  void build();
  void showCountdown();

  Engine& engine_;
  float watchSeconds_;
  Ref<SceneObject> root_;
  Label* title_ = nullptr;
  Label* countdown_ = nullptr;
  Label* closeCaption_ = nullptr;
  SceneObject* visit_ = nullptr;
  AdScreen screen_;
  AdCallbacks callbacks_;
  float elapsed_ = 0.0F;
  int shownSeconds_ = -1;
  bool showing_ = false;
  bool watched_ = false;
};

}  // namespace platform
