#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_request.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "session/game_session.h"
#include "session/saved_keys.h"

namespace platform {
class Advertising;
class InterstitialAd;
class RewardBasedVideoAd;
class SceneObject;
struct Reward;
}  // namespace platform

// The advert manager, one for the whole run of the application: it asks the player once
// whether adverts may be personalised, starts the advertising SDK, loads and shows the
// rewarded video with which a crashed car continues, and offers interstitial operations to
// scene controls. Every identifier is a setting (a field the scene may change); the defaults
// below are placeholders for the production units and the SDK's published sample units.
class AdmobManager : public platform::Component {
 public:
  // Which identifiers the manager uses: the SDK's sample units or the production ones.
  enum class TestMode { Enabled = 0, Disabled = 1 };

  TestMode testMode = TestMode::Disabled;
  // The consent panel; optional.
  platform::SceneObject* ConsentDisplay = nullptr;
  // Interstitial / rewarded-video operations do nothing when false.
  bool enableInterstitialAds = true;
  bool enableRewardedAds = true;
  // Production identifiers.
  std::string androidAppId = "ca-app-pub-0000000000000000~0000000000";
  std::string androidInterstitialId = "ENTER_INTERSTITIAL_ID_HERE";
  std::string androidRewardedVideoId = "ca-app-pub-0000000000000000/0000000000";
  // The surviving manager.
  static platform::Ref<AdmobManager>& instance(platform::Engine& engine) {
    return gameSession(engine).admobManager.instance;
  }
  // The SDK's published sample identifiers, used in test mode.
  std::string testAppId = "ca-app-pub-3940256099942544~3347511713";
  std::string testInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  std::string testRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
  // The device that every request asks test adverts for.
  std::string testDevice = "SIMULATOR";
  // The saved consent: 1 accepted, 0 declined, absent not yet asked.
  static constexpr std::string_view PersonalizedAdsKey = keys::kPersonalizedAds;
  // The player accepted personalised adverts.
  bool personalizedAds = false;
  // The identifiers chosen when the manager starts.
  std::string ActiveAppId;
  std::string ActiveInterstitialId;
  std::string ActiveRewardedVideoId;
  // The SDK's shared rewarded video, and the current interstitial.
  std::shared_ptr<platform::RewardBasedVideoAd> rewardBasedVideo;
  std::shared_ptr<platform::InterstitialAd> interstitial;
  // A reward was granted for the video now closing.
  bool a = false;

  AdmobManager() = default;
  // Lets go of the interstitial and of the rewarded video's handlers.
  ~AdmobManager() override;
  AdmobManager(const AdmobManager&) = delete;
  AdmobManager& operator=(const AdmobManager&) = delete;

  // Claims the instance and survives scene loads, or removes itself as a second manager.
  void awake() override;
  // Chooses the identifiers, checks the consent, starts the SDK and attaches the video's
  // handlers (the surviving manager only).
  void start() override;
  // Keeps the consent panel above a newly loaded scene while it asks.
  void update() override;

  // Asks for consent when none is saved; otherwise reads it.
  void CheckConsent();
  // Shows the consent panel.
  void RequestConsent();
  // Saves consent to personalised adverts and writes the store to storage at once.
  void AcceptConsent();
  // Saves the refusal and writes the store to storage at once.
  void DeclineConsent();
  // A request with the test device; not personalised unless the player accepted.
  [[nodiscard]] platform::AdRequest CreateAdRequest() const;

  // Replaces the interstitial with a new one and loads it.
  void RequestInterstitial();
  // Shows the interstitial when it has loaded.
  void ShowInterstitialAd();
  // True when the interstitial has loaded.
  [[nodiscard]] bool CheckInterstitialStatus() const;
  // Detaches the interstitial's handlers and destroys it.
  void DestroyInterstitial();

  // Loads the shared rewarded video.
  void RequestRewardBasedVideo();
  // Shows the rewarded video when it has loaded.
  void ShowRewardedAd();
  // True when the rewarded video has loaded.
  [[nodiscard]] bool CheckRewardedVideoStatus() const;
  // Detaches the rewarded video's handlers; the shared video itself stays.
  void DestroyRewardBasedVideo();
  // Quits the application.
  void QuitApplication();

  // Interstitial handlers: nothing to do.
  void HandleOnAdLoaded() {}
  void HandleOnAdFailedToLoad(const std::string& /*message*/) {}
  void HandleOnAdOpened() {}
  void HandleOnAdClosed() {}
  void HandleOnAdLeavingApplication() {}

  // Rewarded-video handlers: each writes its line to the log.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  // The reward is due for the video now playing.
  void HandleRewardBasedVideoRewarded(const platform::Reward& reward);
  // The video closed: the crashed car continues when the reward came, else the crash
  // countdown resumes.
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "AdmobManager"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  using HandlerId = std::uint64_t;

  [[nodiscard]] platform::Advertising* advertising() const;
  void detachInterstitial();
  void detachRewardedVideo();

  std::array<HandlerId, 5> interstitialHandlers_{};
  std::array<HandlerId, 7> rewardedHandlers_{};
};
