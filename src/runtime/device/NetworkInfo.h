#pragma once
// The device's network interfaces, for the Wi-Fi test; a list can be put in their place (stand-ins, tests).
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct NetworkInterface {
  std::string name;
  /// Up and running.
  bool active = false;
};

class NetworkInfo {
public:
  /// The injected list when one is set, else the system's interfaces, each named once.
  static std::vector<NetworkInterface> interfaces();
  /// Replaces the system's list until cleared with nullopt (or a service reset).
  static void setInterfaces(std::optional<std::vector<NetworkInterface>> list);
};

}  // namespace rt
