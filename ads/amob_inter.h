#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "session/game_session.h"

namespace platform {
class InterstitialAd;
}  // namespace platform

// The game scene's interstitial requester: it loads one interstitial when the scene starts,
// which the results screen shows after the run. Its requests are plain (no test device, no
// extras), whatever the player chose about personalised adverts.
class AmobInter : public platform::Component {
 public:
  // The interstitial of this scene.
  std::shared_ptr<platform::InterstitialAd> interstitial;
  // The requester of the current scene.
  static platform::Ref<AmobInter>& instanAdd(platform::Engine& engine) {
    return gameSession(engine).amobInter.instanAdd;
  }
  // The production interstitial unit of this requester (a setting).
  std::string interstitialId = "ca-app-pub-0000000000000000/1111111111";

  AmobInter() = default;
  // Drops the scene's interstitial.
  ~AmobInter() override;
  AmobInter(const AmobInter&) = delete;
  AmobInter& operator=(const AmobInter&) = delete;

  // Claims the instance when it is empty or its component has gone.
  void awake() override;
  // Requests the scene's interstitial.
  void start() override;

  // Makes an interstitial for the requester's unit and loads it with a plain request.
  void RequestInterstitial();
  // True when the interstitial has loaded.
  [[nodiscard]] bool requestControl() const;
  // Shows the interstitial; the caller tests requestControl first.
  void ShowInters();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "AmobInter"; }
};
