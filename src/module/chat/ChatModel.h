#pragma once
// The chat's own lines: the welcome line and the lines of a system notice.
#include <string>
#include <vector>

#include "module/util/RichText.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class ChatModel : public orvel::Model {
public:
  using orvel::Model::Model;

  std::string getHeroName() const;
  /// Empty when the hero configuration names fewer than two gift hours.
  RichText getLoginText() const;
  /// The lines of a -3101 content, in order; none unless it is a system notice.
  std::vector<RichText> getSystemText(const rt::Value& notice) const;
  /// A ranking entry's rewards: cards, runes, currencies, experience.
  static RichText rewardText(const rt::Value& entry);

  static RichText nameLink(const std::string& name);
  static void addCardLink(RichText& line, int configId);
  static void addRuneLink(RichText& line, int configId);
  static void addBeautyLink(RichText& line, int configId);
};

}  // namespace tarvek
