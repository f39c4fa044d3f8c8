/*
 * Runs the advert manager and the interstitial requester in a real engine with a local advert
 * network, checking the consent banner, the requests that are built and what outlives a scene load
 * or a restart. The AdEngine fixture supplies the engine; a test sets saved preferences first,
 * then boots the manager's scene, then ticks frames by hand where something needs time to happen.
 * Consent travels through the preference store, which is in memory unless a test passes a path to
 * share between two engines.
 */
#include "ads/admob_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "ads/amob_inter.h"
#include "platform/ads/advertising.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "scenes/ads_prefab.h"
#include "session/saved_keys.h"

namespace {

constexpr float kFrame = 1.0F / 60.0F;

platform::EngineConfig config(const std::filesystem::path& prefsFile = {}) {
  platform::EngineConfig c;
  c.echoLog = false;
  c.prefsFile = prefsFile;
  return c;
}

// An engine with the game's advert network, on a store in memory or in `prefsFile`.
struct AdEngine {
  explicit AdEngine(const std::filesystem::path& prefsFile = {}) : engine(config(prefsFile)) {
    ads = &engine.addSubsystem<platform::Advertising>(
        engine, scenes::advertisingSettings(platform::AdFill::kFill));
  }
  // Opens the first scene: the manager with its consent banner.
  AdmobManager& boot() {
    // The instance is dereferenced with no tick in between, so the manager has to be registered by
    // the time openScene returns.
    engine.openScene("boot", scenes::buildAdManager);
    return *AdmobManager::instance(engine);
  }
  // Rounds to whole frames, so 0.1 s runs 6 ticks and 2 s runs 120; plain truncation could lose a
  // frame to float error.
  void seconds(float s) {
    for (long i = 0; i < std::lround(s / kFrame); ++i) {
      engine.tick(kFrame);
    }
  }
  // False both when the panel is hidden and when no such object exists.
  [[nodiscard]] bool consentShown() const {
    const platform::SceneObject* panel = engine.findObject("ConsentDisplay");
    return panel != nullptr && panel->activeInHierarchy();
  }

