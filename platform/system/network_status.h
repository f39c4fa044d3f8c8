#pragma once

#include <optional>

struct ifaddrs;

namespace platform {

// Whether the machine could reach a network, judged from its interfaces alone: no traffic
// is sent. Tests and QA can force the answer.
class NetworkStatus {
 public:
  // The forced answer when set, else whether any interface is usable.
  [[nodiscard]] bool reachable() const;
  // Forces reachable() to `forced`; std::nullopt returns to the real check.
  void setOverride(std::optional<bool> forced) { forced_ = forced; }
  [[nodiscard]] std::optional<bool> forcedValue() const { return forced_; }

 private:
  std::optional<bool> forced_;
};

// Whether any interface in the getifaddrs list is up, running, not loopback and has an IPv4
// or IPv6 address.
[[nodiscard]] bool anyUsableInterface(const ifaddrs* interfaces);

}  // namespace platform
