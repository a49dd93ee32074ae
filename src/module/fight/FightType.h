/*
 * Names the battle kinds as text constants. They are plain char pointers, so == between two of
 * them compares addresses; one side has to be a std::string for the text to be compared.
 */
#pragma once
// The battle kinds a feature starts a battle with.
namespace tarvek {

struct FightType {
  static constexpr const char* NORMAL = "normal";
  static constexpr const char* NORMAL_AGAIN = "normal_again";
  static constexpr const char* INVADE = "invade";
  static constexpr const char* FRIEND_FIGHT = "friend_fight";
  static constexpr const char* MAGIC_TOWER = "magic_tower";
  static constexpr const char* LEARN_FIGHT = "learn_fight";
  static constexpr const char* RANK_FIGHT = "rank_fight";
  static constexpr const char* ROBBERS = "robbers";
  static constexpr const char* DEVIL_GOD = "devil_god";
  static constexpr const char* RECORDS = "records";
  static constexpr const char* FIGHT_RECORDS = "fight_records";
};

}  // namespace tarvek