  platform::Engine engine;
  platform::Advertising* ads = nullptr;
};

TEST(AdmobManager, RequestsAreNotPersonalisedUntilThePlayerAccepts) {
  struct Case {
    std::optional<int> saved;  // "ShowPersonalizedAds"; nothing: never asked
    bool asked = false;
    bool personalised = false;
  };
  // Only a saved 1 personalises. Any saved value, even 2, counts as an answer and keeps the banner
  // away; only an absent key brings it up.
  const Case cases[] = {
      {std::nullopt, true, false}, {0, false, false}, {1, false, true}, {2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "absent");
    // A fresh engine per case keeps one case's saved answer out of the next.
    AdEngine game;
    if (c.saved) {
      game.engine.prefs().setInt(keys::kPersonalizedAds, *c.saved);
    }
    AdmobManager& manager = game.boot();
    EXPECT_EQ(game.consentShown(), c.asked);
    EXPECT_EQ(manager.personalizedAds, c.personalised);

    manager.RequestRewardBasedVideo();
    manager.RequestInterstitial();
    for (const platform::FullScreenAd* ad :
         {static_cast<platform::FullScreenAd*>(manager.rewardBasedVideo.get()),
          static_cast<platform::FullScreenAd*>(manager.interstitial.get())}) {
      const platform::AdRequest& request = ad->lastRequest();
      EXPECT_TRUE(request.hasTestDevice("SIMULATOR"));
      const std::string* npa = request.extra("npa");
      if (c.personalised) {
        EXPECT_EQ(npa, nullptr);
      } else {
        // Fatal, because the next line dereferences the pointer; a failure here also ends the
        // remaining cases.
        ASSERT_NE(npa, nullptr);
        EXPECT_EQ(*npa, "1");
      }
    }
    EXPECT_EQ(manager.rewardBasedVideo->adUnitId(), manager.androidRewardedVideoId);
    EXPECT_EQ(manager.interstitial->adUnitId(), manager.androidInterstitialId);
  }
}

TEST(AdmobManager, TestModeUsesTheSampleUnitsAndEnablesBothKinds) {
  AdEngine game;
  game.engine.openScene("boot", [](platform::Engine& engine) {
    auto& manager = engine.createObject("admobManager").addComponent<AdmobManager>();
    // Both fields are set inside the scene builder, before the manager acts on them. Interstitials
    // start off so that the last check can see the manager turn them on.
    manager.testMode = AdmobManager::TestMode::Enabled;
    manager.enableInterstitialAds = false;
  });
  const AdmobManager& manager = *AdmobManager::instance(game.engine);
  EXPECT_EQ(game.ads->mobileAds().applicationId(), manager.testAppId);
  EXPECT_EQ(manager.ActiveRewardedVideoId, manager.testRewardedVideoId);
  EXPECT_EQ(manager.ActiveInterstitialId, "") << "chosen while interstitials were off";
  EXPECT_TRUE(manager.enableInterstitialAds);
}

TEST(AdmobManager, TheInterstitialRequesterNeverAsksForNonPersonalisedAdverts) {
  AdEngine game;
  game.engine.prefs().setInt(keys::kPersonalizedAds, 0);
  game.boot();
  game.engine.scenes().add("game", [](platform::Engine& engine) {
    engine.createObject("amobInter").addComponent<AmobInter>();
  });
  game.engine.loadScene("game");
  // Longer than the 1.5 s an advert load takes (tuning::kAdLoadSeconds), which leaves about 30
  // frames for the scene change.
  game.seconds(2.0F);
  const AmobInter& requester = *AmobInter::instanAdd(game.engine);
  const platform::AdRequest& request = requester.interstitial->lastRequest();
  EXPECT_TRUE(request.extras().empty());
  EXPECT_TRUE(request.testDevices().empty());
  EXPECT_TRUE(requester.requestControl()) << "it loaded";
}

TEST(AdmobManager, ASecondManagerRemovesItselfAndTheFirstKeepsItsHandlersAndConsent) {
  AdEngine game;
  AdmobManager& first = game.boot();
  first.AcceptConsent();
  // Registers the same builder under a name, so loading it builds a second manager while the first
  // is still alive.
  game.engine.scenes().add("boot", scenes::buildAdManager);
  game.engine.loadScene("boot");
  game.seconds(0.1F);

  EXPECT_EQ(AdmobManager::instance(game.engine).get(), &first);
  EXPECT_EQ(game.engine.findComponent<AdmobManager>(), &first) << "the copy is gone";
  EXPECT_TRUE(first.personalizedAds);
  // Exactly one handler: the copy neither subscribed a second one nor took the first one's away on
  // leaving.
  EXPECT_EQ(first.rewardBasedVideo->onAdClosed.handlerCount(), 1U);
  EXPECT_FALSE(game.consentShown());
}

TEST(AdmobManager, ConsentIsAskedOnceAndReachesTheDiskAtOnce) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "ads-consent";
  // An answer left on disk by an earlier run would keep the banner from showing.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "prefs.sqlite";
  {
    AdEngine game(file);
    game.boot();
    ASSERT_TRUE(game.consentShown());
    game.seconds(0.1F);
    ASSERT_TRUE(game.engine.findObject("AcceptConsent")->getComponent<platform::Button>()->click());
    EXPECT_FALSE(game.consentShown());
    // A second store on the same file, opened with no tick since the click, sees only what has
    // already been written. The default of -1 tells a missing key from a saved refusal of 0.
    const platform::PreferenceStore reader(file);
    EXPECT_EQ(reader.getInt(keys::kPersonalizedAds, -1), 1) << "saved before the frame ends";
  }
  // The first engine was destroyed at the end of the block above, so this one can learn the answer
  // only from the file.
  AdEngine again(file);
  const AdmobManager& manager = again.boot();
  EXPECT_FALSE(again.consentShown());
  EXPECT_TRUE(manager.personalizedAds);
  std::filesystem::remove_all(dir);
}

}  // namespace
