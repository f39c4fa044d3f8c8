/*
 * Keeps the test devices and extras of a request in small vectors searched from front to back, so
 * both stay in the order first added and hold no duplicates.
 */
#include "platform/ads/ad_request.h"

#include <algorithm>

namespace platform {

AdRequest& AdRequest::addTestDevice(std::string deviceId) {
  if (!hasTestDevice(deviceId)) {
    testDevices_.push_back(std::move(deviceId));
  }
  return *this;
}

AdRequest& AdRequest::addExtra(std::string key, std::string value) {
  const auto found = std::find_if(extras_.begin(), extras_.end(),
                                  [&](const auto& entry) { return entry.first == key; });
  if (found != extras_.end()) {
    // Replaced in place: the key keeps its original position.
    found->second = std::move(value);
  } else {
    extras_.emplace_back(std::move(key), std::move(value));
  }
  return *this;
}

bool AdRequest::hasTestDevice(std::string_view deviceId) const {
  return std::find(testDevices_.begin(), testDevices_.end(), deviceId) != testDevices_.end();
}

const std::string* AdRequest::extra(std::string_view key) const {
  const auto found = std::find_if(extras_.begin(), extras_.end(),
                                  [&](const auto& entry) { return entry.first == key; });
  // Points into extras_, so a later addExtra() may change the value or leave the pointer dangling.
  return found != extras_.end() ? &found->second : nullptr;
}

}  // namespace platform
