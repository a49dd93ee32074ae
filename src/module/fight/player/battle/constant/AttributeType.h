#pragma once
// The unit attributes a battle record sets.
namespace tarvek {

struct AttributeType {
  static constexpr const char* AT = "at";
  static constexpr const char* HP = "hp";
  static constexpr const char* MAX_HP = "maxHp";
  static constexpr const char* RAGE = "rage";
  static constexpr const char* MAX_RAGE = "maxRage";
  static constexpr const char* AP = "ap";
};

}  // namespace tarvek
