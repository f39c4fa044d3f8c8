/*
 * Runs the consent question, the interstitial and the rewarded video from one manager, reached
 * through the game session. awake lets a single manager claim that place; start then picks the
 * identifiers, checks the saved consent, initialises the SDK and attaches the video's handlers, so
 * a rewarded video can be requested only after start. An advert is requested first and shown
 * later, once its status check answers true. The handlers hold a raw pointer to the manager, which
 * is why their ids are stored for detaching. The flag `a` carries the reward from the rewarded
 * event to the closed event.
 */
#include "ads/admob_manager.h"

#include "platform/ads/advertising.h"
#include "platform/engine.h"

namespace {

// The request extra that asks for adverts that are not personalised.
constexpr const char* kNonPersonalizedKey = "npa";
constexpr const char* kNonPersonalizedValue = "1";

// A null panel is passed over, so the consent can still be read and saved where no panel is set.
void setShown(platform::SceneObject* panel, bool shown) {
  if (panel != nullptr) {
    panel->setActive(shown);
  }
}

}  // namespace

// The two Destroy calls do nothing for a kind whose enable flag is false, so the detach calls
// after them cover a flag that was switched off once handlers were attached.
AdmobManager::~AdmobManager() {
  DestroyInterstitial();
  DestroyRewardBasedVideo();
  // Whatever the flags say now, no handler may outlive the manager.
  detachInterstitial();
  detachRewardedVideo();
}

// The first manager fills the empty place. A later one asks for its own destruction and returns
// early, so it neither replaces the first nor is kept across loads.
void AdmobManager::awake() {
  if (instance(engine()).exists() && instance(engine()).get() != this) {
    engine().destroy(object());
    return;
  }
  instance(engine()) = this;
  engine().keepAcrossLoads(object());
}

void AdmobManager::start() {
  if (instance(engine()).get() != this) {
    return;  // a second manager, on its way out
  }
  if (testMode == TestMode::Disabled) {
    ActiveAppId = androidAppId;
    if (enableInterstitialAds) {
      ActiveInterstitialId = androidInterstitialId;
    }
    if (enableRewardedAds) {
      ActiveRewardedVideoId = androidRewardedVideoId;
    }
  } else {
    ActiveAppId = testAppId;
    if (enableInterstitialAds) {
      ActiveInterstitialId = testInterstitialId;
    }
    if (enableRewardedAds) {
      ActiveRewardedVideoId = testRewardedVideoId;
    }
    enableInterstitialAds = true;
    enableRewardedAds = true;
  }

  // Comes before the subsystem test, so the question is asked even where there is no advertising.
  // It does not wait for the answer: with no choice saved, personalizedAds stays false until the
  // player accepts.
  CheckConsent();

  platform::Advertising* ads = advertising();
  if (ads == nullptr) {
    return;
  }
  ads->mobileAds().initialize(ActiveAppId);
  if (enableRewardedAds) {
    rewardBasedVideo = ads->mobileAds().rewardBasedVideo();
    platform::RewardBasedVideoAd& video = *rewardBasedVideo;
    // detachRewardedVideo relies on the positions in this list: the id at index 4 belongs to
    // onAdRewarded, for instance. An event added here needs the same position there and a larger
    // array.
    rewardedHandlers_ = {
        video.onAdLoaded.attach([this] { HandleRewardBasedVideoLoaded(); }),
        video.onAdFailedToLoad.attach(
            [this](const std::string& message) { HandleRewardBasedVideoFailedToLoad(message); }),
        video.onAdOpening.attach([this] { HandleRewardBasedVideoOpened(); }),
        video.onAdStarted.attach([this] { HandleRewardBasedVideoStarted(); }),
        video.onAdRewarded.attach(
            [this](const platform::Reward& reward) { HandleRewardBasedVideoRewarded(reward); }),
        video.onAdClosed.attach([this] { HandleRewardBasedVideoClosed(); }),
        video.onAdLeavingApplication.attach([this] { HandleRewardBasedVideoLeftApplication(); }),
    };
  }
}

