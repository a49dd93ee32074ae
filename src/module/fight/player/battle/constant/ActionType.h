/*
 * Holds constants as C string pointers, so a comparison needs a std::string on one side; ==
 * between two such pointers compares addresses, not text.
 */
#pragma once
// The action types of a battle record.
namespace tarvek {

struct ActionType {
  static constexpr const char* SET_ROUND = "setRound";
  static constexpr const char* TIDY = "tidy";
  static constexpr const char* USE_SKILL = "useSkill";
  static constexpr const char* MOVE_CARD = "moveCard";
  static constexpr const char* SET_ATTRIBUTE = "setAttribute";
  static constexpr const char* MODIFY_SKILL = "modifySkill";
  static constexpr const char* COUNTER_SUPPRESS = "counterSuppress";
};

}  // namespace tarvek
