/*
 * Splits a packed list entry into its fields and builds the font markup that shows them; both
 * paths pass a colour through isColor before using it.
 */
#include "module/player/ServerInfoVO.h"

#include <cctype>
#include <vector>

#include "module/player/PlayerConfig.h"
#include "runtime/text/Markup.h"

namespace tarvek {

ServerInfoVO ServerInfoVO::fromEntry(const rt::Value& entry) {
  const rt::Value& packed = entry["name"];
  const std::string text = packed.isString() ? packed.str() : std::string();
  std::vector<std::string> parts;
  size_t start = 0;
  // Takes at most four fields: "A;B;open" leaves the fourth empty, so the colour stays white, and
  // text after a fourth ";" is dropped.
  while (parts.size() < 4) {
    const size_t cut = text.find(';', start);
    parts.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  parts.resize(4);
  ServerInfoVO vo;
  vo.name = parts[0];
  vo.aliasName = parts[1];
  vo.state = parts[2];
  // The colour goes into a font tag: only six hex digits may stand there.
  if (isColor(parts[3])) vo.color = parts[3];
  return vo;
}

bool ServerInfoVO::isColor(const std::string& text) {
  if (text.size() != 6) return false;
  // Read as unsigned char because std::isxdigit is undefined for the negative values a plain char
  // can hold.
  for (unsigned char c : text)
    if (!std::isxdigit(c)) return false;
  return true;
}

std::string ServerInfoVO::fontText(const std::string& text, const std::string& rrggbb) {
  // Checked here too, since callers may pass any string and the colour enters the tag unescaped.
  const std::string colour = isColor(rrggbb) ? rrggbb : "FFFFFF";
  return "<font color=\"#" + colour + "\" size=\"" + std::to_string(PlayerConfig::kServerTextSize) + "\">" +
         rt::escapeMarkup(text) + "</font>";
}

}  // namespace tarvek
