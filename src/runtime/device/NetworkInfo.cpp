/*
 * Lists network interfaces by name, from an injected list if one is set, else from getifaddrs with
 * its per-address entries merged.
 */
#include "runtime/device/NetworkInfo.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "runtime/core/Services.h"

namespace rt {

namespace {
std::optional<std::vector<NetworkInterface>>& injected() {
  static std::optional<std::vector<NetworkInterface>> list = [] {
    addServiceReset([] { injected().reset(); });
    return std::optional<std::vector<NetworkInterface>>{};
  }();
  return list;
}
}  // namespace

std::vector<NetworkInterface> NetworkInfo::interfaces() {
  // An injected empty list still counts as set and reports no interfaces.
  if (injected()) return *injected();
  std::vector<NetworkInterface> out;
  ifaddrs* all = nullptr;
  // A failed query gives an empty list.
  if (getifaddrs(&all) != 0) return out;
  // getifaddrs lists one entry per address, so an interface with several addresses comes more than once.
  for (ifaddrs* a = all; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    const bool active = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    auto it = out.begin();
    while (it != out.end() && it->name != a->ifa_name) ++it;
    // For example, two entries named eth0, the first inactive and the second active, become one
    // active eth0.
    if (it == out.end()) out.push_back({a->ifa_name, active});
    else it->active = it->active || active;
  }
  freeifaddrs(all);
  return out;
}

void NetworkInfo::setInterfaces(std::optional<std::vector<NetworkInterface>> list) { injected() = std::move(list); }

}  // namespace rt
