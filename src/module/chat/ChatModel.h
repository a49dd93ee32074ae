#pragma once
// The chat's own lines: the welcome line and the lines of a system notice.
#include <string>
#include <vector>

#include "module/chat/ChatLine.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class ChatModel : public orvel::Model {
public:
  using orvel::Model::Model;

  std::string getHeroName() const;
  /// Empty when the hero configuration names fewer than two gift hours.
  ChatLine getLoginText() const;
  /// The lines of a -3101 content, in order; none unless it is a system notice.
  std::vector<ChatLine> getSystemText(const rt::Value& notice) const;
  /// A ranking entry's rewards: cards, runes, currencies, experience.
  static ChatLine rewardText(const rt::Value& entry);

  static ChatLine nameLink(const std::string& name);
  static void addCardLink(ChatLine& line, int configId);
  static void addRuneLink(ChatLine& line, int configId);
  static void addBeautyLink(ChatLine& line, int configId);
};

}  // namespace tarvek
