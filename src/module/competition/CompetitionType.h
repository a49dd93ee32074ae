#pragma once
// The kinds of the competition hub.

namespace tarvek {

class CompetitionType {
public:
  static constexpr const char* TYPE_ARMY_BATTLE = "TYPE_ARMY_BATTLE";
  static constexpr const char* TYPE_LEARN_FIGHT = "TYPE_LEARN_FIGHT";
  static constexpr const char* TYPE_RANK_FIGHT = "TYPE_RANK_FIGHT";
};

}  // namespace tarvek
