/*
 * Keeps a load timer for each configured placement and turns a finished timer into one video that
 * can be shown. Time passed to advance runs the timers down, show opens the overlay for a ready
 * placement, and the overlay's closed callback restarts that placement's timer before passing on
 * the result. The overlay and the settings are held by reference and the callback captures this,
 * so they must all stay alive while in use.
 */
#include "platform/ads/video_ads.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

const AdScreen kVideoScreen{"Video", "Ends in", "Video finished"};

}  // namespace

VideoAds::VideoAds(AdOverlay& overlay, const AdvertisingSettings& settings)
    : overlay_(overlay), settings_(settings) {
  for (const std::string& name : settings.placements) {
    placements_.push_back(Placement{name, false, false, settings.loadSeconds});
  }
}

// Serves both find overloads, so the pointer is const when the list is. Null means no match; among
// duplicate names the first wins.
template <class Placements>
auto* findIn(Placements& placements, std::string_view name) {
  const auto found = std::find_if(placements.begin(), placements.end(),
                                  [&](const auto& placement) { return placement.name == name; });
  return found != placements.end() ? &*found : nullptr;
}

VideoAds::Placement* VideoAds::find(std::string_view name) { return findIn(placements_, name); }

const VideoAds::Placement* VideoAds::find(std::string_view name) const {
  return findIn(placements_, name);
}

bool VideoAds::isReady(std::string_view placement) const {
  const Placement* found = find(placement);
  return found != nullptr && found->ready;
}

void VideoAds::show(std::string_view placement) { show(placement, ShowOptions{}); }

void VideoAds::show(std::string_view placement, ShowOptions options) {
  Placement* found = find(placement);
  const auto report = [callback = std::move(options.resultCallback)](ShowResult result) {
    if (callback) {
      callback(result);
    }
  };
  if (found == nullptr || !found->ready) {
    report(ShowResult::kFailed);
    return;
  }
  // The callback looks the placement up again by this copy, so it keeps no pointer into
  // placements_.
  const std::string name = found->name;
  AdCallbacks callbacks;
  callbacks.closed = [this, name, report](bool watchedToEnd) {
    // The placement loads its next video once this one is down.
    if (Placement* shown = find(name)) {
      shown->showing = false;
      shown->loadLeft = settings_.loadSeconds;
    }
    report(watchedToEnd ? ShowResult::kFinished : ShowResult::kSkipped);
  };
  if (!overlay_.open(kVideoScreen, std::move(callbacks))) {
    report(ShowResult::kFailed);
    return;
  }
  // Reached only when the overlay opened; a refused open leaves the video ready for a later show.
  found->ready = false;
  found->showing = true;
}

void VideoAds::advance(float seconds) {
  if (settings_.fill != AdFill::kFill) {
    return;  // no video ever arrives
  }
  for (Placement& placement : placements_) {
    if (placement.ready || placement.showing) {
      continue;
    }
    // With 1.0 left and steps of 0.4 this goes 0.6, 0.2, -0.2, so the third call makes it ready.
    placement.loadLeft -= seconds;
    if (placement.loadLeft <= 0.0F) {
      placement.ready = true;
    }
  }
}

}  // namespace platform
