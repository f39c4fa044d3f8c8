#pragma once

#include <string>
#include <vector>

namespace platform {

// How the local advert network answers loads.
enum class AdFill {
  kFill,     // every load fills
  kNoFill,   // the network is up but has no advert: loads fail with "No fill"
  kOffline,  // no network: loads fail with a network error
};

// Whether a device on which the adverts answer as `fill` says has a network: the local advert
// network stands for the device's network, so whatever asks for reachability gets the same
// answer as the adverts do.
[[nodiscard]] constexpr bool networkReachable(AdFill fill) { return fill != AdFill::kOffline; }

// The behaviour of the local advertising SDK and video-advert service. Times are real
// seconds (frame time before the time scale), so adverts load and play while a game pauses.
struct AdvertisingSettings {
  AdFill fill = AdFill::kFill;
  // How long a load takes before it fills or fails.
  float loadSeconds = 1.0F;
  // How long an advert plays before it counts as watched to the end.
  float watchSeconds = 5.0F;
  // The video-advert service's placements; others are never ready.
  std::vector<std::string> placements;
};

}  // namespace platform
