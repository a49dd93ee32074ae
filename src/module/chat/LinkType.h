#pragma once
// Markers of chat link targets: a target is its marker followed by a role name or a configuration id.
namespace tarvek {

struct LinkType {
  static constexpr const char* NAME = "#name#";
  static constexpr const char* CARD = "#card#";
  static constexpr const char* RUNE = "#rune#";
  static constexpr const char* BEAUTY = "#beauty#";
};

}  // namespace tarvek
