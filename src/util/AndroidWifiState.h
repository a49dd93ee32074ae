#pragma once
// The Wi-Fi test of the update question.
namespace tarvek {

class AndroidWifiState {
public:
  /// True when an interface named "wifi" (in any case) is up and running.
  static bool isConnectionWifi();
};

}  // namespace tarvek
