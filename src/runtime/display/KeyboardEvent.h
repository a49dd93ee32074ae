#pragma once
// Key events and the key codes the client uses.
#include <cstdint>

#include "runtime/display/Event.h"

namespace rt {

/// Key codes as the original platform numbers them.
namespace Keyboard {
inline constexpr uint32_t BACKSPACE = 8;
inline constexpr uint32_t TAB = 9;
inline constexpr uint32_t ENTER = 13;
inline constexpr uint32_t SHIFT = 16;
inline constexpr uint32_t CONTROL = 17;
inline constexpr uint32_t ESCAPE = 27;
inline constexpr uint32_t SPACE = 32;
inline constexpr uint32_t END = 35;
inline constexpr uint32_t HOME = 36;
inline constexpr uint32_t LEFT = 37;
inline constexpr uint32_t UP = 38;
inline constexpr uint32_t RIGHT = 39;
inline constexpr uint32_t DOWN = 40;
inline constexpr uint32_t DELETE = 46;
/// The device's back button.
inline constexpr uint32_t BACK = 0x01000016;
inline constexpr uint32_t MENU = 0x01000012;
}  // namespace Keyboard

/// A key press or release; the back key's default action (leaving the app) is cancelable.
class KeyboardEvent : public Event {
public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  explicit KeyboardEvent(std::string type, uint32_t code = 0, uint32_t chr = 0)
      : Event(std::move(type), true, true), keyCode(code), charCode(chr) {}

  uint32_t keyCode;
  /// The character typed, as a code point; 0 for keys without one.
  uint32_t charCode;
  bool ctrlKey = false, shiftKey = false, altKey = false;

  std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(*this); }
};

}  // namespace rt
