#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What an app asks the advertising SDK for with each load: the devices that must be served
// test adverts and free-form string extras (for example a flag that asks for adverts that are
// not personalised).
class AdRequest {
 public:
  // Adds a device id that is served test adverts; a repeated id is kept once.
  AdRequest& addTestDevice(std::string deviceId);
  // Sets the extra `key` to `value`, replacing an earlier value of the same key.
  AdRequest& addExtra(std::string key, std::string value);

  [[nodiscard]] const std::vector<std::string>& testDevices() const { return testDevices_; }
  [[nodiscard]] bool hasTestDevice(std::string_view deviceId) const;
  // The extras in the order first added.
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& extras() const {
    return extras_;
  }
  // The value of the extra `key`, or nullptr when the request has none.
  [[nodiscard]] const std::string* extra(std::string_view key) const;

 private:
  std::vector<std::string> testDevices_;
  std::vector<std::pair<std::string, std::string>> extras_;
};

}  // namespace platform
