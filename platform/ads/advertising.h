#pragma once

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/video_ads.h"
#include "platform/subsystem.h"

namespace platform {

class Engine;

// The local advert network as one engine service: the advertising SDK (MobileAds), the
// video-advert service (VideoAds) and the full-screen player both show their adverts on
// (AdOverlay). Nothing goes over a network; the settings choose whether loads fill, find no
// advert or find no network. Components reach it by engine().subsystem<Advertising>().
class Advertising : public Subsystem {
 public:
  Advertising(Engine& engine, AdvertisingSettings settings);

  [[nodiscard]] MobileAds& mobileAds() { return mobileAds_; }
  [[nodiscard]] VideoAds& videoAds() { return videoAds_; }
  [[nodiscard]] AdOverlay& overlay() { return overlay_; }
  [[nodiscard]] const AdvertisingSettings& settings() const { return settings_; }

  // The frame is complete: loads and the advert on screen advance by the frame's real time,
  // and the advert stays above a scene that loaded this frame.
  void frameEnd() override;

 private:
  Engine& engine_;
  AdvertisingSettings settings_;
  AdOverlay overlay_;
  VideoAds videoAds_;
  MobileAds mobileAds_;  // last: its thread ends before the rest goes
};

}  // namespace platform