void AdmobManager::update() {
  if (ConsentDisplay == nullptr || !ConsentDisplay->activeInHierarchy()) {
    return;
  }
  // Roots draw and take presses in order, so the panel goes last, under a playing advert.
  platform::Advertising* ads = advertising();
  const bool advertShowing = ads != nullptr && ads->overlay().showing();
  // Comparing with the last root skips the move when this object is already there, so the order is
  // not touched on every frame.
  if (!advertShowing && engine().roots().back() != &object()) {
    object().setParent(nullptr);
  }
}

void AdmobManager::CheckConsent() {
  platform::PreferenceStore& prefs = engine().prefs();
  // A missing key means not yet asked, which differs from a saved 0: the first shows the panel,
  // the second hides it and leaves adverts not personalised. A saved value other than 1 also reads
  // as declined.
  if (!prefs.hasKey(PersonalizedAdsKey)) {
    RequestConsent();
    return;
  }
  setShown(ConsentDisplay, false);
  personalizedAds = prefs.getInt(PersonalizedAdsKey, 0) == 1;
}

void AdmobManager::RequestConsent() { setShown(ConsentDisplay, true); }

void AdmobManager::AcceptConsent() {
  engine().prefs().setInt(PersonalizedAdsKey, 1);
  engine().prefs().save();
  // The field changes along with the store, so the next CreateAdRequest follows the choice; a
  // request built earlier keeps its old setting.
  personalizedAds = true;
  setShown(ConsentDisplay, false);
}

void AdmobManager::DeclineConsent() {
  // Saving 0 instead of leaving the key out keeps the question from coming back at the next start.
  engine().prefs().setInt(PersonalizedAdsKey, 0);
  engine().prefs().save();
  personalizedAds = false;
  setShown(ConsentDisplay, false);
}

platform::AdRequest AdmobManager::CreateAdRequest() const {
  platform::AdRequest request;
  request.addTestDevice(testDevice);
  if (!personalizedAds) {
    request.addExtra(kNonPersonalizedKey, kNonPersonalizedValue);
  }
  return request;
}

void AdmobManager::RequestInterstitial() {
  platform::Advertising* ads = advertising();
  if (!enableInterstitialAds || ads == nullptr) {
    return;
  }
  // The old handlers are detached first, because their ids are overwritten below and could not be
  // used afterwards.
  if (interstitial != nullptr) {
    detachInterstitial();
    interstitial->destroy();
  }
  interstitial = ads->mobileAds().createInterstitial(ActiveInterstitialId);
  platform::InterstitialAd& ad = *interstitial;
  interstitialHandlers_ = {
      ad.onAdLoaded.attach([this] { HandleOnAdLoaded(); }),
      ad.onAdFailedToLoad.attach(
          [this](const std::string& message) { HandleOnAdFailedToLoad(message); }),
      ad.onAdOpening.attach([this] { HandleOnAdOpened(); }),
      ad.onAdClosed.attach([this] { HandleOnAdClosed(); }),
      ad.onAdLeavingApplication.attach([this] { HandleOnAdLeavingApplication(); }),
  };
  // Loading comes after the handlers are attached, so that no load or failure event is missed.
  ad.loadAd(CreateAdRequest());
}

void AdmobManager::ShowInterstitialAd() {
  if (CheckInterstitialStatus()) {
    interstitial->show();
  }
}

bool AdmobManager::CheckInterstitialStatus() const {
  return interstitial != nullptr && interstitial->isLoaded();
}

void AdmobManager::DestroyInterstitial() {
  if (!enableInterstitialAds || interstitial == nullptr) {
    return;
  }
  // Detaching needs the pointer, so it comes before the reset. After that CheckInterstitialStatus
  // answers false until the next request.
  detachInterstitial();
  interstitial->destroy();
  interstitial.reset();
}

void AdmobManager::detachInterstitial() {
  if (interstitial == nullptr) {
    return;
  }
  // The indexes follow the order of attachment in RequestInterstitial, from 0 for loaded to 4 for
  // leaving the application.
  interstitial->onAdLoaded.detach(interstitialHandlers_[0]);
  interstitial->onAdFailedToLoad.detach(interstitialHandlers_[1]);
  interstitial->onAdOpening.detach(interstitialHandlers_[2]);
  interstitial->onAdClosed.detach(interstitialHandlers_[3]);
  interstitial->onAdLeavingApplication.detach(interstitialHandlers_[4]);
  interstitialHandlers_ = {};
}

