#pragma once
// The home page's fixed texts and constants.
#include "orvel/game/Config.h"

namespace tarvek {

class MenuConfig : public orvel::Config {
public:
  /// The resource group loaded by the first show.
  static constexpr const char* TYPE_CHAT = "TYPE_CHAT";
  /// The feature ids of the gates and marks.
  static constexpr int SIGN = 4;
  static constexpr int BEAUTY = 2;
  static constexpr int SHOP = 40;
  static constexpr const char* BTN_BEAUTY = "BTN_BEAUTY";
  static constexpr const char* BTN_MAIN_SHOP = "BTN_MAIN_SHOP";
  static constexpr const char* BTN_MAIN_NEWS = "BTN_MAIN_NEWS";
  static constexpr const char* BTN_NEWS_WELFARE = "BTN_NEWS_WELFARE";
};

}  // namespace tarvek
