/*
 * Tests how network reachability is judged, without depending on the machine's real interfaces for
 * the rules. A small table of interfaces is turned into the linked list that getifaddrs would
 * return and passed to the evaluation function. A second test checks that a forced answer replaces
 * the real one and that clearing it brings the real one back.
 */
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

#include "platform/system/network_status.h"

namespace {

using platform::NetworkStatus;

struct Interface {
  const char* name;
  unsigned flags;
  int family;  // AF_UNSPEC: no address
};

// Both flags are needed; two cases below drop one each and expect no reachability.
constexpr unsigned kLive = IFF_UP | IFF_RUNNING;

// Evaluates a getifaddrs-shaped list built from `interfaces`.
bool usable(const std::vector<Interface>& interfaces) {
  // Both vectors get their full size up front because the nodes hold pointers into them; growing
  // either later would leave those pointers dangling.
  std::vector<sockaddr_storage> addresses(interfaces.size());
  std::vector<ifaddrs> nodes(interfaces.size());
  for (std::size_t i = 0; i < interfaces.size(); ++i) {
    addresses[i].ss_family = static_cast<sa_family_t>(interfaces[i].family);
    nodes[i].ifa_name = const_cast<char*>(interfaces[i].name);  // NOLINT: C interface
    nodes[i].ifa_flags = interfaces[i].flags;
    nodes[i].ifa_addr = interfaces[i].family == AF_UNSPEC
                            ? nullptr
                            : reinterpret_cast<sockaddr*>(&addresses[i]);  // NOLINT: C interface
    // The last node ends the list with null; an empty list has no node at all and is passed as a
    // null head.
    nodes[i].ifa_next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
  }
  return platform::anyUsableInterface(nodes.empty() ? nullptr : nodes.data());
}

TEST(NetworkStatus, OnlyLiveNonLoopbackInterfacesWithAnIpAddressCount) {
  struct Case {
    const char* what;
    std::vector<Interface> interfaces;
    bool reachable;
  };
  const std::vector<Case> cases{
      {"no interfaces", {}, false},
      {"loopback only", {{"lo", kLive | IFF_LOOPBACK, AF_INET}}, false},
      {"down", {{"eth0", IFF_RUNNING, AF_INET}}, false},
      {"up but not running", {{"eth0", IFF_UP, AF_INET}}, false},
      {"link layer only", {{"eth0", kLive, AF_PACKET}}, false},
      {"no address", {{"eth0", kLive, AF_UNSPEC}}, false},
      {"IPv4", {{"eth0", kLive, AF_INET}}, true},
      {"IPv6", {{"wlan0", kLive, AF_INET6}}, true},
      {"one good among others",
       {{"lo", kLive | IFF_LOOPBACK, AF_INET},
        {"eth0", kLive, AF_PACKET},
        {"wlan0", kLive, AF_INET6}},
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(usable(c.interfaces), c.reachable) << c.what;
  }
}

TEST(NetworkStatus, OverrideForcesTheAnswerUntilCleared) {
  NetworkStatus status;
  const bool real = status.reachable();
  // One of the two forced values must differ from the real answer, so the override is proven
  // whatever the machine's network state.
  for (const bool forced : {true, false}) {
    status.setOverride(forced);
    EXPECT_EQ(status.reachable(), forced);
    EXPECT_EQ(status.forcedValue(), forced);
  }
  status.setOverride(std::nullopt);
  EXPECT_EQ(status.reachable(), real);
  EXPECT_FALSE(status.forcedValue().has_value());
}

}  // namespace
