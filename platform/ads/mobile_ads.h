#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/event_thread.h"

namespace platform {

class MainThreadQueue;
class MobileAds;

// What a rewarded advert pays, as its ad unit defines it.
struct Reward {
  std::string type;
  double amount = 0.0;
};

// A full-screen advert of the advertising SDK: it loads for an ad unit with a request, may be
// shown once loaded, and reports through its events. The SDK raises every event on its own
// thread and hands it to the main thread, where the handlers run at the start of the next
// frame; a handler therefore always runs on the main thread, after the call that caused it has
// returned. Main thread only.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  // Made by MobileAds; `sdk` is the SDK that loads and shows it.
  explicit FullScreenAd(MobileAds& sdk) : sdk_(&sdk) {}
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  // True once a load has filled and until the advert is shown.
  [[nodiscard]] bool isLoaded() const { return state_ == State::kLoaded; }
  // The request and the ad unit of the latest load.
  [[nodiscard]] const AdRequest& lastRequest() const { return request_; }
  [[nodiscard]] const std::string& adUnitId() const { return adUnitId_; }
  // The thread the latest delivered event was raised on (the SDK's thread once one arrived).
  [[nodiscard]] std::thread::id lastEventThread() const { return lastEventThread_; }

  // A load filled.
  AdEvent<> onAdLoaded;
  // A load failed, with the SDK's message.
  AdEvent<const std::string&> onAdFailedToLoad;
  // The advert covers the screen.
  AdEvent<> onAdOpening;
  // The player closed the advert.
  AdEvent<> onAdClosed;
  // The player followed the advert out of the application.
  AdEvent<> onAdLeavingApplication;

 protected:
  enum class State { kEmpty, kLoading, kLoaded, kShowing, kDestroyed };

  // Starts loading `adUnitId` with `request`; it fills or fails after the SDK's load time.
  void beginLoad(const AdRequest& request, std::string adUnitId);
  // Shows the loaded advert with `screen`'s words; nothing when none is loaded.
  void beginShow(const AdScreen& screen);
  // Raises `event` on the SDK's thread, which hands it to the main thread to run at the start
  // of the next frame; the hand-over is complete when this returns.
  void raiseLater(std::function<void(FullScreenAd&)> event);
  // Hooks of the rewarded video: the advert opened / played to its end.
  virtual void opened() {}
  virtual void watched() {}

  State state_ = State::kEmpty;

 private:
  friend class MobileAds;

  void advance(float seconds);
  void finishLoad();

  MobileAds* sdk_;  // nullptr once the SDK has gone
  AdRequest request_;
  std::string adUnitId_;
  std::string loadError_;  // empty: the load fills
  float loadLeft_ = 0.0F;
  std::thread::id lastEventThread_;
};

// The SDK's one rewarded video, shared by every caller: it pays a reward when watched to its
// end. Events in order: opening, started, rewarded (only when watched to the end), closed.
class RewardBasedVideoAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;

  // Loads a video of `adUnitId` with `request`.
  void loadAd(const AdRequest& request, std::string adUnitId);
  // Shows the video when one is loaded.
  void show();

  // The video started playing.
  AdEvent<> onAdStarted;
  // The video played to its end: the reward is due.
  AdEvent<const Reward&> onAdRewarded;

 protected:
  void opened() override;
  void watched() override;
};

// An interstitial advert of one ad unit. Events in order: opening, closed.
class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(MobileAds& sdk, std::string adUnitId);

  // Loads an advert of the ad unit with `request`.
  void loadAd(const AdRequest& request);
  // Shows the advert when one is loaded.
  void show();
  // Drops the advert and its handlers; it loads and shows nothing afterwards.
  void destroy();

 private:
  std::string unit_;
};

// The local advertising SDK: initialisation with an application id, the shared rewarded
// video and interstitials. Loads take the settings' load time (real seconds, counted by
// advance) and fill or fail by the settings' fill; adverts play on the AdOverlay.
class MobileAds {
 public:
  MobileAds(MainThreadQueue& mainThread, AdOverlay& overlay, const AdvertisingSettings& settings);
  // Ends the SDK's thread; adverts still held elsewhere load and show nothing afterwards.
  ~MobileAds();
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

  // Starts the SDK for the application `appId`; loads asked for before (or with an empty
  // id) fail.
  void initialize(std::string appId);
  [[nodiscard]] bool initialized() const { return !appId_.empty(); }
  // The application id the SDK was started for ("" before).
  [[nodiscard]] const std::string& applicationId() const { return appId_; }
  // The SDK's one rewarded video.
  [[nodiscard]] const std::shared_ptr<RewardBasedVideoAd>& rewardBasedVideo() const {
    return rewardBasedVideo_;
  }
  // A new interstitial of the ad unit `adUnitId`.
  std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId);

  // Advances every load by `seconds` of real time.
  void advance(float seconds);
  // The SDK's own thread.
  [[nodiscard]] std::thread::id eventThread() const { return thread_.id(); }

 private:
  friend class FullScreenAd;

  // Why a load begun now fails, or "" when it fills.
  [[nodiscard]] std::string loadError(const std::string& adUnitId) const;

  MainThreadQueue& mainThread_;
  AdOverlay& overlay_;
  const AdvertisingSettings& settings_;
  std::string appId_;
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo_;
  std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
  EventThread thread_;  // last: it ends first, while everything it may use still exists
};

}  // namespace platform
