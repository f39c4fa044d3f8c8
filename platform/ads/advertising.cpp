#include "platform/ads/advertising.h"

#include <utility>

#include "platform/engine.h"

namespace platform {

// The adverts and the overlay hold references to members set up earlier in this list, so the
// declaration order in the class matters.
Advertising::Advertising(Engine& engine, AdvertisingSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      overlay_(engine, settings_.watchSeconds),
      videoAds_(overlay_, settings_),
      mobileAds_(engine.mainThread(), overlay_, settings_) {}

void Advertising::frameEnd() {
  const float seconds = engine_.time().unscaledDeltaTime();
  mobileAds_.advance(seconds);
  videoAds_.advance(seconds);
  overlay_.advance(seconds);
  // Comes last, after this frame's callbacks have run.
  overlay_.keepOnTop();
}

}  // namespace platform
