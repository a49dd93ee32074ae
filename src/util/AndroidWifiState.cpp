/*
 * Looks through the device's network interfaces for an active one whose lowercased name is exactly
 * "wifi".
 */
#include "util/AndroidWifiState.h"

#include <algorithm>
#include <cctype>

#include "runtime/device/NetworkInfo.h"

namespace tarvek {

bool AndroidWifiState::isConnectionWifi() {
  for (const rt::NetworkInterface& i : rt::NetworkInfo::interfaces()) {
    std::string name = i.name;
    // tolower needs a non-negative value, hence the unsigned char.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "wifi" && i.active) return true;
  }
  return false;
}

}  // namespace tarvek
