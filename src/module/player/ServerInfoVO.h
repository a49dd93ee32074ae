#pragma once
// One game server as the picker shows it, from the packed "name;alias;state;RRGGBB" of its list entry.
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

class ServerInfoVO {
public:
  std::string name;
  std::string aliasName;
  std::string state;
  /// Six hexadecimal digits RRGGBB; anything else read from the list becomes white.
  std::string color = "FFFFFF";

  /// Splits a server entry's name at ";"; missing fields are empty.
  static ServerInfoVO fromEntry(const rt::Value& entry);
  /// Whether the text is exactly six hexadecimal digits.
  static bool isColor(const std::string& text);
  /// The text escaped for markup inside a font tag of that colour and the screen's size.
  static std::string fontText(const std::string& text, const std::string& rrggbb);
};

}  // namespace tarvek
