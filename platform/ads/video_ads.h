#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_settings.h"

namespace platform {

// How a shown video ended.
enum class ShowResult {
  kFailed,    // it could not be shown
  kSkipped,   // the player closed it before its end
  kFinished,  // it played to its end
};

// What comes with a show: the callback that hears how the video ended.
struct ShowOptions {
  std::function<void(ShowResult result)> resultCallback;
};

// The local video-advert service: videos by placement name. Each configured placement loads
// when the service starts and again after each show, taking the settings' load time (real
// seconds, counted by advance); it is ready only while the settings' fill is kFill. Videos
// play on the AdOverlay. Main thread only; the result callback runs on the main thread.
class VideoAds {
 public:
  VideoAds(AdOverlay& overlay, const AdvertisingSettings& settings);

  // Whether the placement `placement` has a video to show now.
  [[nodiscard]] bool isReady(std::string_view placement) const;
  // Shows the placement's video when it is ready; the outcome is not reported.
  void show(std::string_view placement);
  // Shows the placement's video and reports how it ended; a placement that is not ready, or
  // a screen taken by another advert, reports kFailed at once.
  void show(std::string_view placement, ShowOptions options);

  // Advances every placement's load by `seconds` of real time.
  void advance(float seconds);

 private:
  struct Placement {
    std::string name;
    bool ready = false;
    bool showing = false;
    float loadLeft = 0.0F;
  };

  [[nodiscard]] Placement* find(std::string_view name);
  [[nodiscard]] const Placement* find(std::string_view name) const;

  AdOverlay& overlay_;
  const AdvertisingSettings& settings_;
  std::vector<Placement> placements_;
};

}  // namespace platform
