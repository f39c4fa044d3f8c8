/*
 * Steps a simulated advert network frame by frame and checks when loads finish, on which thread
 * events are handled and what a show reports. The fixture adds the network to an empty scene in
 * start(), which has to run before ads_ is used; frames() then moves time on. The mobile SDK
 * settles a load on the fourth frame and delivers its event on the fifth, while the video
 * placements report a result from within the call that ends or refuses the show.
 */
#include "platform/ads/advertising.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace {

using platform::AdFill;
using platform::ShowResult;

// A frame of an exact binary fraction, so load and play times end on a known frame.
constexpr float kFrame = 0.125F;
constexpr float kLoadSeconds = 0.5F;   // 4 frames
constexpr float kWatchSeconds = 1.0F;  // 8 frames

platform::EngineConfig quiet() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

platform::AdvertisingSettings settings(AdFill fill) {
  platform::AdvertisingSettings s;
  s.fill = fill;
  s.loadSeconds = kLoadSeconds;
  s.watchSeconds = kWatchSeconds;
  // Only this placement is set up, so a query for another name, such as "elsewhere", finds nothing
  // ready.
  s.placements = {"intro"};
  return s;
}

// An empty scene with the advert network.
class AdvertisingTest : public ::testing::Test {
 protected:
  void start(AdFill fill) {
    ads_ = &engine_.addSubsystem<platform::Advertising>(engine_, settings(fill));
    engine_.openScene("empty", [](platform::Engine& /*engine*/) {});
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.tick(kFrame);
    }
  }
  // False means either that no adClose object exists or that the button refused the click.
  bool clickClose() {
    platform::SceneObject* close = engine_.findObject("adClose");
    return close != nullptr && close->getComponent<platform::Button>()->click();
  }

  platform::Engine engine_{quiet()};
  // Null until start() has run.
  platform::Advertising* ads_ = nullptr;
};

TEST_F(AdvertisingTest, EventsComeFromTheSdkThreadAndRunOnTheMainThreadOnTheNextFrame) {
  start(AdFill::kFill);
  platform::MobileAds& sdk = ads_->mobileAds();
  sdk.initialize("app");
  const auto& video = sdk.rewardBasedVideo();
  std::vector<std::thread::id> handledOn;
  // The list is written without a lock, which relies on handlers running on the main thread inside
  // tick().
  video->onAdLoaded.attach([&] { handledOn.push_back(std::this_thread::get_id()); });

  video->loadAd(platform::AdRequest{}, "unit");
  frames(4);
  EXPECT_TRUE(video->isLoaded()) << "the load filled at the end of its fourth frame";
  EXPECT_TRUE(handledOn.empty()) << "its event waits for the next frame";
  frames(1);
  ASSERT_EQ(handledOn.size(), 1U);
  EXPECT_EQ(handledOn[0], std::this_thread::get_id());
  EXPECT_EQ(video->lastEventThread(), sdk.eventThread());
  EXPECT_NE(sdk.eventThread(), std::this_thread::get_id());
}

TEST_F(AdvertisingTest, TheNetworkDecidesWhetherLoadsFill) {
  struct Case {
    AdFill fill = AdFill::kFill;
    bool initialise = true;
    const char* failure = nullptr;  // nullptr: fills
  };
  const Case cases[] = {
      {AdFill::kFill, true, nullptr},
      {AdFill::kNoFill, true, "No fill"},
      {AdFill::kOffline, true, "Network error"},
      {AdFill::kFill, false, "The SDK is not initialised"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "fill " << static_cast<int>(c.fill) << " initialised " << c.initialise);
    // Each case gets its own engine, so no load or initialisation carries over from the one
    // before; the fixture's engine stays unused.
    platform::Engine engine(quiet());
    auto& ads = engine.addSubsystem<platform::Advertising>(engine, settings(c.fill));
    if (c.initialise) {
      ads.mobileAds().initialize("app");
    }
    const auto interstitial = ads.mobileAds().createInterstitial("unit");
    int loaded = 0;
    std::vector<std::string> failures;
    interstitial->onAdLoaded.attach([&] { ++loaded; });
    interstitial->onAdFailedToLoad.attach([&](const std::string& m) { failures.push_back(m); });
    interstitial->loadAd(platform::AdRequest{});
    // Four frames finish the load and the fifth delivers its event.
    for (int i = 0; i < 5; ++i) {
      engine.tick(kFrame);
    }
    EXPECT_EQ(interstitial->isLoaded(), c.failure == nullptr);
    EXPECT_EQ(loaded, c.failure == nullptr ? 1 : 0);
    EXPECT_EQ(failures, c.failure == nullptr ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.failure});
    // Placements do not depend on initialize(): in the last case the interstitial fails while
    // "intro" is still ready.
    EXPECT_EQ(ads.videoAds().isReady("intro"), c.fill == AdFill::kFill);
    EXPECT_FALSE(ads.videoAds().isReady("elsewhere"));
  }
}

