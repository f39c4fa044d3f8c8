/*
 * Answers from the forced value if there is one, otherwise from the system's interface list, read
 * afresh on each call.
 */
#include "platform/system/network_status.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform {

bool NetworkStatus::reachable() const {
  if (forced_) {
    return *forced_;
  }
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    // A failed query counts as unreachable.
    return false;
  }
  const bool usable = anyUsableInterface(interfaces);
  // The list belongs to this call and can go now, since the scan kept only a bool.
  freeifaddrs(interfaces);
  return usable;
}

bool anyUsableInterface(const ifaddrs* interfaces) {
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    const bool live =
        (flags & IFF_UP) != 0U && (flags & IFF_RUNNING) != 0U && (flags & IFF_LOOPBACK) == 0U;
    // getifaddrs may give an entry a null address, so that is tested before the family is read.
    const bool addressed = entry->ifa_addr != nullptr && (entry->ifa_addr->sa_family == AF_INET ||
                                                          entry->ifa_addr->sa_family == AF_INET6);
    if (live && addressed) {
      return true;
    }
  }
  return false;
}

}  // namespace platform
