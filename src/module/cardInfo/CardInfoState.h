#pragma once
// The states the detail window is opened in, and the kinds of item it shows. Callers pass them as plain text.
namespace tarvek::CardInfoState {

/// Page form with the upgrade buttons.
inline constexpr const char* NO_DISBOARD_BUTTON = "NO_DISBOARD_BUTTON";
/// Pop-up without buttons.
inline constexpr const char* NO_BUTTONS = "NO_BUTTONS";
/// The deck editor's pop-up: remove on items of the edited group.
inline constexpr const char* CONFIG_DOWN = "CONFIG_DOWN";
/// The deck editor's pop-up: put-in on items outside the group, remove on items inside it.
inline constexpr const char* CONFIG_UP_DOWN = "CONFIG_UP_DOWN";
/// The sparring points exchange's pop-up with its exchange button.
inline constexpr const char* LEARN_FIGHT_EXCHANGE = "LEARN_FIGHT_EXCHANGE";
/// A reward card with its get button or got mark.
inline constexpr const char* GET_REWARD = "GET_REWARD";
inline constexpr const char* TYPE_CARD = "TYPE_CARD";
inline constexpr const char* TYPE_RUNE = "TYPE_RUNE";

}  // namespace tarvek::CardInfoState