void AdmobManager::RequestRewardBasedVideo() {
  if (enableRewardedAds && rewardBasedVideo != nullptr) {
    rewardBasedVideo->loadAd(CreateAdRequest(), ActiveRewardedVideoId);
  }
}

void AdmobManager::ShowRewardedAd() {
  if (CheckRewardedVideoStatus()) {
    rewardBasedVideo->show();
  }
}

bool AdmobManager::CheckRewardedVideoStatus() const {
  return rewardBasedVideo != nullptr && rewardBasedVideo->isLoaded();
}

void AdmobManager::DestroyRewardBasedVideo() {
  if (enableRewardedAds) {
    detachRewardedVideo();
  }
}

void AdmobManager::detachRewardedVideo() {
  if (rewardBasedVideo == nullptr) {
    return;
  }
  platform::RewardBasedVideoAd& video = *rewardBasedVideo;
  video.onAdLoaded.detach(rewardedHandlers_[0]);
  video.onAdFailedToLoad.detach(rewardedHandlers_[1]);
  video.onAdOpening.detach(rewardedHandlers_[2]);
  video.onAdStarted.detach(rewardedHandlers_[3]);
  video.onAdRewarded.detach(rewardedHandlers_[4]);
  video.onAdClosed.detach(rewardedHandlers_[5]);
  video.onAdLeavingApplication.detach(rewardedHandlers_[6]);
  rewardedHandlers_ = {};
}

void AdmobManager::QuitApplication() { engine().requestQuit(); }

void AdmobManager::HandleRewardBasedVideoLoaded() {
  engine().log().write("HandleRewardBasedVideoLoaded event received");
}

void AdmobManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  engine().log().write("HandleRewardBasedVideoFailedToLoad event received with message: " +
                       message);
}

void AdmobManager::HandleRewardBasedVideoOpened() {
  engine().log().write("HandleRewardBasedVideoOpened event received");
}

void AdmobManager::HandleRewardBasedVideoStarted() {
  engine().log().write("HandleRewardBasedVideoStarted event received");
}

void AdmobManager::HandleRewardBasedVideoRewarded(const platform::Reward& /*reward*/) {
  engine().log().write("HandleRewardBasedVideoRewarded event received");
  a = true;
}

void AdmobManager::HandleRewardBasedVideoClosed() {
  engine().log().write("HandleRewardBasedVideoClosed event received");
  // If a video is rewarded and then closes, the callback gets true; if the next one closes early,
  // it gets false. Clearing the flag after the call is what keeps the first reward from counting
  // for the second video.
  if (auto* closed = gameSession(engine()).admobManager.videoClosed) {
    closed(engine(), a);
  }
  a = false;
}

void AdmobManager::HandleRewardBasedVideoLeftApplication() {
  engine().log().write("HandleRewardBasedVideoLeftApplication event received");
}

// Null when the engine has no advertising subsystem, so callers test the result before using it.
platform::Advertising* AdmobManager::advertising() const {
  return engine().subsystem<platform::Advertising>();
}

const platform::OperationTable& AdmobManager::operations() const {
  static const auto table = platform::operationsOf<AdmobManager>({
      {"CheckConsent", &AdmobManager::CheckConsent},
      {"RequestConsent", &AdmobManager::RequestConsent},
      {"AcceptConsent", &AdmobManager::AcceptConsent},
      {"DeclineConsent", &AdmobManager::DeclineConsent},
      {"RequestInterstitial", &AdmobManager::RequestInterstitial},
      {"ShowInterstitialAd", &AdmobManager::ShowInterstitialAd},
      {"DestroyInterstitial", &AdmobManager::DestroyInterstitial},
      {"RequestRewardBasedVideo", &AdmobManager::RequestRewardBasedVideo},
      {"ShowRewardedAd", &AdmobManager::ShowRewardedAd},
      {"DestroyRewardBasedVideo", &AdmobManager::DestroyRewardBasedVideo},
      {"QuitApplication", &AdmobManager::QuitApplication},
  });
  return table;
}

std::vector<platform::WiredField> AdmobManager::requiredFields() const {
  return {
      {"ConsentDisplay", ConsentDisplay},
  };
}
