/*
 * Moves each advert through empty, loading, loaded and showing, and reports every step through
 * events. advance() counts a load down, beginShow() hands the advert to the shared overlay, and
 * the overlay's callbacks bring the advert back to empty. State changes at once, but handlers run
 * later: raiseLater() passes each event through the SDK's thread to the main-thread queue. Adverts
 * refer back to the SDK by sdk_, which is cleared when the SDK goes.
 */
#include "platform/ads/mobile_ads.h"

#include <utility>

#include "platform/main_thread_queue.h"

namespace platform {
namespace {

const AdScreen kRewardedScreen{"Rewarded video", "Reward in", "Reward earned"};
const AdScreen kInterstitialScreen{"Advert", "Ends in", "Advert finished"};
const Reward kReward{"Reward", 1.0};

}  // namespace

void FullScreenAd::beginLoad(const AdRequest& request, std::string adUnitId) {
  if (sdk_ == nullptr || state_ == State::kDestroyed) {
    return;
  }
  request_ = request;
  adUnitId_ = std::move(adUnitId);
  switch (state_) {
    case State::kLoading:  // the load under way carries on, for the new request
      // Only the outcome is worked out again; loadLeft_ is kept. A load with 0.4 seconds left
      // still ends in 0.4 seconds, but fills or fails for the new ad unit.
      loadError_ = sdk_->loadError(adUnitId_);
      return;
    case State::kLoaded:  // one is ready already
      raiseLater([](FullScreenAd& ad) { ad.onAdLoaded.raise(); });
      return;
    case State::kShowing:
      raiseLater([](FullScreenAd& ad) { ad.onAdFailedToLoad.raise("An advert is showing"); });
      return;
    case State::kEmpty:
    case State::kDestroyed:
      break;
  }
  state_ = State::kLoading;
  // The outcome is fixed when the load begins, so calling initialize() while it runs does not turn
  // a failure into a fill.
  loadError_ = sdk_->loadError(adUnitId_);
  loadLeft_ = sdk_->settings_.loadSeconds;
}

void FullScreenAd::advance(float seconds) {
  if (state_ != State::kLoading) {
    return;
  }
  loadLeft_ -= seconds;
  if (loadLeft_ <= 0.0F) {
    finishLoad();
  }
}

void FullScreenAd::finishLoad() {
  if (loadError_.empty()) {
    state_ = State::kLoaded;
    raiseLater([](FullScreenAd& ad) { ad.onAdLoaded.raise(); });
    return;
  }
  state_ = State::kEmpty;
  // The message is copied into the event, because a new load could overwrite loadError_ before the
  // handlers run.
  raiseLater([message = loadError_](FullScreenAd& ad) { ad.onAdFailedToLoad.raise(message); });
}

void FullScreenAd::beginShow(const AdScreen& screen) {
  if (sdk_ == nullptr || state_ != State::kLoaded) {
    return;
  }
  // Weak, so callbacks held by the overlay do not keep a dropped advert alive. If it has gone by
  // the time one runs, the callback does nothing.
  const std::weak_ptr<FullScreenAd> self = weak_from_this();
  AdCallbacks callbacks;
  callbacks.watched = [self] {
    if (auto ad = self.lock(); ad && ad->state_ == State::kShowing) {
      ad->watched();
    }
  };
  callbacks.visited = [self] {
    if (auto ad = self.lock(); ad && ad->state_ == State::kShowing) {
      ad->raiseLater([](FullScreenAd& shown) { shown.onAdLeavingApplication.raise(); });
    }
  };
  callbacks.closed = [self](bool /*watchedToEnd*/) {
    if (auto ad = self.lock(); ad && ad->state_ == State::kShowing) {
      // Empty from this moment, so a new load can begin before the onAdClosed handlers have run.
      ad->state_ = State::kEmpty;
      ad->raiseLater([](FullScreenAd& shown) { shown.onAdClosed.raise(); });
    }
  };
  if (!sdk_->overlay_.open(screen, std::move(callbacks))) {
    return;  // another advert covers the screen; this one stays loaded
  }
  // Set only once the overlay has accepted the advert. The opening event is queued before opened()
  // adds its own, which keeps opening ahead of started.
  state_ = State::kShowing;
  raiseLater([](FullScreenAd& ad) { ad.onAdOpening.raise(); });
  opened();
}

void FullScreenAd::raiseLater(std::function<void(FullScreenAd&)> event) {
  if (sdk_ == nullptr) {
    return;
  }
  MainThreadQueue& mainThread = sdk_->mainThread_;
  sdk_->thread_.post([&mainThread, self = weak_from_this(), event = std::move(event)] {
    // On the SDK's thread: hand the event to the main thread, which raises it.
    mainThread.post([self, event, raisedOn = std::this_thread::get_id()] {
      // Checked at delivery, so events already queued when destroy() is called, or when the last
      // owner lets go, are dropped.
      if (auto ad = self.lock(); ad && ad->state_ != State::kDestroyed) {
        ad->lastEventThread_ = raisedOn;
        event(*ad);
      }
    });
  });
  // Handed over before this returns, so the event runs at the start of the next frame
  // whatever the machine's speed and however the call was reached.
  sdk_->thread_.waitIdle();
}

void RewardBasedVideoAd::loadAd(const AdRequest& request, std::string adUnitId) {
  beginLoad(request, std::move(adUnitId));
}

void RewardBasedVideoAd::show() { beginShow(kRewardedScreen); }

void RewardBasedVideoAd::opened() {
  // The cast holds because raiseLater() hands the event the same object it was called on.
  raiseLater([](FullScreenAd& ad) { static_cast<RewardBasedVideoAd&>(ad).onAdStarted.raise(); });
}

void RewardBasedVideoAd::watched() {
  raiseLater(
      [](FullScreenAd& ad) { static_cast<RewardBasedVideoAd&>(ad).onAdRewarded.raise(kReward); });
}

InterstitialAd::InterstitialAd(MobileAds& sdk, std::string adUnitId)
    : FullScreenAd(sdk), unit_(std::move(adUnitId)) {}

void InterstitialAd::loadAd(const AdRequest& request) { beginLoad(request, unit_); }

void InterstitialAd::show() { beginShow(kInterstitialScreen); }

void InterstitialAd::destroy() {
  // Besides refusing later loads and shows, this makes the overlay's callbacks ignore the advert
  // if it is still on screen. The overlay itself stays up until closed.
  state_ = State::kDestroyed;
  onAdLoaded.detachAll();
  onAdFailedToLoad.detachAll();
  onAdOpening.detachAll();
  onAdClosed.detachAll();
  onAdLeavingApplication.detachAll();
}

MobileAds::MobileAds(MainThreadQueue& mainThread, AdOverlay& overlay,
                     const AdvertisingSettings& settings)
    : mainThread_(mainThread),
      overlay_(overlay),
      settings_(settings),
      rewardBasedVideo_(std::make_shared<RewardBasedVideoAd>(*this)) {}

MobileAds::~MobileAds() {
  // Adverts are shared and may outlive the SDK. With sdk_ null, their load, show and raise calls
  // return early instead of reaching a destroyed object.
  rewardBasedVideo_->sdk_ = nullptr;
  for (const auto& weak : interstitials_) {
    if (const auto ad = weak.lock()) {
      ad->sdk_ = nullptr;
    }
  }
}

void MobileAds::initialize(std::string appId) { appId_ = std::move(appId); }

std::shared_ptr<InterstitialAd> MobileAds::createInterstitial(std::string adUnitId) {
  auto ad = std::make_shared<InterstitialAd>(*this, std::move(adUnitId));
  // Held weakly: the caller owns the interstitial, and advance() removes the entry once it has
  // expired.
  interstitials_.push_back(ad);
  return ad;
}

void MobileAds::advance(float seconds) {
  std::erase_if(interstitials_, [](const auto& weak) { return weak.expired(); });
  rewardBasedVideo_->advance(seconds);
  for (const auto& weak : interstitials_) {
    if (const auto ad = weak.lock()) {
      ad->advance(seconds);
    }
  }
}

std::string MobileAds::loadError(const std::string& adUnitId) const {
  // Tested first, so an empty ad unit id before initialisation reports the missing initialisation.
  if (!initialized()) {
    return "The SDK is not initialised";
  }
  if (adUnitId.empty()) {
    return "Invalid ad unit id";
  }
  switch (settings_.fill) {
    case AdFill::kFill:
      return {};
    case AdFill::kNoFill:
      return "No fill";
    case AdFill::kOffline:
      return "Network error";
  }
  return {};
}

}  // namespace platform