TEST_F(AdvertisingTest, ARewardedVideoRewardsOnlyWhenWatchedToItsEnd) {
  start(AdFill::kFill);
  platform::MobileAds& sdk = ads_->mobileAds();
  sdk.initialize("app");
  const auto& video = sdk.rewardBasedVideo();
  std::vector<std::string> events;
  video->onAdOpening.attach([&] { events.emplace_back("opening"); });
  video->onAdStarted.attach([&] { events.emplace_back("started"); });
  video->onAdRewarded.attach(
      [&](const platform::Reward& /*reward*/) { events.emplace_back("rewarded"); });
  video->onAdClosed.attach([&] { events.emplace_back("closed"); });
  video->onAdLeavingApplication.attach([&] { events.emplace_back("left"); });

  // The same video object serves both passes, so the second also shows that a used video can be
  // loaded again.
  for (const bool watchToEnd : {false, true}) {
    SCOPED_TRACE(watchToEnd ? "watched" : "closed early");
    events.clear();
    video->loadAd(platform::AdRequest{}, "unit");
    frames(4);
    video->show();
    EXPECT_FALSE(video->isLoaded()) << "a shown video is used up";
    // Seven frames are 0.875 s of the 1.0 s advert, so closing counts as a skip; the eighth
    // reaches 1.0 s and earns the reward.
    frames(watchToEnd ? 8 : 7);
    if (watchToEnd) {
      ASSERT_TRUE(engine_.findObject("adVisit")->getComponent<platform::Button>()->click());
    }
    EXPECT_EQ(engine_.findObject("adCloseText")->getComponent<platform::Label>()->text(),
              watchToEnd ? "CLOSE" : "SKIP");
    ASSERT_TRUE(clickClose());
    // Closing queues the last events, which the handlers see on the next frame.
    frames(1);
    EXPECT_FALSE(ads_->overlay().showing());
    const std::vector<std::string> expected =
        watchToEnd ? std::vector<std::string>{"opening", "started", "rewarded", "left", "closed"}
                   : std::vector<std::string>{"opening", "started", "closed"};
    EXPECT_EQ(events, expected);
  }
}

TEST_F(AdvertisingTest, AVideoReportsFinishedSkippedOrFailedAndLoadsAgainAfterItsShow) {
  start(AdFill::kFill);
  platform::VideoAds& videos = ads_->videoAds();
  std::vector<ShowResult> results;
  const auto show = [&] {
    videos.show("intro", {[&](ShowResult result) { results.push_back(result); }});
  };

  // No frame has run yet, so the failure has to arrive within the call itself.
  show();
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::kFailed}) << "not loaded yet";
  frames(4);
  ASSERT_TRUE(videos.isReady("intro"));
  show();
  EXPECT_FALSE(videos.isReady("intro"));
  // 0.375 s played leaves 0.625 s, which the label shows as 1.
  frames(3);
  EXPECT_EQ(engine_.findObject("adCountdown")->getComponent<platform::Label>()->text(),
            "Ends in 1");
  ASSERT_TRUE(clickClose());
  EXPECT_EQ(results.back(), ShowResult::kSkipped);

  // Loading starts again when the show ends, not when it begins: three frames of play and three
  // after it would otherwise pass the four needed.
  frames(3);
  EXPECT_FALSE(videos.isReady("intro")) << "the next video is still loading";
  frames(1);
  ASSERT_TRUE(videos.isReady("intro"));
  show();
  frames(8);
  ASSERT_TRUE(clickClose());
  EXPECT_EQ(results.back(), ShowResult::kFinished);
  EXPECT_EQ(results.size(), 3U);
}

TEST_F(AdvertisingTest, ThePlayingAdvertStaysAboveASceneLoadedUnderIt) {
  start(AdFill::kFill);
  engine_.scenes().add("next", [](platform::Engine& engine) { engine.createObject("later"); });
  frames(4);
  ads_->videoAds().show("intro");
  engine_.loadScene("next");
  // By the end of this frame the new scene is in place. Its object is created after the overlay,
  // yet the overlay has to remain the last root, the one drawn on top.
  frames(1);
  ASSERT_NE(engine_.findObject("later"), nullptr);
  EXPECT_EQ(engine_.roots().back()->name(), "adOverlay");
  EXPECT_TRUE(ads_->overlay().showing());
}

}  // namespace
